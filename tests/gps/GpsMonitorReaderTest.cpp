// The monitor's worker on a scripted port: one callback per line, pause,
// command sending, and closeGpsPort that always comes back.
#include "ScriptedSerialPort.h"
#include "WaitFor.h"

#include "gps/GpsLink.h"
#include "gps/GpsMonitorReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

using namespace z31;
using z31::testing::waitFor;
using namespace std::chrono_literals;

namespace {

constexpr z31::testing::ScriptedPortOptions GPS_PORT{.readTimeoutMs = 50, .startsOpen = true};

// Each test declares its reader locally, so the reader is destroyed before the fixture's port,
// mutex and lines, which its thread uses.
class GpsMonitorReaderTest : public ::testing::Test {
protected:
    GpsMonitorReader::LineHandler collect()
    {
        return [this](std::string line) {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(line));
        };
    }
    std::vector<std::string> seen()
    {
        // Returns a copy made under the lock, because the worker may append a line while the test
        // is comparing.
        std::lock_guard lock(mutex);
        return lines;
    }
    std::size_t count() { return seen().size(); }
    ShowMessage reporter()
    {
        // Takes no lock: the tests read reports only after closeGpsPort has returned.
        return [this](const std::string& title, const std::string& text) { reports.push_back(title + "|" + text); };
    }

    z31::testing::ScriptedSerialPort port{GPS_PORT};
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> reports;
};

