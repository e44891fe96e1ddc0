#include "gps/GpsTrack.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace z31;

namespace {

struct RecordingSink : TrackSink {
    struct Fix {
        bool recording;
        double northing, easting, distance;
        bool manual;
    };
    std::vector<Fix> fixes;
    std::vector<std::string> speeds;
    std::vector<int> emptyWidths;
    std::vector<std::string> counts;
    int firstFixControls = 0;

    void onPositionFix(bool r, double n, double e, double d) override { fixes.push_back({r, n, e, d, false}); }
    void onManualPositionFix(bool r, double n, double e, double d) override { fixes.push_back({r, n, e, d, true}); }
    void enableFirstFixControls() override { ++firstFixControls; }
    void showSpeed(const std::string& t, int e) override
    {
        speeds.push_back(t);
        emptyWidths.push_back(e);
    }
    void showPositionCount(const std::string& t) override { counts.push_back(t); }
};

TrackContext logging()
{
    TrackContext c;
    c.runState = RunState::Logging;
    c.speedBarWidth = 100;
    return c;
}

} // namespace

TEST(GpsTrack, FirstFixSetsOriginAndIsHandedOverTwice)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    track.startRun();
    track.update(4829484.45, 612115.91, 3600.0, logging(), banks, sink);

    EXPECT_DOUBLE_EQ(track.originEasting, 612115.91);
    EXPECT_DOUBLE_EQ(track.runStartNorthing, 4829484.45);
    EXPECT_DOUBLE_EQ(track.extentMinEasting, track.extentMaxEasting);
    EXPECT_EQ(sink.firstFixControls, 1);
    EXPECT_TRUE(sink.speeds.empty());
    ASSERT_EQ(sink.fixes.size(), 2u);
    for (const auto& f : sink.fixes) {
        EXPECT_TRUE(f.recording);
        EXPECT_EQ(f.distance, 0.0);
    }
    EXPECT_EQ(banks.bankState, 1);
    EXPECT_EQ(banks.bankOpen, 1);
}

TEST(GpsTrack, SpeedAndDistanceBetweenFixes)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    TrackContext ctx = logging();
    ctx.speedUnits = 2; // km/h
    track.startRun();
    track.update(4829484.45, 612115.91, 3600.0, ctx, banks, sink);
    track.update(4829484.45, 612117.11, 3601.0, ctx, banks, sink);

    EXPECT_NEAR(track.speed, 1.2, 1e-9);
    ASSERT_EQ(sink.speeds.size(), 1u);
    EXPECT_EQ(sink.speeds[0], " 4.32 km/h");
    EXPECT_NEAR(sink.fixes.back().distance, 1.2, 1e-9);
    // Bar of 100 px for 5 km/h: 4.32 km/h leaves trunc(0.68 * 20) = 13 px empty.
    EXPECT_EQ(sink.emptyWidths[0], 13);
}

TEST(GpsTrack, SpeedTextByUnits)
{
    // mapUnits, speedUnits, speed in map units per second, text
    const std::vector<std::tuple<int, int, double, const char*>> cases = {
        {0, 0, 1.2, " 1.20 m/s"},  {0, 1, 1.0, " 3.28 ft/s"},  {0, 3, 1.0, " 2.24 mph"},
        {1, 0, 3.28, " 1.00 m/s"}, {1, 1, 3.28, " 3.28 ft/s"}, {2, 2, 1.0, " 1.10 km/h"},
        {1, 3, 1.0, " 0.68 mph"},  {0, 9, 1.5, " 1.50 m/s"}, // unknown unit index shows m/s
    };
    for (const auto& [mapUnits, speedUnits, speed, text] : cases)
        EXPECT_EQ(speedDisplay(speed, mapUnits, speedUnits).text, text) << mapUnits << "/" << speedUnits;
}

