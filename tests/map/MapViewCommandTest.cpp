// Map commands that change the scale: zoom, fit all, the map size dialog's
// change with its refusal, and the saved scale of review.
#include "MapViewFixture.h"

#include "logging/AlertRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace z31 {
namespace {

using testing::MapViewFixture;

// Covers the map commands in three layers: the pure functions zoomedInMapSize, zoomedOutMapSize
// and fitAllMapSize, then the MapView commands that write cfg.mapSize, then the effect on anchors,
// bounds and the tile range. The scale follows from the size as 400 / mapSize pixels per unit, so
// the size and pixelsPerUnit are checked together. For the dialog's change a test takes a snapshot
// with mapSizeBefore, edits cfg directly and calls applyMapSizeChange, which keeps the edit or
// puts the snapshot back. Review commands work on the review anchor, and the live view catches up
// later through recentrePending.
struct ZoomCase {
    const char* name;
    int from;
    int in;
    int out;
};

TEST(Zoom, FivePercentStepsOfAtLeastOneUnit)
{
    // The 5 % step is rounded to the nearest unit, not cut off: 2147483647 x 0.95 = 2040109464.65
    // gives 2040109465. Where rounding would leave the size unchanged, one unit is taken off or
    // added: 2 x 0.95 = 1.9 rounds back to 2, so zooming in gives 1.
    const ZoomCase cases[] = {
        {"1 stays 1 in; out 1.05 rounds back to 1, so 1 is added", 1, 1, 2},
        {"10 in gives 9", 10, 9, 11},
        {"2", 2, 1, 3},
        {"20: 19 and 21", 20, 19, 21},
        {"default 40", 40, 38, 42},
        {"100", 100, 95, 105},
        {"1000", 1000, 950, 1050},
        {"damaged 0 read as 1", 0, 1, 2},
        {"damaged negative read as 1", -7, 1, 2},
        {"largest int saturates out", INT_MAX, 2040109465, INT_MAX},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zoomedInMapSize(c.from), c.in);
        EXPECT_EQ(zoomedOutMapSize(c.from), c.out);
    }
}

TEST_F(MapViewFixture, ZoomChangesSizeAndScaleButNotTheReviewAnchor)
{
    view.placeFirstPosition(e(0), n(0));
    view.enterReview();
    // Held as a value, so the last check compares with the anchor from before the zooms even if
    // the view changes its own.
    const MapAnchor review = view.reviewAnchor();
    EXPECT_EQ(view.zoomIn(), 38);
    EXPECT_EQ(cfg.mapSize, 38);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 400.0 / 38);
    // 38 x 1.05 = 39.9 rounds to 40, so this step out undoes the step in; cutting off the fraction
    // would give 39.
    EXPECT_EQ(view.zoomOut(), 40);
    EXPECT_EQ(view.zoomOut(), 42);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 400.0 / 42);
    EXPECT_EQ(view.reviewAnchor(), review);
}

struct FitSizeCase {
    const char* name;
    double span;
    int cursorBandIndex;
    int mapSize;
};

TEST(FitAll, MapSizeFromTheSpanWithABandMargin)
{
    // The size is (span + 0.5) x (1 + margin) + 10, cut to a whole number. The 0.5 and the 10 keep
    // a zero span usable: 0.5 x 1.10 + 10 = 10.55 gives 10.
    const FitSizeCase cases[] = {
        {"single position: span 0", 0.0, 1, 10},
        {"single position, widest band", 0.0, 6, 10},
        {"100 units, narrowest band: 5 % margin", 100.0, 0, 115}, // 100.5 x 1.05 + 10 = 115.525
        {"100 units, default band: 10 %", 100.0, 1, 120},         // 100.5 x 1.10 + 10 = 120.55
        {"100 units, widest band: 35 %", 100.0, 6, 145},          // 100.5 x 1.35 + 10 = 145.675
        {"damaged band index clamped to 6", 100.0, 99, 145},
        {"damaged band index clamped to 0", 100.0, -3, 115},
        {"1 km", 1000.0, 1, 1110}, // 1000.5 x 1.10 + 10 = 1110.55
        {"beyond int", 1e12, 1, INT_MAX},
    };
    for (const FitSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitAllMapSize(c.span, c.cursorBandIndex), c.mapSize);
    }
}

