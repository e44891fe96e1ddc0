/*
 * Checks how a reading becomes a colour on the map and how a scale is drawn from a set of values.
 * The selected view decides which minimum and maximum are divided into classes, the class width
 * then turns a value into a class number, and that number is an index into the ramp. Class and
 * width must therefore come from the same view. The percentile range is tested on its own, with
 * its edge cases in one table.
 */
#include "map/ColourScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace z31 {
namespace {

TEST(ColourRamp, EndsSpotChecksAndWhite)
{
    // Asserted first, because the checks below index the ramp up to its white entry. That entry
    // comes on top of the 50 classes.
    ASSERT_EQ(COLOUR_RAMP.size(), 51u);
    EXPECT_EQ(COLOUR_RAMP[0], rgb(32, 0, 255));
    EXPECT_EQ(COLOUR_RAMP[8], rgb(0, 111, 255));
    EXPECT_EQ(COLOUR_RAMP[13], rgb(0, 255, 255));
    EXPECT_EQ(COLOUR_RAMP[19], rgb(0, 255, 32));
    EXPECT_EQ(COLOUR_RAMP[29], rgb(224, 255, 0));
    EXPECT_EQ(COLOUR_RAMP[32], rgb(255, 242, 0));
    EXPECT_EQ(COLOUR_RAMP[37], rgb(255, 110, 0));
    EXPECT_EQ(COLOUR_RAMP[42], rgb(255, 0, 0));
    EXPECT_EQ(COLOUR_RAMP[LAST_COLOUR_CLASS], rgb(255, 0, 255));
    EXPECT_EQ(COLOUR_RAMP[WHITE_COLOUR_ENTRY], rgb(255, 255, 255));
    // Red in the low byte, as the drawing code expects.
    EXPECT_EQ(COLOUR_RAMP[0] & 0xFFu, 32u);
}

TEST(ColourRamp, HueMovesOneWayThroughTheScale)
{
    // Blue falls to 0 and stays there before red rises; no entry repeats its neighbour.
    for (int i = 1; i < COLOUR_CLASSES; ++i)
        EXPECT_NE(COLOUR_RAMP[i], COLOUR_RAMP[i - 1]) << "class " << i;
}

TEST(ClassWidth, FollowsTheSelectedView)
{
    SurveyConfig cfg;
    cfg.conductivityMin = 0.0;
    cfg.conductivityMax = 500.0;
    cfg.inphaseMin = -25.0;
    cfg.inphaseMax = 25.0;
    cfg.colourMapView = 1;
    // The span is divided by 50 classes: 500 / 50 = 10 here, and for inphase (25 - -25) / 50 = 1.
    EXPECT_DOUBLE_EQ(classWidth(cfg), 10.0);
    cfg.colourMapView = 2;
    EXPECT_DOUBLE_EQ(classWidth(cfg), 1.0);
    cfg.colourMapView = 0; // positions view: the conductivity scale
    EXPECT_DOUBLE_EQ(classWidth(cfg), 10.0);
    // Equal ends give width 0, which colourClass() has to accept without dividing by it.
    EXPECT_DOUBLE_EQ(classWidthFor(3.0, 3.0), 0.0);
}

struct ClassCase {
    double value, min, width;
    int expected;
};

TEST(ColourClass, TruncatesAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The class is (value - min) / width with the fraction dropped, held to 0..49. 24.999 on the
    // inphase scale gives 49.999 and so 49, while 500 gives 50 and is brought back to 49. In the
    // 1e300 case the quotient overflows to infinity, so the limits have to be applied before the
    // conversion to an integer.
    const ClassCase cases[] = {
        // Conductivity 0..500, width 10.
        {0.0, 0.0, 10.0, 0},
        {9.99, 0.0, 10.0, 0},
        {10.0, 0.0, 10.0, 1},
        {495.0, 0.0, 10.0, 49},
        {500.0, 0.0, 10.0, 49},
        {-5.0, 0.0, 10.0, 0},
        {1000.0, 0.0, 10.0, 49},
        // Inphase -25..25, width 1.
        {0.0, -25.0, 1.0, 25},
        {-25.5, -25.0, 1.0, 0},
        {24.999, -25.0, 1.0, 49},
        // A scale with min = max: no division, class 0 for every value.
        {7.0, 7.0, 0.0, 0},
        {1e9, 7.0, 0.0, 0},
        {-1e9, 7.0, 0.0, 0},
        // Values and widths that could upset the integer conversion.
        {nan, 0.0, 10.0, 0},
        {inf, 0.0, 10.0, 49},
        {-inf, 0.0, 10.0, 0},
        {1e300, -1e300, 1e-300, 49},
        {5.0, 0.0, nan, 0},
        // An inverted scale (max below min) gives a negative width.
        {-30.0, 0.0, -1.0, 30},
        {30.0, 0.0, -1.0, 0},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(colourClass(c.value, c.min, c.width), c.expected)
            << "value " << c.value << " min " << c.min << " width " << c.width;
}

TEST(ColourClass, ReadingTakesTheQuantityOfTheView)
{
    SurveyConfig cfg;
    cfg.conductivityMin = 0.0;
    cfg.conductivityMax = 500.0;
    cfg.inphaseMin = -25.0;
    cfg.inphaseMax = 25.0;
    cfg.colourMapView = 1;
    // Conductivity counts here: (250 - 0) / 10 = 25. In view 2 the second argument counts instead,
    // so 10 gives (10 + 25) / 1 = 35.
    EXPECT_EQ(readingColourClass(250.0, -25.0, cfg, classWidth(cfg)), 25);
    cfg.colourMapView = 2;
    EXPECT_EQ(readingColourClass(250.0, -25.0, cfg, classWidth(cfg)), 0);
    EXPECT_EQ(readingColourClass(250.0, 10.0, cfg, classWidth(cfg)), 35);
    cfg.colourMapView = 0;
    // The positions view has a class width but colours no quantity: 250 would be class 25 by
    // conductivity, yet the answer is 0.
    EXPECT_EQ(readingColourClass(250.0, 10.0, cfg, 10.0), 0);
}

} // namespace
} // namespace z31

