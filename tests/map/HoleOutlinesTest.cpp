// The coverage holes' rectangles in the live window follow the live view's
// transform: north up, 10 pixels a map unit in this fixture, off-window
// holes left out.
#include "MapViewFixture.h"

#include "map/HoleOutlines.h"

namespace z31::testing {
namespace {

using HoleOutlines = MapViewFixture;

CoverageHole holeBetween(double e0, double n0, double e1, double n1)
{
    CoverageHole h;
    h.boxMin = {e0, n0};
    h.boxMax = {e1, n1};
    return h;
}

TEST_F(HoleOutlines, RectanglesWhereTheLiveViewShowsTheHoles)
{
    view.placeFirstPosition(e(0), n(0));
    const MapPoint at = view.toMapPixel(e(0), n(0));
    const MapPoint origin = view.liveWindowPosition(at.x, at.y);

    // 2 m east of the position, 1 m wide and 3 m long (to the north).
    const std::vector<CoverageHole> holes = {holeBetween(e(2), n(0), e(3), n(3)),
                                             holeBetween(e(5000), n(5000), e(5001), n(5001))};
    const std::vector<LayoutRect> rects = holeWindowRects(holes, view);
    ASSERT_EQ(rects.size(), 1u) << "the hole 5 km away is not in the window";
    const LayoutRect& r = rects[0];
    EXPECT_NEAR(r.x, origin.x + 20, 1);
    EXPECT_NEAR(r.width, 11, 1);
    EXPECT_NEAR(r.y + r.height - 1, origin.y, 1) << "the hole's south edge is level with the position";
    EXPECT_NEAR(r.height, 31, 1);

    // A hole narrower than a pixel still shows.
    const std::vector<LayoutRect> thin = holeWindowRects({holeBetween(e(1), n(1), e(1.01), n(1.01))}, view);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_GE(thin[0].width, 3);
    EXPECT_GE(thin[0].height, 3);
}

} // namespace
} // namespace z31::testing