TEST_F(MapViewFixture, FitAllCentresTheTrackInTheReviewView)
{
    view.placeFirstPosition(e(0), n(0));
    fix(10, 0);
    fix(100, 50);
    // Following a fix widens the track's extent, and fitAll without an argument works from that
    // extent, so this checks its input first.
    EXPECT_DOUBLE_EQ(track.extentMaxEasting, e(100));
    view.enterReview();
    // Taken after the fixes, because the one at 100 units (x = 1000) has already scrolled the live
    // view.
    const MapAnchor live = view.liveAnchor();
    const ViewBounds liveBounds = view.bounds();

    const FitAllResult r = view.fitAll();
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(r.mapSize, 120);
    EXPECT_EQ(cfg.mapSize, 120);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 400.0 / 120);
    // (0, 0) to (333, 167): margins trunc(67 / 2) = 33 and trunc(233 / 2) = 116.
    EXPECT_EQ(r.bounds, (ViewBounds{-33, 367, -116, 284}));
    // The x offset is 400 - 33 = 367. The y offset counts down from the tile's top edge: 400 - 167
    // - 116 = 117. The spare 233 pixels are odd, so this lies one pixel from what the top bound of
    // 284 would give.
    EXPECT_EQ(view.reviewAnchor(), (MapAnchor{1000, 1000, 367, 117}));
    // Review leaves the live view alone.
    EXPECT_EQ(view.liveAnchor(), live);
    EXPECT_EQ(view.bounds(), liveBounds);
}

TEST_F(MapViewFixture, FitAllOfASinglePositionAndOfADamagedExtent)
{
    view.placeFirstPosition(e(0), n(0));
    const FitAllResult one = view.fitAll();
    ASSERT_TRUE(one.applied);
    EXPECT_EQ(one.mapSize, 10);
    EXPECT_EQ(one.bounds, (ViewBounds{-200, 200, -200, 200}));
    EXPECT_EQ(view.reviewAnchor(), (MapAnchor{1000, 1000, 200, 200}));

    // An infinite span has no usable size, so the command reports applied as false and leaves the
    // size of the previous fit in place.
    const FitAllResult bad = view.fitAll(MapExtent{0.0, std::numeric_limits<double>::infinity(), 0.0, 1.0});
    EXPECT_FALSE(bad.applied);
    EXPECT_EQ(cfg.mapSize, 10);
}

// An extent handed in that does not hold the origin (a file's track far from
// the run's origin) still gives an anchor on the tile of the window's corner.
TEST_F(MapViewFixture, FitAllAwayFromTheOriginMovesTheAnchor)
{
    // The scale is again 400 / 120, so the west edge lies near pixel 3333 and the view's left edge
    // near 3300. Measured from column 1000 the offset would be about 3700, which is nine whole
    // tiles and about 100 pixels: column 1009.
    const FitAllResult r = view.fitAll(MapExtent{e(1000), e(1100), n(-600), n(-500)});
    ASSERT_TRUE(r.applied);
    const MapAnchor& a = view.reviewAnchor();
    EXPECT_GE(a.anchorOffsetX, 0);
    // Both ends are allowed: an offset equal to the tile width still belongs to this tile.
    EXPECT_LE(a.anchorOffsetX, view.tileWidth());
    EXPECT_GE(a.anchorOffsetY, 0);
    EXPECT_LE(a.anchorOffsetY, view.tileHeight());
    // Same corner as an anchor at (1000, 1000) with the unbounded offsets.
    EXPECT_EQ(tileLeft(a.anchorColumn, 400) + a.anchorOffsetX, tileLeft(1000, 400) + 400 + r.bounds.viewLeft);
    EXPECT_GT(a.anchorColumn, 1000);
    EXPECT_LT(a.anchorRow, 1000);
}

// Adds a placed origin, a wide track extent and a settings snapshot to the base fixture, so a test
// needs to change just cfg before it applies the change.
class MapSizeChangeTest : public MapViewFixture {
protected:
    void SetUp() override
    {
        // Must come first: it sets the track's origin, which e() and n() read, and resets the map.
        MapViewFixture::SetUp();
        view.placeFirstPosition(e(0), n(0));
        // A track reaching 1000 units west and 900 units north of the origin.
        track.extentMinEasting = e(-1000);
        track.extentMaxNorthing = n(900);
        before = view.mapSizeBefore();
    }
    // The settings at the default size of 40. applyMapSizeChange compares cfg with them to see
    // what changed, and a refusal restores from them.
    MapSizeBefore before;
};

