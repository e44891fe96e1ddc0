/*
 * Checks the pixel layout that instrumentGeometryLayout computes from a box size, a boom type and
 * the antenna offsets X and Y in metres. Fixed cases pin the arrow, the boom scale and the antenna
 * position, and a sweep over sizes, types and extreme offsets checks that the parts stay inside
 * the box. Screen y grows downwards while the Y offset grows ahead, so an antenna ahead of the
 * boom has the smaller y.
 */
#include "config/InstrumentGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace z31;

namespace {

bool inside(GeometryPoint p, int w, int h) { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }

// right() and bottom() count as one past the last pixel: in a box 300 wide a point may reach x
// 299, while an inner box may have right() equal to 300. Zero or negative sizes fail.
bool inside(const GeometryBox& b, int w, int h)
{
    return b.x >= 0 && b.y >= 0 && b.width > 0 && b.height > 0 && b.right() <= w && b.bottom() <= h;
}

bool contains(const GeometryBox& outer, GeometryPoint p)
{
    return p.x >= outer.x && p.x < outer.right() && p.y >= outer.y && p.y < outer.bottom();
}

bool contains(const GeometryBox& outer, const GeometryBox& b)
{
    return b.x >= outer.x && b.y >= outer.y && b.right() <= outer.right() && b.bottom() <= outer.bottom();
}

} // namespace

TEST(InstrumentGeometry, ArrowOfTravelAtFivePercentFromSeventyToTenPercent)
{
    // 5% of 400 is 20, 70% of 200 is 140 and 10% of 200 is 20, so the arrow runs up from (20, 140)
    // to (20, 20). The head ends lie 3 pixels to either side and 10 below the tip.
    const auto g = instrumentGeometryLayout(400, 200, 0, -0.3, 0.0);
    EXPECT_EQ(g.arrowTail, (GeometryPoint{20, 140}));
    EXPECT_EQ(g.arrowTip, (GeometryPoint{20, 20}));
    EXPECT_EQ(g.arrowHeadLeft, (GeometryPoint{17, 30}));
    EXPECT_EQ(g.arrowHeadRight, (GeometryPoint{23, 30}));
    // The boom keeps clear of the arrow.
    EXPECT_GT(g.boom.x, g.arrowHeadRight.x);
}