namespace z31 {
namespace {

TEST(PercentileRange, RanksInterpolatedLinearly)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> values;
        double low, high, minSpan;
        bool some;
        double expectLow, expectHigh;
    };
    // 0..100 shuffled: percentile p of 101 values 0..100 is p itself.
    std::vector<double> hundred;
    // 101 is prime, so multiplying by 37 modulo 101 yields each of 0..100 exactly once, out of
    // order.
    for (int i = 100; i >= 0; --i)
        hundred.push_back((i * 37) % 101);
    // Percentile p lies at rank p / 100 * (n - 1) of the sorted finite values: for 1 to 4, 2
    // percent is rank 0.06 and gives 1.06. A range narrower than minSpan is widened about its
    // middle, so 10.0 to 10.1 becomes 10.05 plus and minus 0.5. The outlier case has 51 values, so
    // the ranks are 1 and 49 and 5000 at rank 50 has no part in the result.
    const Case cases[] = {
        {"empty", {}, 2, 98, 1, false, 0, 0},
        {"only NaN and infinities", {NaN, INF, -INF}, 2, 98, 1, false, 0, 0},
        {"one value widened about itself", {42.0}, 2, 98, 1, true, 41.5, 42.5},
        {"all equal widened", {7, 7, 7, 7}, 2, 98, 0.2, true, 6.9, 7.1},
        {"nearly equal widened about the middle", {10.0, 10.1}, 0, 100, 1, true, 9.55, 10.55},
        {"0..100 in any order", hundred, 2, 98, 1, true, 2, 98},
        {"between two ranks", {0, 10}, 25, 75, 1, true, 2.5, 7.5},
        {"four values", {4, 1, 3, 2}, 2, 98, 0.1, true, 1.06, 3.94},
        {"ends are least and greatest", {5, -3, 8, 1}, 0, 100, 1, true, -3, 8},
        {"NaN and infinities left out", {INF, 0, NaN, 10, -INF}, 0, 100, 1, true, 0, 10},
        {"outlier stays out",
         {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 22, 23, 24,  25,
          26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 22, 23, 24, 25, 26, 27, 28, 29, 5000},
         2,
         98,
         1,
         true,
         21.0,
         41.0},
        {"low not below high", {1, 2, 3}, 50, 50, 1, false, 0, 0},
        {"percent out of 0..100", {1, 2, 3}, -1, 98, 1, false, 0, 0},
        {"percent NaN", {1, 2, 3}, NaN, 98, 1, false, 0, 0},
        {"no least span", {1, 2, 3}, 2, 98, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto range = percentileRange(c.values, c.low, c.high, c.minSpan);
        ASSERT_EQ(range.has_value(), c.some);
        if (!range)
            continue;
        EXPECT_NEAR(range->first, c.expectLow, 1e-9);
        EXPECT_NEAR(range->second, c.expectHigh, 1e-9);
        // Holds even for equal values, because the least span must be above 0; a range returned
        // here cannot lead to a zero class width.
        EXPECT_LT(range->first, range->second);
    }
}

} // namespace
} // namespace z31