TEST_F(MapSizeChangeTest, ASizeThatNeedsATileBelowSlot3IsRefused)
{
    // 400 px per unit: x = -400000 lies in column 0.
    cfg.mapSize = 1;
    // The grid interval and cursor band are changed as well, to show that a refusal rolls back the
    // whole dialog and not just the size.
    cfg.gridInterval = 7.0;
    cfg.cursorBandIndex = 5;
    const MapSizeChange r = view.applyMapSizeChange(before);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(alertClip(AlertEvent::MapSizeTrackDoesNotFit, cfg), SOUND_RING);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], (MapMessage{"WARNING",
                                         "Map Size too small\r\nPlease select Map Size option\r\n"
                                         "and increase the map size"}));
    EXPECT_FALSE(r.saveSettings);
    EXPECT_FALSE(r.clearMapEdgeState);
    EXPECT_FALSE(r.redrawLayers);
    // Everything the dialog changed is back.
    EXPECT_EQ(cfg.mapSize, 40);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 10.0);
    EXPECT_EQ(cfg.gridInterval, before.gridInterval);
    EXPECT_EQ(cfg.cursorBandIndex, 1);
    EXPECT_EQ(cfg.cursorBandPercent, 15);
    // The band's pixels are derived from its percentage, so they must be recomputed on rollback:
    // 15 % of 402 is 60.3, cut to 60.
    EXPECT_EQ(view.bandPixels(), 60);
}

struct SizeLimitCase {
    const char* name;
    int mapSize;
    bool refused;
};

// Column of x = -1000 units at 400 / mapSize px per unit, tiles of 400 px:
// 1000 + trunc(-1000 / mapSize). Row of y = 900 units: 1000 + trunc(900 / mapSize).
TEST_F(MapSizeChangeTest, TheSlotLimitsDecide)
{
    const SizeLimitCase cases[] = {
        {"2 units: column 500, row 1450", 2, false},
        {"1 unit: column 0", 1, true},
        {"default: column 975, row 1022", 40, false},
    };
    for (const SizeLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        cfg.mapSize = c.mapSize;
        const MapSizeChange r = view.applyMapSizeChange(before);
        EXPECT_EQ(r.refused, c.refused);
        // An accepted size stays in cfg, so the default is put back by hand and the scale
        // recomputed before the next case. The edge view below shares this cfg and its numbers
        // also need 40 units.
        cfg.mapSize = 40;
        view.rescale();
    }

    // At the limit: column 3 holds map x -399199 to -398800 at 10 px per unit.
    GpsTrack edge;
    edge.originEasting = track.originEasting;
    edge.originNorthing = track.originNorthing;
    edge.extentMinEasting = track.originEasting - 39919.92; // x = trunc(-399198.7): column 3
    edge.extentMaxEasting = track.originEasting;
    edge.extentMinNorthing = edge.extentMaxNorthing = track.originNorthing;
    MapView edgeView(cfg, edge);
    edgeView.setWindowSize(402, 402);
    edgeView.resetMap();
    // The size is the same before and after, so the slot limit is checked even when nothing was
    // changed.
    EXPECT_FALSE(edgeView.applyMapSizeChange(edgeView.mapSizeBefore()).refused);
    // The view sees this edit because it works on the caller's track object, which therefore has
    // to outlive it.
    edge.extentMinEasting = track.originEasting - 39920.5; // x = -399204: column 2
    EXPECT_TRUE(edgeView.applyMapSizeChange(edgeView.mapSizeBefore()).refused);
}

// The new tiles are joined to the range from the first placement: columns 1000 to 1001 and rows
// 999 to 1000 grow to 988 to 1001 and 999 to 1011.
TEST_F(MapSizeChangeTest, AnAcceptedSizeWidensTheRangeAndAsksForARecentre)
{
    cfg.mapSize = 80; // 5 px per unit: (-5000, 4500)
    const MapSizeChange r = view.applyMapSizeChange(before);
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.clearMapEdgeState);
    EXPECT_TRUE(r.saveSettings);
    EXPECT_TRUE(r.mapSizeChanged);
    EXPECT_TRUE(r.redrawLayers);
    EXPECT_EQ(r.redrawMode, RedrawMode::ScaleChanged);
    EXPECT_EQ(view.recentrePending, 1);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 5.0);
    // Low corner (-5000, 0): column 988, row 1000; high corner (0, 4500): row 1011.
    EXPECT_EQ(view.tileRange(), (TileRange{988, 1001, 999, 1011}));
}

