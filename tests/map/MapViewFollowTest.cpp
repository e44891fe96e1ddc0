// The live view: first placement, following the fix with the cursor band,
// re-anchoring around the cursor, and the scroll commands with their refusals.
#include "MapViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace z31 {
namespace {

using testing::MapViewFixture;

bool isViewTile(const MapView& view, TileIndex t)
{
    const auto tiles = view.viewTiles(MapViewKind::Live);
    return std::any_of(tiles.begin(), tiles.end(), [&](const ViewTile& v) { return v.tile == t; });
}

TEST_F(MapViewFixture, ResetKeepsTheAnchorSlotAndSavesTheScale)
{
    EXPECT_EQ(view.mapStarted, 0);
    EXPECT_EQ(view.tileRange(), (TileRange{1000, 1000, 1000, 1000}));
    EXPECT_EQ(view.bounds(), (ViewBounds{0, 401, 0, 401}));
    EXPECT_EQ(view.savedMapSize, 40);
    EXPECT_DOUBLE_EQ(view.savedPixelsPerUnit, 10.0);
}

TEST_F(MapViewFixture, FirstFixCentresTheOriginAndCreatesFourTiles)
{
    const FirstPlacement p = view.placeFirstPosition(e(0), n(0));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(view.bounds(), (ViewBounds{-199, 200, -199, 200}));
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1000, 1000, 200, 200}));
    EXPECT_EQ(view.cursorX, 199);
    EXPECT_EQ(view.cursorY, 199);
    EXPECT_EQ(view.lastX, 0);
    EXPECT_EQ(view.lastY, 0);
    EXPECT_EQ(view.mapStarted, 1);
    const std::array<TileIndex, 4> tiles{{{1000, 1000}, {1000, 999}, {1001, 1000}, {1001, 999}}};
    EXPECT_EQ(p.tiles, tiles);
    EXPECT_EQ(view.tileRange(), (TileRange{1000, 1001, 999, 1000}));
    expectLiveViewConsistent();
}

// An appended file keeps its own origin, so the first fix of the run need not
// be at map pixel (0, 0); the origin stays in the middle of the window.
TEST_F(MapViewFixture, FirstFixAwayFromTheOriginWidensTheExtent)
{
    const FirstPlacement p = view.placeFirstPosition(e(3), n(-2));
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, -19); // trunc(-19.5), toward zero
    EXPECT_EQ(view.cursorX, 229);
    EXPECT_EQ(view.cursorY, 218);
    EXPECT_DOUBLE_EQ(track.extentMaxEasting, e(3));
    EXPECT_DOUBLE_EQ(track.extentMinNorthing, n(-2));
    EXPECT_DOUBLE_EQ(track.extentMinEasting, e(0));
}

TEST_F(MapViewFixture, ATrackInsideTheBandsNeverMovesTheView)
{
    view.placeFirstPosition(e(0), n(0));
    const MapAnchor anchor = view.liveAnchor();
    const ViewBounds bounds = view.bounds();
    // A 26 x 26 unit square around the origin: 130 px each way, band at 140.
    const double corners[][2] = {{13, 0}, {13, 13}, {-13, 13}, {-13, -13}, {13, -13}, {0, 0}};
    for (const auto& c : corners) {
        for (int i = 0; i < 4; ++i) {
            const FollowResult r = fix(c[0] * (i + 1) / 4.0, c[1] * (i + 1) / 4.0);
            EXPECT_FALSE(r.scrolled);
            EXPECT_EQ(view.cursorX, r.x + 199);
            EXPECT_EQ(view.cursorY, 199 - r.y);
        }
    }
    EXPECT_EQ(view.liveAnchor(), anchor);
    EXPECT_EQ(view.bounds(), bounds);
    EXPECT_DOUBLE_EQ(track.extentMinEasting, e(-13));
    EXPECT_DOUBLE_EQ(track.extentMaxNorthing, n(13));
}

TEST_F(MapViewFixture, EnteringTheEastBandScrollsAndTheCursorStaysWhereItEntered)
{
    view.placeFirstPosition(e(0), n(0));
    for (int u = 1; u <= 14; ++u) // x up to 140 = viewRight - band: not yet
        EXPECT_FALSE(fix(u, 0).scrolled) << u;
    EXPECT_EQ(view.cursorX, 339);

    const FollowResult r = fix(15, 0); // x 150
    EXPECT_TRUE(r.scrolled);
    EXPECT_FALSE(r.anchorChanged);
    EXPECT_EQ(view.cursorX, 339);
    EXPECT_EQ(view.bounds(), (ViewBounds{-189, 210, -199, 200}));
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1000, 1000, 210, 200}));
    expectLiveViewConsistent();

    for (int u = 16; u <= 34; ++u) { // the offset reaches 400, still inside tile 1000
        EXPECT_FALSE(fix(u, 0).anchorChanged) << u;
        EXPECT_EQ(view.cursorX, 339);
    }
    EXPECT_EQ(view.liveAnchor().anchorOffsetX, 400);

    const FollowResult next = fix(35, 0); // offset 410: the view's left edge is in tile 1001
    EXPECT_TRUE(next.anchorChanged);
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1001, 1000, 10, 200}));
    const std::array<TileIndex, 4> ensure{{{1001, 1000}, {1002, 1000}, {1001, 999}, {1002, 999}}};
    EXPECT_EQ(next.ensureTiles, ensure);
    EXPECT_EQ(view.tileRange(), (TileRange{1000, 1002, 999, 1000}));
    expectLiveViewConsistent();
}