TEST(GpsTrack, SameTimeOrMidnightGivesNoInfiniteOrNegativeSpeed)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    TrackContext ctx = logging();
    track.startRun();
    track.update(0.0, 0.0, 10.0, ctx, banks, sink);
    track.update(0.0, 2.0, 11.0, ctx, banks, sink); // 2 m/s
    track.update(0.0, 3.0, 11.0, ctx, banks, sink); // same second: keeps 2 m/s
    EXPECT_DOUBLE_EQ(track.speed, 2.0);
    EXPECT_EQ(sink.speeds.back(), " 2.00 m/s");

    GpsTrack night;
    night.startRun();
    night.update(0.0, 0.0, 86399.5, ctx, banks, sink);
    night.update(0.0, 1.0, 0.5, ctx, banks, sink); // one second later, across midnight
    EXPECT_DOUBLE_EQ(night.speed, 1.0);
}

TEST(GpsTrack, BanksSwapAtEachFixWhileLogging)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    TrackContext ctx = logging();
    track.startRun();
    track.update(0.0, 0.0, 1.0, ctx, banks, sink);
    banks.addClass(7);
    banks.addClass(8);
    track.update(0.0, 1.0, 2.0, ctx, banks, sink);
    EXPECT_EQ(banks.finishedBank, 0);
    EXPECT_EQ(banks.currentBank, 1);
    EXPECT_EQ(banks.finishedLastIndex, 1);
    EXPECT_EQ(banks.finishedAvailable, 1);
    EXPECT_EQ(banks.bank[0][1], 8);

    track.update(0.0, 2.0, 3.0, ctx, banks, sink); // no reading in between
    EXPECT_EQ(banks.finishedAvailable, 0);

    // Positions only: the banks are never swapped.
    ReadingBanks still;
    ctx.colourMapView = 0;
    GpsTrack positions;
    positions.startRun();
    positions.update(0.0, 0.0, 1.0, ctx, still, sink);
    positions.update(0.0, 1.0, 2.0, ctx, still, sink);
    EXPECT_EQ(still.bankState, 0);
    EXPECT_EQ(still.currentBank, 0);
}

TEST(GpsTrack, BankKeepsItsFirst500Classes)
{
    ReadingBanks banks;
    banks.bankOpen = 1;
    for (int i = 0; i < READING_BANK_SIZE + 20; ++i)
        banks.addClass(i);
    EXPECT_EQ(banks.bankCount, READING_BANK_SIZE);
    EXPECT_EQ(banks.bank[0][READING_BANK_SIZE - 1], READING_BANK_SIZE - 1);
}

TEST(GpsTrack, ReviewAndDisplayOffSkipTheRenderer)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    TrackContext ctx = logging();
    ctx.reviewMode = true;
    track.startRun();
    track.update(0.0, 0.0, 1.0, ctx, banks, sink);
    EXPECT_EQ(sink.fixes.size(), 1u); // only the first-fix hand-over
    ctx.displayEnabled = false;
    track.update(0.0, 1.0, 2.0, ctx, banks, sink);
    EXPECT_EQ(sink.fixes.size(), 1u);
    EXPECT_DOUBLE_EQ(track.prevEasting, 1.0); // the track itself still moves
}

TEST(GpsTrack, ManualRunsUseTheirOwnRendererAndDoNotCount)
{
    GpsTrack track;
    ReadingBanks banks;
    RecordingSink sink;
    TrackContext ctx = logging();
    ctx.runMode = RunMode::Manual;
    track.startRun();
    track.update(0.0, 0.0, 1.0, ctx, banks, sink);
    EXPECT_TRUE(sink.fixes.at(0).manual);
    EXPECT_FALSE(track.countPosition(ctx, sink));
    EXPECT_EQ(track.gpsPositionCount, 0);
    EXPECT_EQ(sink.counts.back(), "    0");
}

TEST(GpsTrack, PositionLimitEndsTheRun)
{
    GpsTrack track;
    RecordingSink sink;
    TrackContext ctx = logging();
    track.startRun();
    track.gpsPositionCount = MAX_GPS_POSITIONS - 2;
    EXPECT_FALSE(track.countPosition(ctx, sink));
    EXPECT_TRUE(track.countPosition(ctx, sink));
    EXPECT_EQ(sink.counts.back(), "28800");

    ctx.runState = RunState::StandBy; // not counted outside Logging
    GpsTrack idle;
    EXPECT_FALSE(idle.countPosition(ctx, sink));
    EXPECT_EQ(idle.gpsPositionCount, 0);
}
