// The NMEA worker thread on a scripted port: bytes in, positions out, the
// close-and-reopen after a silence, and a stop that always comes back.
#include "NmeaTestSupport.h"
#include "ScriptedSerialPort.h"
#include "WaitFor.h"

#include "gps/GpsLink.h"
#include "gps/NmeaHandOver.h"
#include "gps/NmeaReaderThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace z31;
using namespace z31::test;
using z31::testing::waitFor;
using namespace std::chrono_literals;

namespace {

// The GPS port as the reader gets it: open, with a short read
// timeout, fed by the test; every close() is logged.
constexpr z31::testing::ScriptedPortOptions GPS_PORT{.readTimeoutMs = 50, .startsOpen = true, .logEveryClose = true};

// Runs stop() on another thread and reports whether it came back in time.
bool stopsInTime(NmeaReaderThread& thread, bool closePort = false)
{
    auto done = std::async(std::launch::async, [&] { thread.stop(closePort); });
    return done.wait_for(10s) == std::future_status::ready;
}

class NmeaReaderThreadTest : public ::testing::Test {
protected:
    NmeaReaderHooks hooks()
    {
        NmeaReaderHooks h;
        h.positionHandler = [this](std::string s, Tick) {
            std::lock_guard lock(mutex);
            positions.push_back(std::move(s));
        };
        h.clearGpsPanel = [this] { port.log("clear panel"); };
        return h;
    }
    std::size_t positionCount()
    {
        std::lock_guard lock(mutex);
        return positions.size();
    }

    ManualTicks clock{10000};
    GpsLink link;
    std::atomic<RunMode> runMode{RunMode::Auto};
    z31::testing::ScriptedSerialPort port{GPS_PORT};
    std::mutex mutex;
    std::vector<std::string> positions;
};

TEST_F(NmeaReaderThreadTest, DeliversPositionsAndStopsPromptly)
{
    NmeaReaderThread thread(link, runMode, NmeaReaderSettings{}, hooks(), port, clock, {});
    ASSERT_TRUE(thread.start());
    EXPECT_FALSE(thread.start());
    ASSERT_TRUE(waitFor([&] { return link.readerState.load() == 2; }));

    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return positionCount() == 1; }));
    EXPECT_EQ(link.sentenceTick.load(), 10000u); // stamped with the arrival tick of its `$`
    clock.advance(1000);
    port.push("\xA5\x01noise\n" + GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return positionCount() == 2; }));
    EXPECT_EQ(positions[1], GGA_SENTENCE);
    EXPECT_EQ(link.lastPositionTick.load(), 11000u);

    ASSERT_TRUE(stopsInTime(thread));
    EXPECT_EQ(link.readerRunning.load(), 0);
    EXPECT_EQ(link.readerState.load(), 0);
    EXPECT_TRUE(port.isOpen()); // the owner closes the port unless it asks stop() to
    const NmeaReaderStats s = thread.stats();
    EXPECT_EQ(s.positionsHandedOn, 2u);
    EXPECT_EQ(s.rejectedNotDollar, 1u);
    EXPECT_TRUE(stopsInTime(thread, true)); // a second stop is harmless
    EXPECT_FALSE(port.isOpen());
}

