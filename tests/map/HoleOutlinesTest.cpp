// The coverage holes' rectangles in the window follow the transform of the
// view shown: the live view (north up, 10 pixels a map unit in this
// fixture), and in review the review anchor at the scale of its zoom or Fit
// All; off-window holes left out.
#include "MapViewFixture.h"

#include "datafile/MapExtent.h"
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

// Review starts on the live view, then pans and zooms on its own; the holes
// go with it, and back in live they lie where the live view shows them.
TEST_F(HoleOutlines, InReviewTheyFollowPansZoomsAndFitAll)
{
    view.placeFirstPosition(e(0), n(0));
    const std::vector<CoverageHole> holes = {holeBetween(e(2), n(0), e(3), n(3))};
    const std::vector<LayoutRect> live = holeWindowRects(holes, view);
    ASSERT_EQ(live.size(), 1u);

    view.enterReview();
    EXPECT_EQ(holeWindowRects(holes, view, MapViewKind::Review), live) << "review starts as the live view";

    const ScrollResult east = view.scroll(ScrollDirection::East, true);
    ASSERT_TRUE(east.moved);
    const std::vector<LayoutRect> panned = holeWindowRects(holes, view, MapViewKind::Review);
    ASSERT_EQ(panned.size(), 1u);
    EXPECT_EQ(panned[0].x, live[0].x - east.step) << "the view went east: the hole moves left";
    EXPECT_EQ(panned[0].y, live[0].y);
    EXPECT_EQ(holeWindowRects(holes, view), live) << "the live view has not moved";

    // Fit All on a 20 x 20 box around the hole: it lies at the window's middle.
    const FitAllResult fit = view.fitAll(MapExtent{e(-8), e(12), n(-8.5), n(11.5)});
    ASSERT_TRUE(fit.applied);
    const std::vector<CoverageHole> middle = {holeBetween(e(1), n(0.5), e(3), n(2.5))};
    const std::vector<LayoutRect> fitted = holeWindowRects(middle, view, MapViewKind::Review);
    ASSERT_EQ(fitted.size(), 1u);
    const double ppu = view.pixelsPerUnit();
    EXPECT_NEAR(fitted[0].width, 2 * ppu, 2);
    EXPECT_NEAR(fitted[0].x + fitted[0].width / 2.0, view.windowWidth() / 2.0, 3);
    EXPECT_NEAR(fitted[0].y + fitted[0].height / 2.0, view.windowHeight() / 2.0, 3);

    const int before = fitted[0].width;
    view.zoomIn();
    const std::vector<LayoutRect> zoomed = holeWindowRects(middle, view, MapViewKind::Review);
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_GT(zoomed[0].width, before) << "zoomed in: the hole is drawn larger";

    view.exitReview();
    EXPECT_EQ(holeWindowRects(holes, view), live) << "back at the live scale and place";
}

} // namespace
} // namespace z31::testing
