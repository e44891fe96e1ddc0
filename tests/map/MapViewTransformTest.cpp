// Map pixels and tiles: the worked examples of the map's transforms, the
// slot boundaries on both sides of the origin, and absurd inputs.
#include "MapViewFixture.h"

#include "map/TileMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace z31 {
namespace {

using testing::MapViewFixture;

struct PixelCase {
    const char* name;
    double offset; // map units from the origin
    double pixelsPerUnit;
    int pixel;
};

// The rule checked is trunc(distance * scale + 0.5), not floor. Both sides of zero are in the
// table because they differ: +2.3 px gives trunc(2.8) = 2, but -2.3 px gives trunc(-1.8) = -1.
// Pixel 0 therefore takes in distances from above -1.5 to below 0.5 px, twice the width of its
// neighbours.
TEST(MapPixel, RoundsHalfUpAndCutsTowardZero)
{
    const PixelCase cases[] = {
        {"origin", 0.0, 10.0, 0},
        {"2.3 px west: trunc(-1.8) is -1, not -2", -0.23, 10.0, -1},
        {"2.3 px east", 0.23, 10.0, 2},
        {"2.5 px east rounds up", 0.25, 10.0, 3},
        {"0.6 px west stays 0", -0.06, 10.0, 0},
        {"3.5 px west: trunc(-3.0)", -0.35, 10.0, -3},
        {"3.6 px west: trunc(-3.1)", -0.36, 10.0, -3},
        {"4.6 px west: trunc(-4.1)", -0.46, 10.0, -4},
        {"fractional scale", 1000.0, 0.3, 300},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapPixel(1000.0 + c.offset, 1000.0, c.pixelsPerUnit), c.pixel);
        ASSERT_TRUE(mapPixelExact(1000.0 + c.offset, 1000.0, c.pixelsPerUnit).has_value());
        EXPECT_EQ(*mapPixelExact(1000.0 + c.offset, 1000.0, c.pixelsPerUnit), c.pixel);
    }
}

// Outside the range the two functions part: mapPixel clamps to plus or minus MAP_PIXEL_LIMIT and
// turns NaN into 0, while mapPixelExact gives no value, so its caller can tell a real pixel at the
// limit from a clamped one.
TEST(MapPixel, FarOrNonFiniteCoordinatesNeverOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(mapPixel(1e300, 0.0, 10.0), MAP_PIXEL_LIMIT);
    EXPECT_EQ(mapPixel(-1e300, 0.0, 10.0), -MAP_PIXEL_LIMIT);
    EXPECT_EQ(mapPixel(inf, 0.0, 10.0), MAP_PIXEL_LIMIT);
    EXPECT_EQ(mapPixel(NAN, 0.0, 10.0), 0);
    EXPECT_EQ(mapPixel(5.0, 0.0, NAN), 0);
    EXPECT_FALSE(mapPixelExact(1e300, 0.0, 10.0).has_value());
    EXPECT_FALSE(mapPixelExact(NAN, 0.0, 10.0).has_value());
    EXPECT_FALSE(mapPixelExact(MAP_PIXEL_LIMIT + 1.0, 0.0, 1.0).has_value());
    EXPECT_EQ(mapPixelExact(MAP_PIXEL_LIMIT, 0.0, 1.0), MAP_PIXEL_LIMIT);
}

// x and y are map pixels with y growing north; expected holds column, row and the pixel within the
// tile, whose ty counts down from the tile's top row.
struct TileCase {
    const char* name;
    int x, y;
    TilePixel expected;
};

