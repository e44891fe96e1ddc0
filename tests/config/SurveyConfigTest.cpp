/*
 * Checks how the survey configuration derives, resets and looks up its values. Recomputing turns
 * stored settings into timing, cursor, swath and colour values, and run values are started by a
 * separate call so that a recompute in mid-survey leaves them alone. Restoring defaults covers
 * stored, derived and run values together. The list tests cover the index-based texts and factors,
 * including indexes outside their lists.
 */
#include "config/ConfigLists.h"
#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace z31;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
} // namespace

TEST(SurveyConfigDerived, ReadingTimingFromPeriod)
{
    struct Case {
        double period;
        int frames;
        int intervalMs;
    };
    // Frames are period * 10.5 + 0.5, truncated and at least 1; the interval is period * 1000.
    // Zero, negative and NaN periods give 1 frame and 0 ms, and huge ones stop at INT_MAX, because
    // converting an out-of-range double to int is undefined in C++.
    const Case cases[] = {
        {0.2, 2, 200},   // default: 2.1 frames rounds to 2
        {1.0, 11, 1000}, // 10.5 frames rounds up
        {0.5, 5, 500},   // 5.25 + 0.5 truncates to 5
        {0.001, 1, 1},   // less than a frame still takes one
        {0.0, 1, 0},     {-3.0, 1, 0}, {NaN, 1, 0}, {1e300, INT_MAX, INT_MAX}, {INF, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        SurveyConfig cfg;
        cfg.readingPeriod = c.period;
        recomputeDerived(cfg);
        EXPECT_EQ(cfg.framesPerReading, c.frames);
        EXPECT_EQ(cfg.readingIntervalMs, c.intervalMs);
    }
}

TEST(SurveyConfigDerived, CursorPixelsClampTheIndex)
{
    struct Case {
        int size;
        int outer;
        int inner;
    };
    // Indexes 0 to 5 are in range; -1 takes the pixels of 0 and 9 those of 5.
    const Case cases[] = {{0, 7, 3}, {3, 13, 6}, {4, 15, 7}, {5, 19, 9}, {-1, 7, 3}, {9, 19, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SurveyConfig cfg;
        cfg.cursorSize = c.size;
        recomputeDerived(cfg);
        EXPECT_EQ(cfg.cursorOuterPixels, c.outer);
        EXPECT_EQ(cfg.cursorInnerPixels, c.inner);
        EXPECT_EQ(cfg.cursorSize, c.size); // the stored index is never rewritten
    }
}

TEST(SurveyConfigDerived, CursorBandInPixels)
{
    struct Case {
        int index;
        int window;
        int percent;
        int pixels;
    };
    // The percentage of the window is truncated: 333 * 0.15 = 49.95 gives 49. Index 99 uses the
    // last entry, 40 percent, and -3 the first, 10 percent. A window of zero or negative size
    // gives 0 pixels.
    const Case cases[] = {
        {1, 400, 15, 60}, {1, 333, 15, 49},   {6, 500, 40, 200},
        {0, 99, 10, 9},   {99, 500, 40, 200}, {-3, 500, 10, 50},
        {1, 0, 15, 0},    {1, -20, 15, 0},    {6, INT_MAX, 40, static_cast<int>(INT_MAX * 0.4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.window);
        SurveyConfig cfg;
        cfg.cursorBandIndex = c.index;
        recomputeDerived(cfg);
        EXPECT_EQ(cfg.cursorBandPercent, c.percent);
        EXPECT_EQ(cursorBandPixels(cfg, c.window), c.pixels);
    }
}

TEST(SurveyConfigDerived, SwathExtentsFollowWidthAndOffset)
{
    struct Case {
        int index;
        double offsetX;
        double left;
        double right;
    };
    // Left is half the width plus the offset, right is half the width minus it. Index 0 is 0.25
    // wide, so an offset of 0.5 gives 0.125 + 0.5 = 0.625 and 0.125 - 0.5 = -0.375; the negative
    // extent is kept.
    const Case cases[] = {
        {2, -0.3, 0.2, 0.8},                                                // defaults
        {7, 0.0, 5.0, 5.0},   {0, 0.5, 0.625, -0.375}, {42, 0.0, 0.5, 0.5}, // outside the list: the default width 1.0
        {-1, -0.3, 0.2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SurveyConfig cfg;
        cfg.mapSwathIndex = c.index;
        cfg.gpsOffsetX = c.offsetX;
        recomputeDerived(cfg);
        EXPECT_DOUBLE_EQ(cfg.swathLeft, c.left);
        EXPECT_DOUBLE_EQ(cfg.swathRight, c.right);
    }
}

TEST(SurveyConfigDerived, ColourStepsNeverDivideByZero)
{
    // The step is 50 / (max - min), here 50 / 500. Where the range is zero or the result would not
    // be finite, the step is 0.
    EXPECT_DOUBLE_EQ(colourStepFor(0.0, 500.0), 0.1);
    EXPECT_DOUBLE_EQ(colourStepFor(-25.0, 25.0), 1.0);
    EXPECT_DOUBLE_EQ(colourStepFor(0.0, 100.0), 0.5);
    EXPECT_DOUBLE_EQ(colourStepFor(10.0, 0.0), -5.0); // reversed scale is used as it stands
    EXPECT_EQ(colourStepFor(7.0, 7.0), 0.0);
    EXPECT_EQ(colourStepFor(0.0, INF), 0.0);
    EXPECT_EQ(colourStepFor(NaN, 1.0), 0.0);
    EXPECT_EQ(colourStepFor(0.0, 1e-320), 0.0); // 50 / denormal overflows

    SurveyConfig cfg;
    // Equal limits on one scale must not disturb the other: in-phase still gets 50 / 10 = 5.
    cfg.conductivityMin = cfg.conductivityMax = 3.0;
    cfg.inphaseMin = 0.0;
    cfg.inphaseMax = 10.0;
    recomputeDerived(cfg);
    EXPECT_EQ(cfg.conductivityStep, 0.0);
    EXPECT_DOUBLE_EQ(cfg.inphaseStep, 5.0);
}

TEST(SurveyConfigDefaults, SetDefaultsRestoresEverythingAndInitialValuesAreConsistent)
{
    SurveyConfig fresh;
    // The copy is recomputed while fresh keeps its in-class values. Whoever changes a default or a
    // formula must also change the matching initial derived value, or the comparisons below fail.
    SurveyConfig computed = fresh;
    recomputeDerived(computed);
    initRunValues(computed);
    // The in-class initial derived values must be what the formulas give.
    EXPECT_EQ(fresh.framesPerReading, computed.framesPerReading);
    EXPECT_EQ(fresh.readingIntervalMs, computed.readingIntervalMs);
    EXPECT_EQ(fresh.cursorOuterPixels, computed.cursorOuterPixels);
    EXPECT_EQ(fresh.cursorInnerPixels, computed.cursorInnerPixels);
    EXPECT_EQ(fresh.cursorBandPercent, computed.cursorBandPercent);
    EXPECT_DOUBLE_EQ(fresh.swathLeft, computed.swathLeft);
    EXPECT_DOUBLE_EQ(fresh.swathRight, computed.swathRight);
    EXPECT_DOUBLE_EQ(fresh.conductivityStep, computed.conductivityStep);
    EXPECT_DOUBLE_EQ(fresh.inphaseStep, computed.inphaseStep);
    EXPECT_EQ(fresh.stationIncrement, computed.stationIncrement);

    SurveyConfig cfg;
    // Stored settings, an array element, a derived value and a run value are all altered, so a
    // reset that skips one of these kinds is noticed.
    cfg.readingPeriod = 1.0;
    cfg.surveyLine = "77";
    cfg.profileColour[5] = 1;
    cfg.framesPerReading = 99;
    cfg.currentStation = 12.0;
    setDefaults(cfg);
    EXPECT_EQ(cfg.readingPeriod, 0.2);
    EXPECT_EQ(cfg.surveyLine, "1");
    EXPECT_EQ(cfg.profileColour[5], rgb(0, 255, 0));
    EXPECT_EQ(cfg.framesPerReading, 2);
    EXPECT_EQ(cfg.currentStation, 0.0);
}

TEST(SurveyConfigDefaults, RunValuesAreNotResetByRecompute)
{
    SurveyConfig cfg;
    cfg.startStation = 100.0;
    cfg.stationIncrementAuto = 0.5;
    cfg.surveyMode = 2;
    initRunValues(cfg);
    EXPECT_EQ(cfg.currentStation, 100.0);
    // The run takes the automatic increment even though the stored mode is 2.
    EXPECT_EQ(cfg.stationIncrement, 0.5);
    EXPECT_EQ(cfg.runSurveyMode, 2);

    cfg.currentStation = 104.5; // advanced during a line
    cfg.conductivityMax = 100.0;
    recomputeDerived(cfg);
    // A reset here would throw the operator back to station 100 whenever a display setting changes
    // during a line.
    EXPECT_EQ(cfg.currentStation, 104.5);
}

TEST(SurveyConfigDefaults, OneProcessWideInstance)
{
    SurveyConfig& a = config();
    a.gpsPort = 11;
    EXPECT_EQ(&a, &config());
    EXPECT_EQ(config().gpsPort, 11);
    // The instance outlives this test, so without the reset port 11 would remain for later tests
    // in the same process.
    setDefaults(a);
}

TEST(ConfigLists, TextsAreBoundsSafe)
{
    // Index 8 is the last entry and 9 is one past it. The negative cases matter because a negative
    // int turned into an unsigned index would become huge.
    EXPECT_EQ(listText(lists::NMEA_DATA_TEXTS, 1), "GGA");
    EXPECT_EQ(listText(lists::NMEA_DATA_TEXTS, 8), "pseudo-GLL");
    EXPECT_EQ(listText(lists::NMEA_DATA_TEXTS, 9), "");
    EXPECT_EQ(listText(lists::NMEA_DATA_TEXTS, -1), "");
    EXPECT_EQ(listText(lists::NMEA_DATA_TEXTS, INT_MIN), "");
    EXPECT_EQ(listText({}, 0), "");

    ASSERT_EQ(std::size(lists::COM_PORT_TEXTS), 99u);
    // Indexes count from 0, so the port number is one higher than the index.
    EXPECT_EQ(listText(lists::COM_PORT_TEXTS, 3), "COM4:");
    EXPECT_EQ(listText(lists::COM_PORT_TEXTS, 98), "COM99:");
    ASSERT_EQ(std::size(lists::BACKGROUND_COLUMN_TEXTS), 24u);
    EXPECT_EQ(listText(lists::BACKGROUND_COLUMN_TEXTS, 23), "Column 24");
    ASSERT_EQ(std::size(lists::BACKGROUND_DISPLAY_TEXTS), 12u);
    EXPECT_EQ(listText(lists::BACKGROUND_DISPLAY_TEXTS, 11), "Display Positions Joined by Thick Line");
    EXPECT_EQ(listText(lists::BACKGROUND_DELIMITER_TEXTS, 0), "  Space");
    // This list does not begin at 0 satellites, so the first count must be subtracted from the
    // wanted one. Index 9 reading 12 fits a first count of 3.
    EXPECT_EQ(listText(lists::GPS_SATELLITES_TEXTS, 5 - lists::GPS_SATELLITES_FIRST), "5");
    EXPECT_EQ(listText(lists::GPS_SATELLITES_TEXTS, 9), "12");
    EXPECT_EQ(listText(lists::MARK_SIZE_TEXTS, 5), "6 ");
}

TEST(ConfigLists, ValueHelpersFallBackOutsideTheList)
{
    EXPECT_EQ(mapSwathWidth(0), 0.25);
    EXPECT_EQ(mapSwathWidth(7), 10.0);
    // Outside its list a swath falls back to the default width 1.0, not to the nearest entry, and
    // an unknown geometry unit counts as metres.
    EXPECT_EQ(mapSwathWidth(8), 1.0);
    EXPECT_EQ(mapSwathWidth(-5), 1.0);
    EXPECT_EQ(geometryUnitFactor(1), 0.01);
    EXPECT_EQ(geometryUnitFactor(2), 0.3048);
    EXPECT_EQ(geometryUnitFactor(3), 0.0254);
    EXPECT_EQ(geometryUnitFactor(4), 1.0);
    EXPECT_EQ(geometryUnitFactor(-1), 1.0);
    // The cursor helpers, by contrast, go to the nearest end of the range.
    EXPECT_EQ(clampCursorBandIndex(INT_MAX), 6);
    EXPECT_EQ(clampCursorSize(INT_MIN), 0);
}