TEST_F(MapViewFixture, EastBandWhileMovingNorthEastMovesTheViewInBothAxes)
{
    view.placeFirstPosition(e(0), n(0));
    for (int i = 1; i <= 14; ++i)
        ASSERT_FALSE(fix(i, i * 0.5).scrolled);
    const int cursorY = view.cursorY;
    const FollowResult r = fix(15, 7.5); // (150, 75): only the east band is reached
    EXPECT_TRUE(r.scrolled);
    EXPECT_EQ(view.bounds(), (ViewBounds{-189, 210, -194, 205}));
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1000, 1000, 210, 195}));
    EXPECT_EQ(view.cursorX, 339);
    EXPECT_EQ(view.cursorY, cursorY);
    expectLiveViewConsistent();
}

TEST_F(MapViewFixture, WestAndSouthBandsScrollWhenMovingThatWay)
{
    view.placeFirstPosition(e(0), n(0));
    // Pixels west and south round toward zero: -14 units is trunc(-139.5) = -139,
    // not yet below viewLeft + band = -139.
    for (int u = 1; u <= 14; ++u)
        ASSERT_FALSE(fix(-u, -u).scrolled) << u;
    const FollowResult r = fix(-15, -15); // -149
    EXPECT_TRUE(r.scrolled);
    EXPECT_EQ(view.bounds(), (ViewBounds{-209, 190, -209, 190}));
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1000, 1000, 190, 210}));
    expectLiveViewConsistent();
}

// After a change of scale the next fix re-anchors the live view so that the
// fix is drawn where the cursor was.
TEST_F(MapViewFixture, RecentreKeepsTheFixAtTheCursor)
{
    view.placeFirstPosition(e(0), n(0));
    for (int u = 1; u <= 20; ++u)
        fix(u, u * 0.3);
    const double targets[][2] = {{20.5, 6.2}, {-17.3, 44.0}, {63.1, -80.7}, {0.0, 0.0}, {-250.0, -250.0}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t[0]);
        cfg.mapSize = 23;
        view.rescale();
        view.recentrePending = 1;
        const int cx = view.cursorX, cy = view.cursorY;
        const FollowResult r = fix(t[0], t[1]);
        EXPECT_TRUE(r.recentred);
        EXPECT_EQ(view.recentrePending, 0);
        EXPECT_EQ(view.cursorX, cx);
        EXPECT_EQ(view.cursorY, cy);
        EXPECT_EQ(view.liveWindowPosition(r.x, r.y), (MapPoint{cx, cy}));
        EXPECT_TRUE(isViewTile(view, r.tile.tile()));
        expectLiveViewConsistent();
    }
}

// A receiver that jumps several tiles in one fix: the anchor follows by as
// many tiles as the view moved, so the picture stays consistent.
TEST_F(MapViewFixture, AJumpOfSeveralTilesKeepsTheViewConsistent)
{
    view.placeFirstPosition(e(0), n(0));
    for (int u = 1; u <= 15; ++u)
        fix(u, 0);
    const double jumps[][2] = {{215, 3}, {215, 190}, {-400, -333}, {-400.5, 12}};
    for (const auto& j : jumps) {
        SCOPED_TRACE(j[0]);
        const FollowResult r = fix(j[0], j[1]);
        EXPECT_TRUE(r.scrolled);
        EXPECT_TRUE(r.anchorChanged);
        EXPECT_TRUE(isViewTile(view, r.tile.tile()));
        for (const TileIndex t : r.ensureTiles)
            EXPECT_TRUE(view.tileRange().contains(t.column, t.row));
        expectLiveViewConsistent();
    }
}