// Tiles of 400 x 300 pixels.
TEST(PixelToTile, SlotBoundariesOnBothSidesOfTheOrigin)
{
    const int w = 400, h = 300;
    // The two axes cut differently. Column 1000 holds x from -(w - 1) to 0, so a column ends on a
    // multiple of w; row 1000 holds y from 0 to h - 1, so a row begins on a multiple of h. In the
    // far south-west case x = -1205 lies in column 997 (-1599 to -1200), giving tx = 394 = w - 6,
    // and y = -607 lies in row 997 (-900 to -601), giving ty = 6.
    const TileCase cases[] = {
        {"x 0 is the last column of tile 1000", 0, 0, {1000, 1000, w - 1, h - 1}},
        {"x 1 is the first column of tile 1001", 1, 0, {1001, 1000, 0, h - 1}},
        {"y -1 is the top row of tile 999", 0, -1, {1000, 999, w - 1, 0}},
        {"x -(w - 1) is the first column of tile 1000", -(w - 1), 0, {1000, 1000, 0, h - 1}},
        {"x -w is the last column of tile 999", -w, 0, {999, 1000, w - 1, h - 1}},
        {"x w is the last column of tile 1001", w, 0, {1001, 1000, w - 1, h - 1}},
        {"x w + 1 starts tile 1002", w + 1, 0, {1002, 1000, 0, h - 1}},
        {"y h - 1 is the top row of tile 1000", 0, h - 1, {1000, 1000, w - 1, 0}},
        {"y h is the bottom row of tile 1001", 0, h, {1000, 1001, w - 1, h - 1}},
        {"y -h is the bottom row of tile 999", 0, -h, {1000, 999, w - 1, h - 1}},
        {"y -h - 1 is the top row of tile 998", 0, -h - 1, {1000, 998, w - 1, 0}},
        {"far south-west", -3 * w - 5, -2 * h - 7, {997, 997, w - 6, 6}},
        {"far north-east", 5 * w + 3, 4 * h + 2, {1006, 1004, 2, h - 3}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixelToTile(c.x, c.y, w, h), c.expected);
    }
}

// pixelInTile with the pixel's own tile agrees with pixelToTile, and relative
// to a neighbour it is shifted by exactly one tile: what the line splitting
// and the background points rely on.
TEST(PixelToTile, PixelInTileAgreesAndShiftsByOneTileForNeighbours)
{
    const int w = 7, h = 5;
    for (int x = -30; x <= 30; ++x) {
        for (int y = -20; y <= 20; ++y) {
            const TilePixel p = pixelToTile(x, y, w, h);
            ASSERT_GE(p.tx, 0);
            ASSERT_LT(p.tx, w);
            ASSERT_GE(p.ty, 0);
            ASSERT_LT(p.ty, h);
            ASSERT_EQ(pixelInTile(x, y, p.column, p.row, w, h), p);
            const TilePixel east = pixelInTile(x, y, p.column + 1, p.row, w, h);
            const TilePixel north = pixelInTile(x, y, p.column, p.row + 1, w, h);
            // The eastern tile starts w pixels further right, so tx drops by w and becomes
            // negative; the northern tile's top lies h higher, so ty grows past h - 1. pixelInTile
            // must return such values unclamped.
            ASSERT_EQ(east.tx, p.tx - w);
            ASSERT_EQ(north.ty, p.ty + h);
            // The tile's edges in map pixels put the pixel at (x - left, top - y).
            ASSERT_EQ(x - tileLeft(p.column, w), p.tx);
            ASSERT_EQ(tileBottom(p.row, h) + h - 1 - y, p.ty);
        }
    }
}

TEST(PixelToTile, ExtremePixelsStayInsideInt)
{
    // Tiles of one pixel give the indices furthest from the centre, so TILE_CENTRE plus or minus
    // the pixel limit has to fit an int. The result is a correct index but not a valid slot.
    const TilePixel a = pixelToTile(MAP_PIXEL_LIMIT, -MAP_PIXEL_LIMIT, 1, 1);
    EXPECT_EQ(a.column, TILE_CENTRE + MAP_PIXEL_LIMIT);
    EXPECT_EQ(a.row, TILE_CENTRE - MAP_PIXEL_LIMIT);
    EXPECT_EQ(a.tx, 0);
    EXPECT_EQ(a.ty, 0);
    EXPECT_FALSE(tileSlotValid(a.column, a.row));
}

TEST(TileIndices, CompareSlotsAndLimits)
{
    EXPECT_EQ(compareTileIndex(999, 1000), -1);
    EXPECT_EQ(compareTileIndex(1000, 1000), 0);
    EXPECT_EQ(compareTileIndex(1001, 1000), 1);
    EXPECT_TRUE(tileSlotValid(0, 1999));
    EXPECT_FALSE(tileSlotValid(-1, 5));
    EXPECT_FALSE(tileSlotValid(5, 2000));
    // The limits are narrower than the store: slots run from 0 to 1999, but the limits accept 3 to
    // 1996, three slots in from either end.
    EXPECT_FALSE(withinTileLimits(2));
    EXPECT_TRUE(withinTileLimits(3));
    EXPECT_TRUE(withinTileLimits(1996));
    EXPECT_FALSE(withinTileLimits(1997));

    TileRange r{1000, 1001, 999, 1000};
    EXPECT_TRUE(r.withinLimits());
    r.widen(3, 1996);
    EXPECT_TRUE(r.withinLimits());
    EXPECT_EQ(r, (TileRange{3, 1001, 999, 1996}));
    for (const TileIndex beyond :
         {TileIndex{2, 1000}, TileIndex{1997, 1000}, TileIndex{1000, 2}, TileIndex{1000, 1997}}) {
        TileRange t{1000, 1001, 999, 1000};
        t.widen(beyond.column, beyond.row);
        EXPECT_FALSE(t.withinLimits()) << beyond.column << "," << beyond.row;
    }
    EXPECT_EQ((TileRange{-5, 2500, 10, 20}).clampedToStore(), (TileRange{0, 1999, 10, 20}));
}

