// The NMEA worker thread on a scripted port: bytes in, positions out, the
// close-and-reopen after a silence, and a stop that always comes back.
#include "NmeaTestSupport.h"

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
using namespace std::chrono_literals;

namespace {

// A GPS port fed by the test. An empty read waits up to 50 ms of real time,
// as the real port's read timeout does; a closed port fails at once.
class ScriptedGpsPort final : public SerialPort {
public:
    int open(int, const SerialLineSettings&) override
    {
        std::lock_guard lock(mutex_);
        if (failOpen) {
            events_.push_back("open failed");
            return PORT_ERROR_NOT_FOUND;
        }
        open_ = true;
        events_.push_back("open");
        return PORT_OK;
    }
    bool isOpen() const override
    {
        std::lock_guard lock(mutex_);
        return open_;
    }
    ReadResult readByte(std::uint8_t& byte) override
    {
        std::unique_lock lock(mutex_);
        if (!open_) return ReadResult::Closed;
        changed_.wait_for(lock, 50ms, [this] { return !input_.empty() || !open_; });
        if (!open_) return ReadResult::Closed;
        if (input_.empty()) return ReadResult::Timeout;
        byte = input_.front();
        input_.pop_front();
        return ReadResult::Byte;
    }
    bool write(const void*, std::size_t) override { return true; }
    void purge() override {}
    void close() override
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        events_.push_back("close");
        changed_.notify_all();
    }

    void push(std::string_view bytes)
    {
        std::lock_guard lock(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
        changed_.notify_all();
    }
    void log(std::string event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    std::atomic<bool> failOpen{false};

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    std::deque<std::uint8_t> input_;
    std::vector<std::string> events_;
};

// Waits for a condition with a generous deadline; the verdict is the condition.
template <class Predicate>
bool eventually(Predicate done)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs stop() on another thread and reports whether it came back in time.
bool stopsInTime(NmeaReaderThread& thread, bool closePort = false)
{
    auto done = std::async(std::launch::async, [&] { thread.stop(closePort); });
    return done.wait_for(10s) == std::future_status::ready;
}

class NmeaReaderThreadTest : public testing::Test {
protected:
    NmeaReaderHooks hooks()
    {
        NmeaReaderHooks h;
        h.positionHandler = [this](std::string s) {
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
    std::atomic<int> runState{0}; // Monitoring
    std::atomic<int> runMode{0};
    ScriptedGpsPort port;
    std::mutex mutex;
    std::vector<std::string> positions;
};

TEST_F(NmeaReaderThreadTest, DeliversPositionsAndStopsPromptly)
{
    NmeaReaderThread thread(link, runState, runMode, NmeaReaderSettings{}, hooks(), port, clock, {});
    ASSERT_TRUE(thread.start());
    EXPECT_FALSE(thread.start());
    ASSERT_TRUE(eventually([&] { return link.readerState.load() == 2; }));

    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(eventually([&] { return positionCount() == 1; }));
    EXPECT_EQ(link.sentenceTick.load(), 10000u); // stamped with the arrival tick of its `$`
    clock.advance(1000);
    port.push("\xA5\x01noise\n" + GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(eventually([&] { return positionCount() == 2; }));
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
    NmeaReaderThread thread(link, runState, runMode, NmeaReaderSettings{}, hooks(), port, clock, opener);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(eventually([&] { return link.readerState.load() == 2; }));

    clock.advance(3001); // the receiver has been silent too long
    ASSERT_TRUE(eventually([&] { return openerCalls.load() == 1; }));
    EXPECT_EQ(link.connectionBroken.load(), 1);

    auto stopped = std::async(std::launch::async, [&] { thread.stop(true); });
    ASSERT_TRUE(eventually([&] { return link.readerRunning.load() == 0; }));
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
    NmeaReaderThread thread(link, runState, runMode, NmeaReaderSettings{}, hooks(), port, clock, opener);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(eventually([&] { return link.readerState.load() == 2; }));

    clock.advance(3001);
    ASSERT_TRUE(eventually([&] { return openerCalls.load() == 1; }));
    EXPECT_FALSE(port.isOpen());
    clock.advance(3001);
    ASSERT_TRUE(eventually([&] { return openerCalls.load() == 2; }));

    // The port comes back: sentences flow again on the reopened port.
    port.failOpen = false;
    clock.advance(3001);
    ASSERT_TRUE(eventually([&] { return openerCalls.load() == 3 && port.isOpen(); }));
    clock.advance(1000);
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(eventually([&] { return positionCount() == 1; }));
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
        for (auto& task : tasks) task();
        return tasks.size();
    };
    auto queued = [&] {
        std::lock_guard lock(queueMutex);
        return uiQueue.size();
    };

    NmeaHandOver handOver(post, link.readerRunning);
    std::vector<std::thread::id> handlerThreads;
    NmeaReaderHooks h;
    h.positionHandler = handOver.wrap([&](std::string s) {
        handlerThreads.push_back(std::this_thread::get_id());
        positions.push_back(std::move(s));
    });
    NmeaReaderThread thread(link, runState, runMode, NmeaReaderSettings{}, std::move(h), port, clock, {});
    ASSERT_TRUE(thread.start());

    // Delivered while the UI runs its queue: the handler runs on the UI thread.
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(eventually([&] { return queued() == 1; }));
    EXPECT_EQ(pump(), 1u);
    ASSERT_TRUE(eventually([&] { return thread.stats().positionsHandedOn == 1 && queued() == 0; }));
    ASSERT_EQ(handlerThreads.size(), 1u);
    EXPECT_EQ(handlerThreads[0], std::this_thread::get_id());

    // Pending when the run ends: stop() returns and the late task does nothing.
    clock.advance(1000);
    port.push(GGA_SENTENCE + "\r\n");
    ASSERT_TRUE(eventually([&] { return queued() == 1; }));
    ASSERT_TRUE(stopsInTime(thread));
    EXPECT_EQ(pump(), 1u);
    EXPECT_EQ(positions.size(), 1u);
}

} // namespace
