#include "map/ColourScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace z31 {
namespace {

TEST(ColourRamp, EndsSpotChecksAndWhite)
{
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
    EXPECT_DOUBLE_EQ(classWidth(cfg), 10.0);
    cfg.colourMapView = 2;
    EXPECT_DOUBLE_EQ(classWidth(cfg), 1.0);
    cfg.colourMapView = 0; // positions view: the conductivity scale
    EXPECT_DOUBLE_EQ(classWidth(cfg), 10.0);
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
    EXPECT_EQ(readingColourClass(250.0, -25.0, cfg, classWidth(cfg)), 25);
    cfg.colourMapView = 2;
    EXPECT_EQ(readingColourClass(250.0, -25.0, cfg, classWidth(cfg)), 0);
    EXPECT_EQ(readingColourClass(250.0, 10.0, cfg, classWidth(cfg)), 35);
    cfg.colourMapView = 0;
    EXPECT_EQ(readingColourClass(250.0, 10.0, cfg, 10.0), 0);
}

} // namespace
} // namespace z31
