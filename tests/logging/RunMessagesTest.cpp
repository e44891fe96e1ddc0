// What the readers hand to a running RunControl: readings through the
// instrument thread, positions and dilution, the supervision timer, and the
// NMEA reader's own write failures.
#include "NmeaChecksum.h"
#include "RunTestSupport.h"

#include "gps/GpsMask.h"
#include "gps/GpsTrack.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace z31::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Feeds a running RunControl and checks what reaches the view, the counters and the data file.
// Instrument frames and some GPS sentences go through scripted ports, whose reader threads post
// tasks that run only when the test empties the queue. Other sentences are passed straight to the
// run's handlers on the test thread. Recording tests follow the order make, startWithFrame,
// toStandBy, go, because the same input is treated differently in each state. The manual clock
// makes the ticks in the records predictable.
std::string nmea(const std::string& body) { return z31::test::withNmeaChecksum(body); }

// Only the seconds vary, so gga(24) carries the time 133524. Pass 0 to 59, as the field must stay
// two digits wide.
std::string gga(int second)
{
    char body[128];
    std::snprintf(body, sizeof body, "GPGGA,1335%02d,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,", second);
    return nmea(body);
}

using RunMessages = RunFixture;

TEST_F(RunMessages, ReadingsAreShownAlwaysAndRecordedOnlyWhileLogging)
{
    make();
    startWithFrame();
    feedFrame("T$-4000-0120");
    toStandBy();
    feedFrame("T$-4000-0120");
    // Baseline taken after a frame was fed in stand by; the later counts are relative to it.
    const auto atStandBy = records(file.path()).size();
    EXPECT_EQ(data.status.totalReadingCount, 0);

    run->go();
    clock.advance(100);
    // Read before the frame is sent, because the record must carry the tick of the frame's
    // arrival.
    const Tick frameTick = clock.now();
    feedFrame("T$-4000-0120");
    EXPECT_EQ(data.status.totalReadingCount, 1);
    const auto recs = records(file.path());
    // Two more records: the start mark written by go() and this one reading.
    ASSERT_EQ(recs.size(), atStandBy + 2);
    char expected[32];
    // Twelve frame characters, four spaces and a ten-wide tick make 26, exactly what records()
    // keeps of each 27-byte record.
    std::snprintf(expected, sizeof expected, "T$-4000-0120    %10lu", static_cast<unsigned long>(frameTick));
    EXPECT_EQ(recs.back(), expected);
    EXPECT_TRUE(view.readings.back().recorded);
    EXPECT_TRUE(view.readings.back().numbers.loggingBackground);

    // Two announcements queued before the UI gets to them: the one overtaken
    // changes nothing, the newer records its own frame once.
    const std::size_t shown = view.readings.size();
    clock.advance(100);
    const Tick secondTick = clock.now();
    ports.instrument.push(wireFrame("T$-4000-0120") + wireFrame("T$-3000-0100"));
    // Waits without running the queue; running tasks here could handle the first announcement
    // before the second frame had arrived.
    ASSERT_TRUE(waitFor([&] { return queue.size() == 2; }));
    queue.runPending();
    EXPECT_EQ(view.readings.size(), shown + 1);
    EXPECT_EQ(data.status.totalReadingCount, 2);
    const auto after = records(file.path());
    // Start mark, first reading and one more: the overtaken frame must not add a fourth record.
    ASSERT_EQ(after.size(), atStandBy + 3);
    std::snprintf(expected, sizeof expected, "T$-3000-0100    %10lu", static_cast<unsigned long>(secondTick));
    EXPECT_EQ(after.back(), expected);
}

TEST_F(RunMessages, ReadingsDuringTheFirstFrameWaitBelongToNoRun)
{
    make();
    // Counted before start(), since the reader thread may purge the port before start() returns.
    const int purges = ports.instrument.count("purge");
    ASSERT_EQ(run->start(), StartStatus::Waiting);
    ASSERT_TRUE(waitFor([&] { return ports.instrument.count("purge") > purges; }));
    // Sent only after the purge, which would otherwise discard the frame.
    ports.instrument.push(wireFrame("T$-4000-0120"));
    ASSERT_TRUE(waitFor([&] { return queue.size() > 0; }));
    queue.runPending();
    EXPECT_TRUE(view.readings.empty());
    ASSERT_TRUE(waitFor([&] { return run->continueStart() == StartStatus::Started; }));
    // The notice of the frame that opened the run was dropped with its frame;
    // the next frame's notice is the first one shown.
    EXPECT_TRUE(view.readings.empty());
    feedFrame("T$-3000-0100");
    EXPECT_EQ(view.readings.size(), 1u);
    // 75.0 belongs to the -3000 frame, which shows that no reading of the earlier -4000 frame
    // slipped through.
    EXPECT_DOUBLE_EQ(view.readings[0].reading.conductivity, 75.0);
}