TEST_F(MapSizeChangeTest, OnlyTheGridIntervalChangedRedrawsTheGrid)
{
    cfg.gridInterval = 5.0;
    const MapSizeChange r = view.applyMapSizeChange(before);
    EXPECT_FALSE(r.mapSizeChanged);
    EXPECT_TRUE(r.gridIntervalChanged);
    EXPECT_TRUE(r.redrawLayers);
    EXPECT_EQ(r.redrawMode, RedrawMode::GridChanged);
    // The scale is unchanged, so the fix still matches its pixel and the live view needs no new
    // anchor.
    EXPECT_EQ(view.recentrePending, 0);
}

TEST_F(MapSizeChangeTest, AGridIntervalBelowHalfAUnitIsRaised)
{
    // NaN is listed because it compares false with any number, so a plain test for less than 0.5
    // would let it through.
    for (const double interval : {0.2, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(interval);
        cfg.gridInterval = interval;
        const MapSizeChange r = view.applyMapSizeChange(before);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(cfg.gridInterval, 0.5);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], (MapMessage{"INFORMATION",
                                             "Grid Interval must be >= 0.5 of map unit. "
                                             "Program assumed minimum value."}));
        // The raised value of 0.5 still differs from the snapshot's interval, so the grid has to
        // be redrawn.
        EXPECT_EQ(r.redrawMode, RedrawMode::GridChanged);
    }
    // Exactly 0.5 is accepted without a message.
    cfg.gridInterval = 0.5;
    EXPECT_TRUE(view.applyMapSizeChange(before).messages.empty());
}

TEST_F(MapViewFixture, ExitReviewRestoresTheSavedScaleAndAsksForARecentre)
{
    view.placeFirstPosition(e(0), n(0));
    view.enterReview();
    EXPECT_EQ(view.savedMapSize, 40);
    view.zoomIn();
    view.zoomIn();
    view.fitAll();
    // Fitting the single position gives size 10, so the restore below has a real difference to
    // undo.
    EXPECT_NE(cfg.mapSize, 40);
    view.exitReview();
    EXPECT_EQ(cfg.mapSize, 40);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 10.0);
    EXPECT_EQ(view.recentrePending, 1);
}

TEST_F(MapViewFixture, AComposedViewWidensTheRangeByItsTilesOnTheStoreOnly)
{
    view.placeFirstPosition(e(0), n(0));
    const TileRange first = view.tileRange();
    struct Case {
        const char* name;
        MapAnchor review;
        TileRange after;
    };
    // The cases run in order on one view and the range is not reset between them: the third keeps
    // the maximum of 1004 that the second produced. Reordering them would break the expected
    // values.
    const Case cases[] = {
        {"inside the range: unchanged", {1000, 1000, 10, 10}, first},
        {"north-east of it: widened to the four tiles", {1003, 1004, 10, 10}, TileRange{1000, 1004, 999, 1004}},
        {"at the store's first column: the slot left of it is not counted",
         {-1, 1000, 10, 10},
         TileRange{0, 1004, 999, 1004}},
    };
    for (const Case& c : cases) {
        view.setReviewAnchor(c.review);
        const std::array<ViewTile, 4> tiles = view.composeTiles(MapViewKind::Review);
        // Composing returns the same tiles as the plain query; what it adds is the widening of the
        // range.
        EXPECT_EQ(tiles, view.viewTiles(MapViewKind::Review)) << c.name;
        EXPECT_EQ(view.tileRange(), c.after) << c.name;
    }
}

TEST_F(MapViewFixture, ANewRunStartsFromTheCurrentAnchorSlot)
{
    view.placeFirstPosition(e(0), n(0));
    // The cursor is held at window x 339 once the band is reached, so at x = 600 the view's left
    // edge is 261. That is 660 pixels past the left edge of tile 1000, which puts the anchor in
    // column 1001.
    for (int u = 1; u <= 60; ++u)
        fix(u, 0);
    const MapAnchor a = view.liveAnchor();
    ASSERT_NE(a.anchorColumn, 1000);
    // A pending recentre and an unsaved size are planted here, so the reset has to clear the one
    // and save the other.
    view.recentrePending = 1;
    cfg.mapSize = 55;
    view.resetMap();
    // The range shrinks to the single anchor tile, dropping the columns the walk had added.
    EXPECT_EQ(view.tileRange(), (TileRange{a.anchorColumn, a.anchorColumn, a.anchorRow, a.anchorRow}));
    EXPECT_EQ(view.mapStarted, 0);
    EXPECT_EQ(view.recentrePending, 0);
    EXPECT_EQ(view.savedMapSize, 55);
    EXPECT_DOUBLE_EQ(view.savedPixelsPerUnit, 400.0 / 55);
}

} // namespace
} // namespace z31
