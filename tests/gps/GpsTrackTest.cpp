/*
 * Feeds GpsTrack positions with chosen times and checks the speed, the distance, the run origin
 * and the position count that come out. A run begins with startRun, after which each update
 * compares the new position with the one before it, so the order of the calls decides the results.
 * Counting is a separate call that depends on the run state and mode, and speedDisplay only
 * formats a speed it is given.
 */
#include "gps/GpsTrack.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace z31;

TEST(GpsTrack, FirstFixSetsOriginAndIsAFirstStep)
{
    GpsTrack track;
    track.startRun();
    // Arguments are northing, easting and time of day in seconds. Swapping the first two would
    // still compile, and the origin checks below would catch it.
    const TrackStep step = track.update(4829484.45, 612115.91, 3600.0);

    EXPECT_DOUBLE_EQ(track.originEasting, 612115.91);
    EXPECT_DOUBLE_EQ(track.runStartNorthing, 4829484.45);
    // A single position gives an extent of zero width.
    EXPECT_DOUBLE_EQ(track.extentMinEasting, track.extentMaxEasting);
    EXPECT_TRUE(step.firstFix);
    EXPECT_EQ(step.distance, 0.0);
    EXPECT_FALSE(track.update(4829484.45, 612116.91, 3601.0).firstFix);
}

TEST(GpsTrack, SpeedAndDistanceBetweenFixes)
{
    GpsTrack track;
    track.startRun();
    track.update(4829484.45, 612115.91, 3600.0);
    // Only the easting moves, from 612115.91 to 612117.11, in one second: 1.2 m and 1.2 m/s.
    const TrackStep step = track.update(4829484.45, 612117.11, 3601.0);

    EXPECT_NEAR(track.speed, 1.2, 1e-9);
    EXPECT_NEAR(step.speed, 1.2, 1e-9);
    EXPECT_NEAR(step.distance, 1.2, 1e-9);
    EXPECT_FALSE(step.firstFix);
}

// The speed arrives in map units per second and is converted from there. With map units 1 a value
// of 3.28 is feet, shown as 1.00 m/s, while 1.0 becomes 0.68 mph.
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
    track.startRun();
    track.update(0.0, 0.0, 10.0);
    track.update(0.0, 2.0, 11.0);                        // 2 m/s
    // The time difference is 0 here, so dividing would give infinity. The old speed stays, but the
    // 1 m is still reported as distance.
    const TrackStep same = track.update(0.0, 3.0, 11.0); // same second: keeps 2 m/s
    EXPECT_DOUBLE_EQ(track.speed, 2.0);
    EXPECT_DOUBLE_EQ(same.speed, 2.0);
    EXPECT_DOUBLE_EQ(same.distance, 1.0);

    GpsTrack night;
    night.startRun();
    night.update(0.0, 0.0, 86399.5);
    // 0.5 - 86399.5 is -86399, and adding a day of 86400 s gives the 1 s used for the speed.
    night.update(0.0, 1.0, 0.5); // one second later, across midnight
    EXPECT_DOUBLE_EQ(night.speed, 1.0);
}

TEST(GpsTrack, ManualRunsShowTheCountWithoutAddingToIt)
{
    GpsTrack track;
    track.startRun();
    track.update(0.0, 0.0, 1.0);
    const PositionCount c = track.countPosition(RunState::Logging, RunMode::Manual);
    EXPECT_FALSE(c.limitReached);
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(track.gpsPositionCount, 0);
}

TEST(GpsTrack, PositionLimitEndsTheRun)
{
    GpsTrack track;
    track.startRun();
    // The first call brings the count to one below the limit. The second reaches 28800 and reports
    // the limit in that same call.
    track.gpsPositionCount = MAX_GPS_POSITIONS - 2;
    EXPECT_FALSE(track.countPosition(RunState::Logging, RunMode::Auto).limitReached);
    const PositionCount last = track.countPosition(RunState::Logging, RunMode::Auto);
    EXPECT_TRUE(last.limitReached);
    EXPECT_EQ(last.count, 28800);

    // not counted outside Logging
    GpsTrack idle;
    const PositionCount standBy = idle.countPosition(RunState::StandBy, RunMode::Auto);
    EXPECT_FALSE(standBy.limitReached);
    EXPECT_FALSE(standBy.shown);
    EXPECT_EQ(idle.gpsPositionCount, 0);
}