TEST(InstrumentGeometry, StandardAndShortBoomsShareOneScale)
{
    for (auto [w, h] : {std::pair{300, 200}, std::pair{600, 300}, std::pair{900, 500}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // Type 0 is the 3.6 m boom and type 1 the 2.0 m one. Both must get the same scale, so the
        // drawn widths keep the ratio 1.8; with a scale fitted to each boom they would look
        // equally long.
        const auto standard = instrumentGeometryLayout(w, h, 0, 0.0, 0.0);
        const auto shortBoom = instrumentGeometryLayout(w, h, 1, 0.0, 0.0);
        EXPECT_EQ(standard.pixelsPerMetre, shortBoom.pixelsPerMetre);
        EXPECT_NEAR(double(standard.boom.width) / shortBoom.boom.width, 3.6 / 2.0, 0.03);
        // Widths 0.18 and 0.16 at that scale: a long thin boom.
        EXPECT_NEAR(standard.boom.height, 0.18 * standard.pixelsPerMetre, 1.0);
        EXPECT_NEAR(shortBoom.boom.height, 0.16 * shortBoom.pixelsPerMetre, 1.0);
        EXPECT_NEAR(standard.boom.width, 3.6 * standard.pixelsPerMetre, 1.0);
        EXPECT_GT(standard.boom.width, standard.area.width / 2);
    }
}

TEST(InstrumentGeometry, AntennaLiesAtItsOffsetsToScale)
{
    struct Case {
        double x;
        double y;
    };
    // The last case puts the antenna at X -1.8, level with the left end of the 3.6 m boom.
    const Case cases[] = {{-0.3, 0.0}, {0.5, 0.0}, {0.0, 1.0}, {1.0, -1.5}, {-1.8, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const auto g = instrumentGeometryLayout(600, 400, 0, c.x, c.y);
        EXPECT_FALSE(g.antennaOffScale);
        // X to the right of travel, Y ahead of it (up the box).
        EXPECT_NEAR(g.antenna.x - g.centre.x, c.x * g.pixelsPerMetre, 1.0);
        EXPECT_NEAR(g.centre.y - g.antenna.y, c.y * g.pixelsPerMetre, 1.0);
        EXPECT_NEAR(g.boom.x + g.boom.width / 2.0, g.centre.x, 1.0);
    }
}

TEST(InstrumentGeometry, AntennaBehindOrBesideShiftsTheBoomTheOtherWay)
{
    const auto level = instrumentGeometryLayout(600, 400, 0, 0.0, 0.0);
    // The offsets reach beyond the boom itself: 1.5 m against a boom 0.18 m thick, and 3.0 m
    // against a half length of 1.8 m. The mark therefore has to appear clear of the boom.
    const auto behind = instrumentGeometryLayout(600, 400, 0, 0.0, -1.5);
    const auto ahead = instrumentGeometryLayout(600, 400, 0, 0.0, 1.5);
    const auto right = instrumentGeometryLayout(600, 400, 0, 3.0, 0.0);
    EXPECT_LT(behind.boom.y, level.boom.y);
    EXPECT_GT(behind.antenna.y, behind.boom.bottom());
    EXPECT_GT(ahead.boom.y, level.boom.y);
    EXPECT_LT(ahead.antenna.y, ahead.boom.y);
    // The "GPS" label keeps to the mark's far side from the boom.
    EXPECT_LT(ahead.antennaLabel.y, ahead.antenna.y);
    EXPECT_GT(behind.antennaLabel.y, behind.antenna.y);
    EXPECT_LT(right.boom.x, level.boom.x);
    EXPECT_GT(right.antenna.x, right.boom.right());
}

TEST(InstrumentGeometry, EverythingStaysInsideTheBox)
{
    // NaN, infinity and 1e300 need handling before the conversion to pixels, because a double
    // outside the integer range has no defined integer value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double offsets[][2] = {{0, 0},       {100, 0},        {-100, 0},   {0, 100},   {0, -100}, {100, 100},
                                 {-100, -100}, {1e300, -1e300}, {inf, -inf}, {nan, nan}, {-0.3, 0}, {2.5, -0.8}};
    const int sizes[][2] = {{300, 200}, {450, 250}, {900, 500}, {200, 600}, {120, 60}};
    for (const auto& size : sizes) {
        for (int type : {0, 1}) {
            for (const auto& o : offsets) {
                SCOPED_TRACE(testing::Message()
                             << size[0] << "x" << size[1] << " type " << type << " offsets " << o[0] << ", " << o[1]);
                const int w = size[0];
                const int h = size[1];
                const auto g = instrumentGeometryLayout(w, h, type, o[0], o[1]);
                EXPECT_TRUE(inside(g.boom, w, h));
                EXPECT_TRUE(inside(g.antenna, w, h));
                EXPECT_GE(g.antenna.x - g.antennaRadius, 0);
                EXPECT_LE(g.antenna.x + g.antennaRadius, w);
                EXPECT_GE(g.antenna.y - g.antennaRadius, 0);
                EXPECT_LE(g.antenna.y + g.antennaRadius, h);
                EXPECT_TRUE(inside(g.centre, w, h));
                for (GeometryPoint p : {g.arrowTail, g.arrowTip, g.arrowHeadLeft, g.arrowHeadRight})
                    EXPECT_TRUE(inside(p, w, h));
                if (w >= 300 && h >= 200) {
                    // At the sizes the picture is shown in, boom and antenna keep to
                    // the area beside the arrow, and the boom stays a visible bar.
                    EXPECT_TRUE(contains(g.area, g.boom));
                    EXPECT_TRUE(contains(g.area, g.antenna));
                    EXPECT_GE(g.boom.width, g.area.width / 8);
                    EXPECT_GE(g.boom.height, 3);
                    // The "GPS" line (14 pixels) fits beside the mark and never
                    // covers the boom the mark may sit on.
                    EXPECT_GE(g.antennaLabel.y, g.area.y);
                    EXPECT_LE(g.antennaLabel.y + 14, g.area.bottom());
                    EXPECT_TRUE(g.antennaLabel.y > g.antenna.y + g.antennaRadius ||
                                g.antennaLabel.y + 14 <= g.antenna.y - g.antennaRadius);
                    // The label's x is taken as the middle of the text, with 14 pixels to each
                    // side. For a boom starting at 50, a label at 30 ends at 44 and is clear, so
                    // its height does not matter; otherwise it must lie wholly above or below the
                    // boom.
                    const bool besideBoom = g.antennaLabel.x + 14 < g.boom.x || g.antennaLabel.x - 14 > g.boom.right();
                    if (!besideBoom) {
                        EXPECT_TRUE(g.antennaLabel.y >= g.boom.bottom() || g.antennaLabel.y + 14 <= g.boom.y);
                    }
                }
            }
        }
    }
}

TEST(InstrumentGeometry, DistantAntennaIsPulledInAndMarkedOffScale)
{
    // 2 m lies past the boom's end at 1.8 m but still fits, so it counts as on scale. 100 m lowers
    // the scale, but the boom has to stay visible, so the mark is pulled in and flagged.
    const auto near = instrumentGeometryLayout(600, 300, 0, 2.0, 0.0);
    EXPECT_FALSE(near.antennaOffScale);
    const auto far = instrumentGeometryLayout(600, 300, 0, 100.0, 0.0);
    EXPECT_TRUE(far.antennaOffScale);
    EXPECT_LT(far.pixelsPerMetre, near.pixelsPerMetre);
    EXPECT_GT(far.antenna.x, far.boom.right()); // still on its side
    const auto farBehind = instrumentGeometryLayout(600, 300, 0, 0.0, -100.0);
    EXPECT_TRUE(farBehind.antennaOffScale);
    EXPECT_GT(farBehind.antenna.y, farBehind.boom.bottom());
}