TEST_F(MapViewFixture, RandomWalkKeepsAnchorBoundsAndCursorInStep)
{
    view.placeFirstPosition(e(0), n(0));
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> step(-2.9, 2.9); // under the 60 px band
    double east = 0.0, north = 0.0;
    for (int i = 0; i < 3000; ++i) {
        east += step(rng) + 0.4; // drift so the walk crosses many tiles
        north += step(rng) - 0.2;
        const FollowResult r = fix(east, north);
        ASSERT_GE(view.cursorX, 0) << i;
        ASSERT_LE(view.cursorX, view.tileWidth()) << i;
        ASSERT_GE(view.cursorY, 0) << i;
        ASSERT_LE(view.cursorY, view.tileHeight()) << i;
        ASSERT_TRUE(isViewTile(view, r.tile.tile())) << i;
        if (r.anchorChanged) {
            const auto tiles = view.viewTiles(MapViewKind::Live);
            for (std::size_t k = 0; k < 4; ++k)
                ASSERT_EQ(r.ensureTiles[k], tiles[k].tile) << i;
        }
        for (const ViewTile& t : view.viewTiles(MapViewKind::Live))
            ASSERT_TRUE(view.tileRange().contains(t.tile.column, t.tile.row)) << i;
        expectLiveViewConsistent();
        if (HasFailure())
            FAIL() << "at fix " << i;
    }
    EXPECT_GT(view.tileRange().tileMaxColumn, 1003); // it did travel
}

TEST_F(MapViewFixture, ScrollStepFollowsTheCursorBand)
{
    EXPECT_EQ(view.scrollStep(), 5); // trunc(1.05 * 60 * 0.1 - 0.5)
    cfg.cursorBandIndex = 6;         // 40 % of 402 = 160 px
    view.updateBandPixels();
    EXPECT_EQ(view.bandPixels(), 160);
    EXPECT_EQ(view.scrollStep(), 16); // trunc(16.3)
    view.setWindowSize(20, 20);       // band 8 px: trunc(0.34) = 0, nothing moves
    EXPECT_EQ(view.scrollStep(), 0);
    EXPECT_FALSE(view.scrollWest(false).moved);
}

struct ScrollCase {
    const char* name;
    ScrollDirection direction;
    MapAnchor lastInside; // after 40 steps of 5 px from the centre
};

// The first four tiles only: the view may move inside them, but a step that
// needs a fifth tile is refused and changes nothing.
TEST_F(MapViewFixture, ScrollInsideTheTileRangeAndRefusalAtItsEdge)
{
    const ScrollCase cases[] = {
        {"west", ScrollDirection::West, {1000, 1000, 0, 200}},
        {"east", ScrollDirection::East, {1000, 1000, 400, 200}},
        {"north", ScrollDirection::North, {1000, 1000, 200, 0}},
        {"south", ScrollDirection::South, {1000, 1000, 200, 400}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.placeFirstPosition(e(0), n(0));
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(view.scroll(c.direction, false).moved);
        EXPECT_EQ(view.liveAnchor(), c.lastInside);
        expectLiveViewConsistent();
        const ViewBounds bounds = view.bounds();
        const int lastX = view.lastX, lastY = view.lastY;
        EXPECT_FALSE(view.scroll(c.direction, false).moved);
        EXPECT_EQ(view.liveAnchor(), c.lastInside);
        EXPECT_EQ(view.bounds(), bounds);
        EXPECT_EQ(view.lastX, lastX);
        EXPECT_EQ(view.lastY, lastY);
    }
}

TEST_F(MapViewFixture, ScrollAcrossATileMovesByExactlyTheStep)
{
    view.placeFirstPosition(e(0), n(0));
    view.setTileRange(TileRange{990, 1010, 990, 1010});
    for (int i = 0; i < 41; ++i)
        view.scrollWest(false);
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{999, 1000, 395, 200}));
    EXPECT_EQ(view.bounds().viewLeft, -199 - 205);
    EXPECT_EQ(view.lastX, -205);
    expectLiveViewConsistent();

    for (int i = 0; i < 41; ++i)
        view.scrollNorth(false);
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{999, 1001, 395, 395}));
    EXPECT_EQ(view.bounds().viewTop, 200 + 205);
    EXPECT_EQ(view.lastY, 205);
    expectLiveViewConsistent();

    for (int i = 0; i < 82; ++i)
        view.scrollEast(false);
    for (int i = 0; i < 82; ++i)
        view.scrollSouth(false);
    // 410 px east and south of (999, 1001, 395, 395): the corner is at map (6, -5).
    EXPECT_EQ(view.liveAnchor(), (MapAnchor{1001, 999, 5, 5}));
    expectLiveViewConsistent();
}

TEST_F(MapViewFixture, ReviewScrollMovesOnlyTheReviewView)
{
    view.placeFirstPosition(e(0), n(0));
    view.setTileRange(TileRange{990, 1010, 990, 1010});
    view.enterReview();
    const MapAnchor live = view.liveAnchor();
    const ViewBounds bounds = view.bounds();
    EXPECT_EQ(view.reviewAnchor(), live);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(view.scrollEast(true).step, 5);
    EXPECT_EQ(view.reviewAnchor(), (MapAnchor{1001, 1000, 50, 200}));
    EXPECT_EQ(view.liveAnchor(), live);
    EXPECT_EQ(view.bounds(), bounds);
    EXPECT_EQ(view.lastX, 0);
}

} // namespace
} // namespace z31