TEST_F(GpsMonitorReaderTest, HandsOneLinePerSentenceAndKeepsTheLastSentence)
{
    GpsLink link;
    GpsMonitorReader reader(port, systemTicks(), collect(), &link);
    ASSERT_TRUE(reader.start());
    // The second sentence has no usable checksum, yet it is handed on and kept as the last
    // sentence, since the monitor passes lines on raw.
    port.push("$GPGGA,1*00\r\n$GPGSA,bad*FF\r\n");
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    EXPECT_EQ(seen(), (std::vector<std::string>{"$GPGGA,1*00", "$GPGSA,bad*FF"}));
    EXPECT_EQ(link.lastSentence(), "$GPGSA,bad*FF");
    EXPECT_TRUE(reader.closeGpsPort(reporter()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(GpsMonitorReaderTest, NoDataAfterASilenceOnTheManualClock)
{
    // The report needs more than 7000 ms. 140 empty reads of 50 ms give exactly 7000, so it comes
    // with the 141st, at 7050.
    ManualTicks clock(1000);
    z31::testing::ScriptedSerialPort silent{
        {.clock = &clock, .advanceClockOnEmptyRead = true, .readTimeoutMs = 50, .startsOpen = true}};
    GpsMonitorReader reader(silent, clock, collect());
    ASSERT_TRUE(reader.start());
    // Each empty read moves the clock 50 ms: "NO DATA" every 7000+ ms.
    ASSERT_TRUE(waitFor([&] { return count() >= 2; }));
    reader.closeGpsPort(reporter());
    EXPECT_EQ(seen()[0], "NO DATA");
    EXPECT_EQ(seen()[1], "NO DATA");
}

TEST_F(GpsMonitorReaderTest, PauseStopsReadingUntilResumed)
{
    GpsMonitorReader reader(port, systemTicks(), collect());
    ASSERT_TRUE(reader.start());
    reader.pause();
    EXPECT_TRUE(reader.paused());
    port.push("$WAITING\r\n");
    // Paused, the worker never takes a byte from the port.
    EXPECT_FALSE(waitFor([&] { return port.inputDrained(); }, 300ms));
    // The bytes pushed during the pause waited in the port, so resuming delivers them and nothing
    // is dropped.
    reader.setPaused(false);
    ASSERT_TRUE(waitFor([&] { return count() == 1; }));
    EXPECT_EQ(seen()[0], "$WAITING");
    reader.closeGpsPort(reporter());
}

TEST_F(GpsMonitorReaderTest, SendPurgesThenWritesTheWholeCommandAndReadsAgain)
{
    GpsMonitorReader reader(port, systemTicks(), collect());
    ASSERT_TRUE(reader.start());
    // Removes the events of the start-up, so that front() below is the first thing sendCommand
    // does.
    port.clearEvents();
    ASSERT_TRUE(reader.sendCommand(gpsCommandBytes(u"$PASHS,NME,SAT,A,ON")));
    EXPECT_EQ(port.written(), "$PASHS,NME,SAT,A,ON\r\n");
    const auto events = port.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "purge"); // the receive buffer is clean before the command goes
    EXPECT_FALSE(reader.paused());
    port.push("$ACK\r\n");
    EXPECT_TRUE(waitFor([&] { return count() == 1; }));
    reader.closeGpsPort(reporter());
}

TEST(GpsCommandBytes, LowBytesUpToNinetyNineCharactersThenCrLf)
{
    EXPECT_EQ(gpsCommandBytes(u""), "\r\n");
    // Each UTF-16 unit keeps its low byte: U+00E9 becomes E9 and U+0141 becomes 41. The 41 is
    // written as an escape because a plain A would be read as part of \xe9.
    EXPECT_EQ(gpsCommandBytes(u"$A\u00e9\u0141"), std::string("$A\xe9\x41\r\n"));
    // Longer than the 27 characters of the old send buffer: sent whole.
    const std::u16string longCommand(60, u'X');
    EXPECT_EQ(gpsCommandBytes(longCommand), std::string(60, 'X') + "\r\n");
    const std::u16string tooLong(120, u'Y');
    // The text is cut to 99 characters first and CR LF is added after, so the line end survives
    // and the command has at most 101 bytes.
    EXPECT_EQ(gpsCommandBytes(tooLong), std::string(99, 'Y') + "\r\n");
}

TEST_F(GpsMonitorReaderTest, CloseUnblocksTheReadJoinsAndClosesThePort)
{
    // A long read timeout: only the close can end the wait in time.
    z31::testing::ScriptedSerialPort slow{{.readTimeoutMs = 60000, .startsOpen = true}};
    GpsMonitorReader reader(slow, systemTicks(), collect());
    ASSERT_TRUE(reader.start());
    ASSERT_TRUE(reader.threadRunning());
    // The close runs on its own thread so that the test can limit it to 10 s, far below the 60 s
    // read timeout. If the limit passes, the future's destructor still waits for the close to end.
    auto closed = std::async(std::launch::async, [&] { return reader.closeGpsPort(reporter()); });
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(reader.threadRunning());
    EXPECT_FALSE(slow.isOpen());
    // A completed close clears the stop request; a close that gives up leaves it set, as the stuck
    // port shows.
    EXPECT_FALSE(reader.stopRequested());
    EXPECT_TRUE(reports.empty());
    // A second close finds nothing to do.
    EXPECT_TRUE(reader.closeGpsPort(reporter()));
}

TEST_F(GpsMonitorReaderTest, CloseWhilePausedEnds)
{
    GpsMonitorReader reader(port, systemTicks(), collect());
    ASSERT_TRUE(reader.start());
    // A paused worker is in no read that closing the port could end, so the close has to get it
    // out of the pause as well.
    reader.pause();
    auto closed = std::async(std::launch::async, [&] { return reader.closeGpsPort(reporter()); });
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(port.isOpen());
}

// A driver whose read ignores the close, until the test lets it go.
class StuckPort final : public SerialPort {
public:
    int open(int, const SerialLineSettings&) override { return PORT_OK; }
    bool isOpen() const override { return open_.load(); }
    ReadResult readByte(std::uint8_t&) override
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        // The predicate guards against spurious wake-ups and makes an earlier release count, so
        // reads after it return at once. Waiting gives up mutex_, so entered() and release() can
        // run meanwhile.
        released_.wait(lock, [this] { return release_; });
        return ReadResult::Closed;
    }
    bool write(const void*, std::size_t) override { return true; }
    void purge() override {}
    // Only the flag changes. The waiting read is not notified, which is what keeps the worker
    // stuck.
    void close() override { open_.store(false); }

    bool entered()
    {
        std::lock_guard lock(mutex_);
        return entered_;
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

private:
    std::atomic<bool> open_{true};
    std::mutex mutex_;
    std::condition_variable released_;
    bool entered_ = false;
    bool release_ = false;
};

TEST_F(GpsMonitorReaderTest, AReaderThatDoesNotEndIsReportedAndLeftAlone)
{
    StuckPort stuck;
    GpsMonitorReader reader(stuck, systemTicks(), collect());
    ASSERT_TRUE(reader.start());
    // Without this wait the close might come before the worker's first read, and the worker could
    // then end normally instead of getting stuck.
    ASSERT_TRUE(waitFor([&] { return stuck.entered(); }));
    EXPECT_FALSE(reader.closeGpsPort(reporter(), {.firstWaitMs = 50, .secondWaitMs = 50}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::string("WARNING|") + GPS_PORT_NOT_CLOSED_TEXT);
    EXPECT_TRUE(reader.threadRunning());
    // The request stays set after the failed close, so it still stands when the read finally
    // returns and the second close can succeed.
    EXPECT_TRUE(reader.stopRequested());
    // Once the driver lets go, the owner's join ends it.
    stuck.release();
    EXPECT_TRUE(reader.closeGpsPort(reporter()));
    EXPECT_FALSE(reader.threadRunning());
}

} // namespace