TEST_F(NmeaReaderThreadTest, StopEndsAWaitingReadAtOnce)
{
    // Only the stop's wake-up can end a read that would wait a minute.
    z31::testing::ScriptedSerialPort slow{{.readTimeoutMs = 60000, .startsOpen = true}};
    NmeaReaderThread thread(link, runMode, NmeaReaderSettings{}, hooks(), slow, clock, {});
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitFor([&] { return link.readerState.load() == 2; }));
    slow.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return positionCount() == 1; }));
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(stopsInTime(thread));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST_F(NmeaReaderThreadTest, StopWaitsForAReopenInProgress)
{
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool gateOpen = false;
    std::atomic<int> openerCalls{0};
    auto opener = [&](SerialPort& p) {
        ++openerCalls;
        port.log(p.isOpen() ? "opener on an open port" : "opener begin");
        std::unique_lock lock(gateMutex);
        gateChanged.wait(lock, [&] { return gateOpen; });
        p.open(5, SerialLineSettings{});
        port.log("opener end");
    };
    NmeaReaderThread thread(link, runMode, NmeaReaderSettings{}, hooks(), port, clock, opener);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitFor([&] { return link.readerState.load() == 2; }));

    clock.advance(3001); // the receiver has been silent too long
    ASSERT_TRUE(waitFor([&] { return openerCalls.load() == 1; }));
    EXPECT_EQ(link.connectionBroken.load(), 1);

    auto stopped = std::async(std::launch::async, [&] { thread.stop(true); });
    ASSERT_TRUE(waitFor([&] { return link.readerRunning.load() == 0; }));
    {
        std::lock_guard lock(gateMutex);
        gateOpen = true;
    }
    gateChanged.notify_all();
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);

    // The stop's close comes only after the reopen has finished.
    EXPECT_EQ(port.events(),
              (std::vector<std::string>{"clear panel", "close", "opener begin", "open", "opener end", "close"}));
    EXPECT_EQ(openerCalls.load(), 1);
    EXPECT_EQ(link.connectionBroken.load(), 0);
    EXPECT_EQ(link.readerState.load(), 0);
}

TEST_F(NmeaReaderThreadTest, AFailedReopenIsRetriedAfterEachPeriod)
{
    std::atomic<int> openerCalls{0};
    port.failOpen = true;
    auto opener = [&](SerialPort& p) {
        p.open(5, SerialLineSettings{});
        ++openerCalls;
    };
    NmeaReaderThread thread(link, runMode, NmeaReaderSettings{}, hooks(), port, clock, opener);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitFor([&] { return link.readerState.load() == 2; }));

    clock.advance(3001);
    ASSERT_TRUE(waitFor([&] { return openerCalls.load() == 1; }));
    EXPECT_FALSE(port.isOpen());
    clock.advance(3001);
    ASSERT_TRUE(waitFor([&] { return openerCalls.load() == 2; }));

    // The port comes back: sentences flow again on the reopened port.
    port.failOpen = false;
    clock.advance(3001);
    ASSERT_TRUE(waitFor([&] { return openerCalls.load() == 3 && port.isOpen(); }));
    clock.advance(1000);
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return positionCount() == 1; }));
    EXPECT_TRUE(stopsInTime(thread));
    EXPECT_EQ(thread.stats().connectionLosses, 3u);
}

// The UI thread may be joining the reader while the reader waits for the UI to
// run a handler: the hand-over then gives up instead of deadlocking.
TEST_F(NmeaReaderThreadTest, StopFromTheUiThreadWhileAHandOverIsPending)
{
    std::mutex queueMutex;
    std::deque<std::function<void()>> uiQueue;
    auto post = [&](std::function<void()> task) {
        std::lock_guard lock(queueMutex);
        uiQueue.push_back(std::move(task));
    };
    auto pump = [&] {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(queueMutex);
            tasks.swap(uiQueue);
        }
        for (auto& task : tasks)
            task();
        return tasks.size();
    };
    auto queued = [&] {
        std::lock_guard lock(queueMutex);
        return uiQueue.size();
    };

    NmeaHandOver handOver(post, link.readerRunning);
    std::vector<std::thread::id> handlerThreads;
    NmeaReaderHooks h;
    h.positionHandler = handOver.wrap([&](std::string s, Tick) {
        handlerThreads.push_back(std::this_thread::get_id());
        positions.push_back(std::move(s));
    });
    NmeaReaderThread thread(link, runMode, NmeaReaderSettings{}, std::move(h), port, clock, {});
    ASSERT_TRUE(thread.start());

    // Delivered while the UI runs its queue: the handler runs on the UI thread.
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return queued() == 1; }));
    EXPECT_EQ(pump(), 1u);
    ASSERT_TRUE(waitFor([&] { return thread.stats().positionsHandedOn == 1 && queued() == 0; }));
    ASSERT_EQ(handlerThreads.size(), 1u);
    EXPECT_EQ(handlerThreads[0], std::this_thread::get_id());

    // Pending when the run ends: stop() returns and the late task does nothing.
    clock.advance(1000);
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(waitFor([&] { return queued() == 1; }));
    ASSERT_TRUE(stopsInTime(thread));
    EXPECT_EQ(pump(), 1u);
    EXPECT_EQ(positions.size(), 1u);
}

} // namespace
