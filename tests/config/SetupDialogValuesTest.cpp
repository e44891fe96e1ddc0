/*
 * Checks the values that setup dialogs exchange with the survey configuration. One set of
 * functions formats stored settings as control values, and the matching apply functions parse the
 * controls and store them on OK. Applying also refreshes what depends on the input, such as frames
 * per reading or swath extents. The number reader and fixed formatter tested first are the text
 * conversions whose rules show up in the dialog cases.
 */
#include "config/SetupDialogValues.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;

TEST(SetupDialogNumbers, ReadLikeStrtodWithNonNumbersAsZero)
{
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks and trailing text are accepted as strtod does, but NaN, infinity and
    // overflowing numbers become 0, so no non-finite value gets from these texts into the
    // settings.
    const Case cases[] = {
        {"2.5", 2.5}, {"  -30.00", -30.0}, {"12abc", 12.0}, {"abc", 0.0}, {"", 0.0},      {"1e3", 1000.0},
        {".5", 0.5},  {"+7", 7.0},         {"nan", 0.0},    {"inf", 0.0}, {"1e999", 0.0}, {"-1e999", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDialogNumber(c.text), c.value);
    }
}

TEST(SetupDialogNumbers, FixedFormats)
{
    EXPECT_EQ(formatFixed(2.5, 2), "2.50");
    // The quotient need not be exactly -30 in binary; rounding to two decimals hides that.
    EXPECT_EQ(formatFixed(-0.3 / 0.01, 2), "-30.00");
    EXPECT_EQ(formatFixed(1885.0, 3), "1885.000");
    // The result is 305 characters long, so a short fixed buffer could not hold it.
    EXPECT_EQ(formatFixed(1e300, 3).size(), 301u + 4u); // 301 digits, ".000"
}

TEST(SurveySetup, OpensWithTheRecordFormatted)
{
    SurveyConfig cfg;
    cfg.startStation = 12.5;
    cfg.stationIncrementAuto = 0.25;
    cfg.readingPeriod = 0.4;
    cfg.lineIncrement = 5;
    cfg.surveyLine = "L7";
    cfg.component = 1;
    cfg.dipoleMode = 1;
    cfg.lineSequence = 1;
    cfg.lineDirection = 3;
    initRunValues(cfg);

    const SurveySetupValues v = surveySetupValues(cfg);
    EXPECT_EQ(v.startStation, "12.500");
    EXPECT_EQ(v.stationIncrement, "0.250");
    // The dialog shows a rate while the record keeps a period: 1 / 0.4 s = 2.50.
    EXPECT_EQ(v.readingsPerSecond, "2.50");
    EXPECT_EQ(v.lineIncrement, "5.00");
    EXPECT_EQ(v.surveyLine, "L7");
    EXPECT_EQ(v.component, 1);
    EXPECT_EQ(v.dipoleMode, 1);
    EXPECT_EQ(v.lineSequence, 1);
    EXPECT_EQ(v.lineDirection, 3);
}