TEST_F(MapViewFixture, ScaleAndBarEndsUseTheTrackOrigin)
{
    EXPECT_EQ(view.tileWidth(), 400);
    EXPECT_EQ(view.tileHeight(), 400);
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 10.0);
    EXPECT_EQ(view.bandPixels(), 60);

    EXPECT_EQ(view.toMapPixel(e(-0.23), n(0.23)), (MapPoint{-1, 2}));
    // Each coordinate is rounded as in mapPixel, so bar ends are not mirror images: -0.5 units is
    // trunc(-5 + 0.5) = -4, but +0.5 units is trunc(5 + 0.5) = 5.
    EXPECT_EQ(view.barToMapPixels(e(-0.5), n(1.04), e(0.5), n(-1.04)), (std::array<int, 4>{-4, 10, 5, -9}));

    const MapArea a = view.area();
    EXPECT_EQ(a.originEasting, track.originEasting);
    EXPECT_DOUBLE_EQ(a.pixelsPerUnit, 10.0);
    EXPECT_EQ(a.tileWidth, 400);
}

// A damaged settings file can hold any map size; a window can be laid out
// tiny. Neither may divide by zero or give a non-finite scale.
TEST_F(MapViewFixture, AbsurdMapSizesAndWindowsAreClampedWhereUsed)
{
    for (const int size : {0, -1, -40, INT_MIN}) {
        SCOPED_TRACE(size);
        cfg.mapSize = size;
        view.rescale();
        EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 400.0); // read as 1 unit
        EXPECT_EQ(scaleFor(400, size), 400.0);
    }
    cfg.mapSize = INT_MAX;
    view.rescale();
    EXPECT_GT(view.pixelsPerUnit(), 0.0);
    // With the largest map size a million units are only about 0.19 pixel (1e6 * 400 / INT_MAX),
    // which rounds to 0 in both directions.
    EXPECT_EQ(view.toMapPixel(e(1e6), n(-1e6)), (MapPoint{0, 0}));

    // Zero and negative window sides become tiles of 1 x 1 pixel, so each map pixel is its own
    // tile: x = -3 is column 997 and y = 2 is row 1002.
    view.setWindowSize(0, -10);
    EXPECT_EQ(view.tileWidth(), 1);
    EXPECT_EQ(view.tileHeight(), 1);
    EXPECT_EQ(view.bandPixels(), 0);
    cfg.mapSize = 0;
    view.rescale();
    EXPECT_EQ(view.pixelToTile(-3, 2), (TilePixel{997, 1002, 0, 0}));
}

TEST(ViewTiles, FourTilesInCompositionOrderAtTheirWindowPlaces)
{
    // The anchor names the tile under the window's top-left corner and the pixel of it lying
    // there, hence the place -150, -120. The next tile to the right starts at 400 - 150 = 250. The
    // lower pair starts at 300 - 120 = 180 and has row 999, because rows count north while window
    // y runs down.
    const MapAnchor a{1000, 1000, 150, 120};
    const std::array<ViewTile, 4> expected{{
        {{1000, 1000}, -150, -120},
        {{1001, 1000}, 250, -120},
        {{1000, 999}, -150, 180},
        {{1001, 999}, 250, 180},
    }};
    EXPECT_EQ(viewTiles(a, 400, 300), expected);
}

TEST(LayerRedraw, ModesOfTheRedraw)
{
    EXPECT_TRUE(layerRedrawFor(RedrawMode::GridChanged).redrawGrid);
    EXPECT_FALSE(layerRedrawFor(RedrawMode::GridChanged).clearData);
    EXPECT_FALSE(layerRedrawFor(RedrawMode::DataRedraw).redrawGrid);
    EXPECT_TRUE(layerRedrawFor(RedrawMode::DataRedraw).clearData);
    EXPECT_TRUE(layerRedrawFor(RedrawMode::ScaleChanged).redrawGrid);
    EXPECT_TRUE(layerRedrawFor(RedrawMode::ScaleChanged).clearData);
}

} // namespace
} // namespace z31