TEST_F(RunMessages, SupervisionMarksTheFileOnlyWhileLogging)
{
    make();
    startWithFrame();
    toStandBy();
    // The clock moves on with no new frame, so the timer call finds the instrument silent.
    clock.advance(250);
    run->onSupervisionTimer();
    EXPECT_EQ(view.notices, 1);
    const auto atStandBy = records(file.path()).size();

    run->go();
    clock.advance(250);
    run->onSupervisionTimer();
    EXPECT_EQ(view.notices, 2);
    EXPECT_THAT(records(file.path()).back(), StartsWith("X1CONN BRK 1"));
    EXPECT_EQ(records(file.path()).size(), atStandBy + 2); // "$STARTED" and the break
}

class RunGps : public RunFixture {
protected:
    RunGps() { config.gpsInput = 1; }
};

TEST_F(RunGps, PositionsMoveTheTrackAndAreCountedWhileLogging)
{
    make();
    startWithFrame();
    // Called directly on the test thread, so the effects can be checked without waiting or
    // emptying the queue.
    run->onGpsPosition(gga(24));
    EXPECT_TRUE(data.track.firstFixDone);
    EXPECT_TRUE(data.validPositionReceived);
    EXPECT_EQ(data.track.gpsPositionCount, 0) << "not counted in Monitoring";
    EXPECT_EQ(view.positionsShown, 1);
    ASSERT_EQ(view.fixes.size(), 1u) << "one value a sentence";
    EXPECT_TRUE(view.fixes[0].firstFix);
    EXPECT_FALSE(view.fixes[0].positionCount);

    toStandBy();
    run->go();
    run->onGpsPosition(gga(25));
    run->onGpsPosition(gga(26));
    // The fixes at seconds 25 and 26 count; the one at 24 came in Monitoring and does not.
    EXPECT_EQ(data.track.gpsPositionCount, 2);
    EXPECT_EQ(view.fixes.back().positionCount, std::optional<std::string>("    2"));
    EXPECT_EQ(data.banks.bankState, 1) << "the first fix while logging opens the banks";

    // The sentence ends with position, horizontal and vertical dilution. The panel must show the
    // first, 1.8, and not the horizontal 1.0.
    run->onGpsDilution(nmea("GPGSA,A,3,01,02,03,04,05,06,,,,,,,1.8,1.0,1.5"));
    EXPECT_TRUE(view.has("dilution", "1.8 "));
}

TEST_F(RunGps, PositionLimitStopsRecordingThenTellsAndQuits)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    // A limit of 2 lets the fix at second 24 pass with a count of 1, while the one at 25 reaches
    // the limit and ends logging.
    data.track.maxGpsPositions = 2;
    run->onGpsPosition(gga(24));
    EXPECT_EQ(data.status.runState, RunState::Logging);
    run->onGpsPosition(gga(25));
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
    EXPECT_TRUE(view.messages.empty()) << "told after the hand-over has returned";
    queue.runPending();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, POSITION_LIMIT_TITLE);
    EXPECT_EQ(view.messages[0].text,
              "Maximum number of GPS positions reached.\r\nCurrent data file is saved.\r\n"
              "Please press OK and restart the program.");
    EXPECT_TRUE(view.has("quit", ""));
    // The fake view merely records the quit request, so the test has to end the run itself.
    EXPECT_EQ(run->exitLogging(1), 1);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(RunGps, SentencesFromTheReaderThreadAreRecordedAndHandedOver)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    // The reader needs the line end to find the end of a sentence; the direct handler calls
    // elsewhere do without it.
    ports.gps.push(gga(24) + "\r\n");
    ASSERT_TRUE(waitFor([&] {
        queue.runPending();
        return view.positionsShown > 0;
    }));
    run->pause();
    const auto recs = records(file.path());
    // A record keeps 26 characters, so a sentence is split over several; this 25-character prefix
    // fits in the first.
    EXPECT_THAT(recs, Contains(StartsWith("@$GPGGA,133524,4336.5940,")));
}

TEST_F(RunGps, ARefusedSentenceWriteIsReportedOnTheUiThread)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    file.close(); // the next sentence group finds no file
    ports.gps.push(gga(24) + "\r\n");
    // The failure arises on the reader thread, so its message appears only once the queue is run
    // here.
    ASSERT_TRUE(waitFor([&] {
        queue.runPending();
        return !view.messages.empty();
    }));
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_TRUE(data.status.dataFileFailed);
    // Later failures of the same file are not reported again.
    ports.gps.push(gga(25) + "\r\n");
    // There is no event to wait for when nothing should happen, so a stray second report gets 50
    // ms to turn up.
    queue.waitAndRun(std::chrono::milliseconds(50));
    EXPECT_EQ(view.messages.size(), 1u);
}

} // namespace
} // namespace z31::testing