TEST(SurveySetup, OkStoresTheControls)
{
    struct Case {
        const char* rate;
        double period;
        int frames;
        int intervalMs;
        const char* increment;
        double incrementValue;
    };
    // The rate is inverted to a period, which then gives frames and milliseconds. For 100
    // readings/s: 0.01 s, 0.01 * 10.5 + 0.5 truncates to 0 frames and is raised to 1, and the
    // interval is 10 ms. An increment of 0 becomes 1, but a negative one is kept.
    const Case cases[] = {
        {"5.00", 0.2, 2, 200, "1.000", 1.0},   {"2.5", 0.4, 4, 400, "0.5", 0.5}, // 4.2 frames rounds to 4
        {"0", 1.0, 11, 1000, "0", 1.0},                                          // 0 readings/s and 0 increment mean 1
        {"junk", 1.0, 11, 1000, "junk", 1.0},                                    // not a number reads as 0
        {"1e-320", 1.0, 11, 1000, "-2", -2.0},                                   // inverse overflows: taken as 1/s
        {"100", 0.01, 1, 10, "0.001", 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SurveyConfig cfg;
        // Mode and current station start at values OK must overwrite, so the checks below cannot
        // pass by default.
        cfg.surveyMode = 2;
        cfg.currentStation = 99.0;
        SurveySetupValues v = surveySetupValues(cfg);
        v.readingsPerSecond = c.rate;
        v.stationIncrement = c.increment;
        v.startStation = "-12.25";
        v.lineIncrement = "abc";
        applySurveySetup(cfg, v);

        EXPECT_EQ(cfg.surveyMode, 0);
        EXPECT_DOUBLE_EQ(cfg.readingPeriod, c.period);
        EXPECT_EQ(cfg.framesPerReading, c.frames);
        EXPECT_EQ(cfg.readingIntervalMs, c.intervalMs);
        EXPECT_EQ(cfg.stationIncrementAuto, c.incrementValue);
        EXPECT_EQ(cfg.stationIncrement, c.incrementValue);
        EXPECT_EQ(cfg.startStation, -12.25);
        EXPECT_EQ(cfg.currentStation, -12.25);
        // Unlike the station increment, a line increment that reads as 0 stays 0.
        EXPECT_EQ(cfg.lineIncrement, 0.0);
        // The other modes' increments are not the dialog's.
        EXPECT_EQ(cfg.stationIncrementWheel, 0.2);
        EXPECT_EQ(cfg.stationIncrementManual, 2.0);
    }
}

TEST(SurveySetup, OkStoresListsAndCutsTheLineName)
{
    SurveyConfig cfg;
    SurveySetupValues v = surveySetupValues(cfg);
    v.surveyLine = "ABCDEFGHIJKLMNOPQRS";
    v.component = 1;
    v.dipoleMode = 1;
    v.lineSequence = 1;
    v.lineDirection = 0;
    applySurveySetup(cfg, v);
    // The 19 letters are cut to the first 15.
    EXPECT_EQ(cfg.surveyLine, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(cfg.component, 1);
    EXPECT_EQ(cfg.dipoleMode, 1);
    EXPECT_EQ(cfg.lineSequence, 1);
    EXPECT_EQ(cfg.lineDirection, 0);

    v.surveyLine = "";
    applySurveySetup(cfg, v);
    EXPECT_EQ(cfg.surveyLine, "");
}

TEST(SystemSetup, RoundTripsEveryField)
{
    SurveyConfig cfg;
    SystemSetupValues v = systemSetupValues(cfg);
    EXPECT_EQ(v.instrumentPort, 3);
    EXPECT_EQ(v.gpsPort, 5);
    EXPECT_TRUE(v.audioTicks);
    EXPECT_TRUE(v.disconnectAlarm);

    // The braces fill the members in declaration order, so reordering SystemSetupValues would
    // shift these numbers without a compile error. The two flags differ so that a swap between
    // them shows up.
    v = {0, 1, 98, 0, 3, 2, 1, false, true};
    applySystemSetup(cfg, v);
    EXPECT_EQ(cfg.instrumentEnabled, 0);
    EXPECT_EQ(cfg.em31Type, 1);
    EXPECT_EQ(cfg.instrumentPort, 98);
    EXPECT_EQ(cfg.gpsPort, 0);
    EXPECT_EQ(cfg.pauseKey, 3);
    EXPECT_EQ(cfg.speedUnits, 2);
    EXPECT_EQ(cfg.coordinateDisplay, 1);
    EXPECT_EQ(cfg.audioTicks, 0);
    EXPECT_EQ(cfg.disconnectAlarm, 1);
}

TEST(GeometrySetup, ShowsOffsetsInTheStoredUnits)
{
    struct Case {
        int units;
        double x;
        double y;
        const char* shownX;
        const char* shownY;
    };
    // Offsets are stored in metres and divided by the unit's factor for display: 0.127 / 0.0254 =
    // 5.00 inches.
    const Case cases[] = {
        {0, -0.3, 0.0, "-0.30", "0.00"},    {1, -0.3, 1.25, "-30.00", "125.00"}, {2, 0.3048, -0.6096, "1.00", "-2.00"},
        {3, 0.0254, 0.127, "1.00", "5.00"}, {7, -0.3, 0.0, "-0.30", "0.00"}, // unknown unit index shows metres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        SurveyConfig cfg;
        cfg.geometryUnits = c.units;
        cfg.gpsOffsetX = c.x;
        cfg.gpsOffsetY = c.y;
        const GeometrySetupValues v = geometrySetupValues(cfg);
        EXPECT_EQ(v.offsetX, c.shownX);
        EXPECT_EQ(v.offsetY, c.shownY);
        // An unknown index is handed on as it is, although the offsets are shown in metres.
        EXPECT_EQ(v.units, c.units);
    }
}

TEST(GeometrySetup, OkScalesByTheSelectedUnitWithoutConvertingTheNumbers)
{
    struct Case {
        int shownIn;
        int selected;
        double x;
        double y;
    };
    const Case cases[] = {
        {1, 0, -30.0, 0.0},  // -30.00 shown in centimeters, OK with meters: -30 m
        {0, 1, -0.003, 0.0}, // -0.30 shown in meters, OK with centimeters
        {1, 1, -0.3, 0.0},   // unchanged unit: the offset survives the round trip
        {0, 2, -0.3 * 0.3048, 0.0}, {0, 3, -0.3 * 0.0254, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shownIn << " -> " << c.selected);
        SurveyConfig cfg;
        cfg.geometryUnits = c.shownIn;
        GeometrySetupValues v = geometrySetupValues(cfg);
        // Changing the unit leaves the offset texts alone, so the same digits are multiplied by
        // another factor: -0.30 with feet selected stores -0.3 * 0.3048 = -0.09144 m.
        v.units = c.selected;
        applyGeometrySetup(cfg, v);
        EXPECT_EQ(cfg.geometryUnits, c.selected);
        EXPECT_NEAR(cfg.gpsOffsetX, c.x, 1e-12);
        EXPECT_NEAR(cfg.gpsOffsetY, c.y, 1e-12);
        // Swath extents follow the new offset (default swath width 1.0).
        EXPECT_NEAR(cfg.swathLeft, 0.5 + c.x, 1e-12);
        EXPECT_NEAR(cfg.swathRight, 0.5 - c.x, 1e-12);
    }
}

TEST(GeometrySetup, JunkTextStoresZero)
{
    SurveyConfig cfg;
    applyGeometrySetup(cfg, {"left", "", 2});
    // The X offset starts at -0.3, so 0 here shows that the unreadable text was really stored.
    EXPECT_EQ(cfg.gpsOffsetX, 0.0);
    EXPECT_EQ(cfg.gpsOffsetY, 0.0);
    EXPECT_EQ(cfg.geometryUnits, 2);
    EXPECT_EQ(cfg.swathLeft, 0.5);
}
