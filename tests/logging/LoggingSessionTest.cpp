// A whole run built the one way a run is built: a LoggingSession over scripted
// instrument and GPS ports, the program's own File steps and a recording view.
// What the map decides is recorded by the session (swath bars), what the NMEA
// reader reports is recorded by the run's recorder, and the screen follows the
// run state.
#include "RunTestSupport.h"

#include "config/SettingsFile.h"
#include "logging/LoggingSession.h"
#include "map/FileGpsPoor.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <numeric>

namespace z31::testing {
namespace {

using ::testing::Contains;
using ::testing::StartsWith;

// A GGA sentence with its checksum, `north` thousandths of a minute north of
// the start (about 1.85 m each), of fix quality `quality`.
std::string gga(int second, int north, int quality = 1)
{
    char body[128];
    std::snprintf(body, sizeof body, "GPGGA,1335%02d,4336.%04d,N,07936.6403,W,%d,11,1.0,142.5,M,-35.4,M,,", second,
                  5940 + north, quality);
    unsigned sum = 0;
    for (const char* c = body; *c; ++c)
        sum ^= static_cast<unsigned char>(*c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return std::string("$") + body + tail;
}

class LoggingSessionTest : public SessionFixture {
protected:
    LoggingSessionTest()
    {
        config.gpsInput = 1;
        config.nmeaData = 1; // GGA
        recomputeDerived(config);
        initRunValues(config);
    }

    void make() { makeSession(); }

    void startWithFrame() { startWithFirstFrame(*session, ports, queue); }

    // One second later the receiver sends a fix; waits until the session has shown it.
    void sendFix(int north, int quality = 1)
    {
        clock.advance(1000);
        const int before = view.positionsShown;
        ports.gps.push(gga(++second_ % 60, north, quality));
        ASSERT_TRUE(waitFor([&] {
            queue.runPending();
            return view.positionsShown > before;
        }));
    }

    void sendFrame() { pushFrameAndWait(view, ports, queue, "T$-4000-0120"); }

    std::vector<std::string> recordsOf(char kind) const
    {
        std::vector<std::string> out;
        for (const std::string& r : records(session->dataFile().path()))
            if (r[0] == kind)
                out.push_back(r);
        return out;
    }

    int second_ = 0;
};

TEST_F(LoggingSessionTest, AWholeRunRecordsReadingsSentencesAndSwathBars)
{
    make();
    EXPECT_EQ(session->screen(), RunScreen{}) << "the main window before the run";
    startWithFrame();
    EXPECT_EQ(session->status().runState, RunState::Monitoring);
    EXPECT_FALSE(session->screen().firstFixControlsEnabled) << "File waits for the first fix";
    sendFix(0);
    EXPECT_TRUE(session->track().firstFixDone);
    EXPECT_TRUE(session->screen().firstFixControlsEnabled);
    EXPECT_TRUE(session->map().mapStarted);

    picker.answers.push_back((folder_ / "RUN.T31").string());
    session->firstButton(); // File
    ASSERT_EQ(session->status().runState, RunState::StandBy);
    EXPECT_EQ(session->screen().buttons, ButtonSet::StandBy);

    session->firstButton(); // Go
    ASSERT_TRUE(session->status().logging());
    EXPECT_EQ(session->screen().layout, RunLayout::WithoutMenuButtons);
    for (int i = 1; i <= 4; ++i) {
        sendFrame();
        sendFix(i * 2);
    }
    session->firstButton(); // Pause
    EXPECT_EQ(session->status().runState, RunState::StandBy);

    EXPECT_EQ(recordsOf('T').size(), 4u);
    EXPECT_EQ(recordsOf('@').size(), 4u) << "the sentences of the logging period";
    // The first moving fix starts the bar sequence, the next ones place bars.
    const auto bars = recordsOf('{');
    ASSERT_FALSE(bars.empty());
    EXPECT_THAT(bars.front(), StartsWith("{0"));
    EXPECT_GT(bars.size(), 1u);
    EXPECT_THAT(records(session->dataFile().path()).back(), StartsWith("XPAUSED"));
    EXPECT_EQ(session->track().gpsPositionCount, 4);

    EXPECT_TRUE(session->exitCommand());
    EXPECT_FALSE(session->status().open());
    EXPECT_EQ(session->screen(), RunScreen{});
    EXPECT_THAT(view.of("window"), Contains("hidden"));
}

class DashCounter final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        for (const TileLine& l : marks.lines)
            poor += l.pen == MarkPen::GpsPoor ? 1 : 0;
    }
    int poor = 0;
};

// The GPS-poor stretch on the run's map: the fix at which the fixes have been
// below the mask for the poor time carries the dashes back to the first poor
// fix, later poor fixes their own, and a replay of the file (review, a map
// size) draws them again over the bands.
TEST_F(LoggingSessionTest, AGpsPoorStretchIsDashedOnTheTrackAndComesBackAfterAReplay)
{
    config.gpsMaskEnabled = 1;
    config.gpsMinQuality = 3; // above these plain fixes
    make();
    startWithFrame();
    sendFix(0);
    picker.answers.push_back((folder_ / "RUN.T31").string());
    session->firstButton(); // File
    session->firstButton(); // Go
    ASSERT_TRUE(session->status().logging());
    std::vector<int> dashes;
    for (int i = 1; i <= 9; ++i) {
        sendFrame();
        sendFix(i * 2);
        int n = 0;
        for (const FixDrawing& d : view.fixes.back().drawings)
            for (const TileLine& l : d.marks.lines)
                n += l.pen == MarkPen::GpsPoor ? 1 : 0;
        dashes.push_back(n);
    }
    session->firstButton(); // Pause
    // Fixes 1 to 5 are poor for less than 5 s; the sixth marks the stretch.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dashes[static_cast<std::size_t>(i)], 0) << "fix " << i + 1;
    EXPECT_GT(dashes[5], dashes[6]) << "the stretch so far at once, then a segment a fix";
    EXPECT_GT(dashes[6], 0);
    ASSERT_NE(session->qualityChecks(), nullptr);
    const std::size_t segments = session->qualityChecks()->poorTrack().segments().size();
    ASSERT_GT(segments, 0u);

    DashCounter canvas;
    ASSERT_TRUE(session->replayMap(canvas).opened);
    session->composeTiles(MapViewKind::Live, canvas);
    EXPECT_EQ(canvas.poor, std::accumulate(dashes.begin(), dashes.end(), 0)) << "every dash drawn again";
}

// The file keeps no stretch's end: walked again by the same rule, its
// sentences and bars give the stretches and dashed segments the run's checks
// found, a stretch that ended and one still open at Pause, and a short poor
// spell that never lasted the poor time gives none. Reopened for appending,
// the replay dashes that earlier run's stretches again.
TEST_F(LoggingSessionTest, TheFilesPoorStretchesAreTheRunsOwnAndComeBackWhenItIsAppended)
{
    config.gpsMaskEnabled = 1;
    config.gpsMinQuality = 1; // DGPS: quality 2 meets it, 1 does not
    make();
    startWithFrame();
    sendFix(0, 2);
    const std::string path = (folder_ / "RUN.T31").string();
    picker.answers.push_back(path);
    session->firstButton(); // File
    session->firstButton(); // Go
    ASSERT_TRUE(session->status().logging());
    // Good, poor for 8 s (a stretch, ended), good, poor for 3 s (too short),
    // good, poor for 7 s (open at Pause).
    const std::string walk =
        "GG"
        "PPPPPPPP"
        "GGG"
        "PPP"
        "G"
        "PPPPPPP";
    for (std::size_t i = 0; i < walk.size(); ++i) {
        sendFrame();
        sendFix(static_cast<int>(i + 1) * 2, walk[i] == 'G' ? 2 : 1);
    }
    session->firstButton(); // Pause
    const QualityChecks* checks = session->qualityChecks();
    ASSERT_NE(checks, nullptr);
    const std::vector<GpsPoorStretch> live = checks->gpsPoorStretches();
    const std::vector<PoorSegment> liveSegments = checks->poorTrack().segments();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_FALSE(live[0].open);
    EXPECT_TRUE(live[1].open);
    EXPECT_EQ(live[0].end - live[0].start, 8000u) << "to the fix that met the mask again";

    const FileGpsPoor fromFile = fileGpsPoor(path, {config, session->qualitySettings()});
    ASSERT_TRUE(fromFile.read) << fromFile.error;
    EXPECT_EQ(fromFile.stretches, live);
    // The bar records hold millimetres: the same segments to that.
    ASSERT_EQ(fromFile.segments.size(), liveSegments.size());
    for (std::size_t i = 0; i < liveSegments.size(); ++i) {
        const PoorSegment& f = fromFile.segments[i];
        const PoorSegment& l = liveSegments[i];
        for (const auto& [a, b] : {std::pair{f.fromEasting, l.fromEasting},
                                   {f.fromNorthing, l.fromNorthing},
                                   {f.toEasting, l.toEasting},
                                   {f.toNorthing, l.toNorthing}})
            EXPECT_NEAR(a, b, 0.001) << "segment " << i;
    }
    EXPECT_GE(liveSegments.size(), 15u) << "a segment for each poor fix of both stretches";

    ASSERT_TRUE(session->exitCommand());
    startWithFrame();
    sendFix(40, 2);
    picker.answers.push_back(path);
    session->firstButton(); // File: appended
    ASSERT_EQ(session->status().runState, RunState::StandBy);
    ASSERT_NE(session->qualityChecks(), nullptr);
    EXPECT_EQ(session->qualityChecks()->earlierPoorSegments(), fromFile.segments);
    DashCounter canvas;
    ASSERT_TRUE(session->replayMap(canvas).opened);
    session->composeTiles(MapViewKind::Live, canvas);
    EXPECT_GT(canvas.poor, static_cast<int>(liveSegments.size())) << "the earlier run's dashes drawn again";
}

TEST_F(LoggingSessionTest, ARefusedBarWriteStopsRecordingInStandBy)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: a per-process file size limit (setrlimit) stands in for the full disk";
#else
    make();
    startWithFrame();
    sendFix(0);
    picker.answers.push_back((folder_ / "RUN.T31").string());
    session->firstButton();
    session->firstButton();
    ASSERT_TRUE(session->status().logging());
    const auto path = session->dataFile().path();
    const auto atGo = records(path).size();
    sendFix(2);
    // A fix writes its sentence group, then its bars: measure the group.
    std::size_t groupRecords = 0;
    const auto afterFix = records(path);
    for (std::size_t i = atGo; i < afterFix.size(); ++i)
        if (afterFix[i][0] == '@' || afterFix[i][0] == '#' || afterFix[i][0] == '!')
            ++groupRecords;
    ASSERT_GT(groupRecords, 0u);
    const std::string before = readFile(path);
    {
        // Room for the next sentence group and half a record: the bar is cut short.
        FileSizeLimit limit(before.size() + groupRecords * 27 + 13);
        ASSERT_TRUE(limit.ok());
        sendFix(4);
        ASSERT_TRUE(waitFor([&] {
            queue.runPending();
            return session->status().dataFileFailed;
        }));
    }
    EXPECT_EQ(session->status().runState, RunState::StandBy);
    EXPECT_EQ(session->screen().buttons, ButtonSet::Monitoring) << "File is offered again";
    const std::string after = readFile(path);
    EXPECT_EQ(after.size() % 27, 0u) << "no torn record";
    EXPECT_EQ(after.size(), before.size() + groupRecords * 27) << "the sentence went in, the bar did not";
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages.back().title, "WARNING");
#endif
}

} // namespace
} // namespace z31::testing
