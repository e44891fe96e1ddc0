// Grid and guide lines of one tile, the grid parameters, and the busy marker.
#include "map/MapGrid.h"

#include "config/SurveyConfig.h"
#include "map/TileMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace z31 {
namespace {

std::vector<int> verticalXs(const std::vector<GridSegment>& lines)
{
    std::vector<int> xs;
    for (const GridSegment& s : lines)
        if (s.x1 == s.x2)
            xs.push_back(s.x1);
    return xs;
}

std::vector<int> horizontalYs(const std::vector<GridSegment>& lines)
{
    std::vector<int> ys;
    for (const GridSegment& s : lines)
        if (s.y1 == s.y2)
            ys.push_back(s.y1);
    return ys;
}

TEST(GridParameters, ModesSpacingAndSlope)
{
    struct Case {
        const char* name;
        int type;
        double interval, angle;
        int mapSize;
        int mode;
        double spacing, slope;
    };
    const double tan60 = std::tan(60.0 * 3.14159265359 / 180.0);
    const Case cases[] = {
        {"basic grid: 10 units at 4 px per unit", 0, 10.0, 30.0, 100, GRID_BASIC, 40.0, 0.0},
        {"lines at 0 degrees: north-south", 1, 2.0, 0.0, 40, GRID_LINES_NORTH, 20.0, 0.0},
        {"lines at 30 degrees: vertical spacing doubles", 1, 2.0, 30.0, 40, GRID_LINES_RISING, 40.0, tan60},
        {"lines at -30 degrees", 1, 2.0, -30.0, 40, GRID_LINES_FALLING, 40.0, -tan60},
        {"lines at 90 degrees: east-west", 1, 2.0, 90.0, 40, GRID_LINES_RISING, 20.0, 0.0},
        {"any other type draws lines", 7, 2.0, 45.0, 40, GRID_LINES_RISING, 20.0 * std::sqrt(2.0), 1.0},
        {"damaged interval 0 read as 0.5", 0, 0.0, 0.0, 40, GRID_BASIC, 5.0, 0.0},
        {"damaged interval NaN read as 0.5", 0, std::nan(""), 0.0, 40, GRID_BASIC, 5.0, 0.0},
        {"damaged map size 0 read as 1", 0, 2.0, 0.0, 0, GRID_BASIC, 800.0, 0.0},
        {"damaged angle NaN read as 0", 1, 2.0, std::nan(""), 40, GRID_LINES_NORTH, 20.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridParameters g = computeGridParameters(c.type, c.interval, c.angle, c.mapSize, 400);
        EXPECT_EQ(g.gridMode, c.mode);
        EXPECT_NEAR(g.gridSpacing, c.spacing, 1e-9);
        EXPECT_NEAR(g.gridSlope, c.slope, 1e-9);
    }

    const GridParameters fromConfig = computeGridParameters(SurveyConfig{}, 400);
    EXPECT_EQ(fromConfig.gridMode, GRID_BASIC);
    EXPECT_DOUBLE_EQ(fromConfig.gridSpacing, 20.0); // 2 units at 40 units per 400 px
}

// Interval 10 at map size 100 on 400 px tiles: every 40 px through the origin,
// which is the last column and the bottom row of tile (1000, 1000).
TEST(TileGrid, BasicGridOfTheOriginTile)
{
    const GridParameters g = computeGridParameters(0, 10.0, 0.0, 100, 400);
    const std::vector<GridSegment> lines = tileGridLines(g, 1000, 1000, 400, 300);
    EXPECT_EQ(verticalXs(lines), (std::vector<int>{39, 79, 119, 159, 199, 239, 279, 319, 359, 399}));
    EXPECT_EQ(horizontalYs(lines), (std::vector<int>{299, 259, 219, 179, 139, 99, 59, 19}));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines.front(), (GridSegment{39, -5, 39, 305}));
    EXPECT_EQ(lines.back(), (GridSegment{-5, 19, 405, 19}));
}

TEST(TileGrid, ALineOnATilesFirstPixelBelongsToThatTile)
{
    const GridParameters columns{GRID_BASIC, 399.0, 0.0};
    // Tile 1000 spans x -399..0: lines at -399 (its first column) and 0.
    EXPECT_EQ(verticalXs(tileGridLines(columns, 1000, 1000, 400, 300)), (std::vector<int>{0, 399}));
    // Tile 999 spans -799..-400: only -798; the line at -399 is not repeated.
    EXPECT_EQ(verticalXs(tileGridLines(columns, 999, 1000, 400, 300)), (std::vector<int>{1}));

    const GridParameters rows{GRID_BASIC, 299.0, 0.0};
    // Row 1000 spans y 0..299: lines at 0 (bottom) and 299 (its first pixel row from the top).
    EXPECT_EQ(horizontalYs(tileGridLines(rows, 1000, 1000, 400, 300)), (std::vector<int>{299, 0}));
    EXPECT_EQ(horizontalYs(tileGridLines(rows, 1000, 1001, 400, 300)), (std::vector<int>{300 - 1 - (598 - 300)}));
}

// Lines are placed from map pixels, so the tiles of any column or row add up
// to one evenly stepped grid: map x of every line is floor(k s + 0.5), map y
// is ceil(k s - 0.5), each once, however far from the origin. With a spacing
// of 13.3 px, k s = 2699.9 falls between row 1008 (y up to 2699) and row
// 1009 (from 2700): it is drawn once, at 2700.
TEST(TileGrid, NeighbouringTilesContinueTheGridWithoutASeam)
{
    for (const double s : {40.0, 37.5, 13.3}) {
        SCOPED_TRACE(s);
        const GridParameters g{GRID_BASIC, s, 0.0};
        const int w = 400, h = 300;
        std::vector<long long> mapXs, mapYs;
        for (int c = 990; c <= 1010; ++c) {
            for (const GridSegment& line : tileGridLines(g, c, 1000, w, h)) {
                if (line.x1 != line.x2)
                    continue;
                ASSERT_GE(line.x1, 0);
                ASSERT_LT(line.x1, w);
                mapXs.push_back(tileLeft(c, w) + line.x1);
            }
        }
        for (int r = 1010; r >= 990; --r) { // north to south, so map y falls
            std::vector<GridSegment> lines = tileGridLines(g, 1000, r, w, h);
            for (const GridSegment& line : lines) {
                if (line.y1 != line.y2)
                    continue;
                ASSERT_GE(line.y1, 0);
                ASSERT_LT(line.y1, h);
                mapYs.push_back(tileBottom(r, h) + h - 1 - line.y1);
            }
        }
        std::vector<long long> expectedXs, expectedYs;
        for (long long k = -100000; k <= 100000; ++k) {
            const double ks = k * s;
            if (ks >= tileLeft(990, w) - 0.5 && ks < tileLeft(1010, w) + w - 1 + 0.5)
                expectedXs.push_back(static_cast<long long>(std::floor(ks + 0.5)));
        }
        for (long long k = 100000; k >= -100000; --k) {
            const double ks = k * s;
            if (ks > tileBottom(990, h) - 0.5 && ks <= tileBottom(1010, h) + h - 1 + 0.5)
                expectedYs.push_back(static_cast<long long>(std::ceil(ks - 0.5)));
        }
        EXPECT_EQ(mapXs, expectedXs);
        // Within a tile the horizontal lines run from the bottom up.
        std::vector<long long> sortedYs = mapYs;
        std::sort(sortedYs.rbegin(), sortedYs.rend());
        EXPECT_EQ(sortedYs, expectedYs);
    }
}

TEST(TileGrid, ParallelLinesAtZeroDegreesAreTheNorthSouthLinesOnly)
{
    const GridParameters g = computeGridParameters(1, 10.0, 0.0, 100, 400);
    const std::vector<GridSegment> lines = tileGridLines(g, 1000, 1000, 400, 300);
    EXPECT_EQ(verticalXs(lines), (std::vector<int>{39, 79, 119, 159, 199, 239, 279, 319, 359, 399}));
    EXPECT_EQ(lines.size(), 10u);
}

// Tile y grows southward: a line rising to the east ends higher (smaller y).
TEST(TileGrid, DirectionOfTheParallelLines)
{
    const int w = 400, h = 300;
    struct Case {
        const char* name;
        double angle;
        int rise; // sign of y1 - y2
    };
    const Case cases[] = {
        {"90: east-west", 90.0, 0},
        {"45: south-west to north-east", 45.0, 1},
        {"-45: north-west to south-east", -45.0, -1},
        {"-20 (the default)", -20.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridParameters g = computeGridParameters(1, 2.0, c.angle, 40, w);
        const std::vector<GridSegment> lines = tileGridLines(g, 1002, 997, w, h);
        ASSERT_FALSE(lines.empty());
        for (const GridSegment& s : lines) {
            EXPECT_EQ(s.x1, -5);
            EXPECT_EQ(s.x2, w + 4);
            const int rise = s.y1 - s.y2;
            EXPECT_EQ((rise > 0) - (rise < 0), c.rise);
            if (c.angle == 45.0 || c.angle == -45.0) {
                EXPECT_NEAR(std::abs(rise), w + 9, 1);
            }
        }
    }
}

// Every segment of a tile lies on one of the lines y = x * slope + k * s (in
// map pixels, height measured as the tile draws it), and every such line that
// meets the tile's drawn span is there exactly once.
TEST(TileGrid, SlantedLinesAreTheGridLinesThatCrossTheTile)
{
    const int w = 400, h = 300;
    for (const double angle : {-20.0, 33.0, 71.5, -88.0}) {
        SCOPED_TRACE(angle);
        const GridParameters g = computeGridParameters(1, 2.0, angle, 40, w);
        for (const TileIndex t : {TileIndex{1000, 1000}, TileIndex{1003, 996}, TileIndex{985, 1012}}) {
            const double L = tileLeft(t.column, w);
            const double B = tileBottom(t.row, h);
            const double left = (L - 5) * g.gridSlope - B;      // height of the line k = 0 at tile x -5
            const double right = (L + w + 4) * g.gridSlope - B; // and at tile x w + 4
            std::vector<GridSegment> expected;
            for (long long k = -20000; k <= 20000; ++k) {
                const double y1 = static_cast<double>(k) * g.gridSpacing + left;
                const double y2 = static_cast<double>(k) * g.gridSpacing + right;
                if (std::max(y1, y2) < 0 || std::min(y1, y2) > h)
                    continue;
                expected.push_back({-5, static_cast<int>(std::trunc(h - y1 + 0.5)), w + 4,
                                    static_cast<int>(std::trunc(h - y2 + 0.5))});
            }
            EXPECT_EQ(tileGridLines(g, t.column, t.row, w, h), expected) << t.column << "," << t.row;
        }
    }
}

TEST(TileGrid, LinesThinnerThanAPixelStopAtTheGuard)
{
    for (const double angle : {0.0, 45.0}) {
        const GridParameters basic = computeGridParameters(angle == 0.0 ? 0 : 1, 0.5, angle, INT_MAX, 400);
        ASSERT_GT(basic.gridSpacing, 0.0);
        ASSERT_LT(basic.gridSpacing, 1e-6);
        const std::vector<GridSegment> lines = tileGridLines(basic, 1000, 1000, 400, 300);
        const std::size_t families = angle == 0.0 ? 2 : 1;
        EXPECT_EQ(lines.size(), families * GRID_LINES_PER_FAMILY_MAX);
    }
    EXPECT_TRUE(tileGridLines(GridParameters{GRID_BASIC, 0.0, 0.0}, 1000, 1000, 400, 300).empty());
    EXPECT_TRUE(tileGridLines(GridParameters{GRID_BASIC, std::nan(""), 0.0}, 1000, 1000, 400, 300).empty());
    EXPECT_TRUE(tileGridLines(GridParameters{GRID_BASIC, 20.0, 0.0}, 1000, 1000, 0, 300).empty());
}

// Lines a hair off north-south have a slope near 10^6: their ends lie far
// above and below the tile. They are pulled in along the line, so the drawing
// sees small coordinates and the visible part still lies on the grid line.
TEST(TileGrid, SteepLinesKeepSmallCoordinatesAndTheirPlace)
{
    const int w = 400, h = 300;
    const GridParameters g = computeGridParameters(1, 2.0, 0.0001, 40, w);
    const double L = tileLeft(1004, w), B = tileBottom(995, h);
    const std::vector<GridSegment> lines = tileGridLines(g, 1004, 995, w, h);
    ASSERT_GE(lines.size(), 15u); // about one every 20 px across the tile
    const double xStep = g.gridSpacing / std::fabs(g.gridSlope);
    for (const GridSegment& s : lines) {
        for (const int v : {s.x1, s.y1, s.x2, s.y2})
            EXPECT_LE(std::abs(v), 1 << 21);
        // Where the segment crosses mid-height, it is within a pixel of a grid line.
        const double midY = h / 2.0;
        const double xm = s.x1 + (midY - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1);
        const double mapY = B + h - midY;
        const double k = (mapY - (L + xm) * g.gridSlope) / g.gridSpacing;
        EXPECT_LE(std::fabs(k - std::round(k)) * xStep, 1.0) << xm;
    }
}

TEST(BusyMarker, FiveBoxesUnderTheTextAndTheStepWrapsAround)
{
    EXPECT_EQ(busyMarkerBox(0, 400, 300), (WindowBox{169, 189, 181, 202}));
    EXPECT_EQ(busyMarkerBox(4, 400, 300), (WindowBox{237, 189, 249, 202}));
    EXPECT_EQ(busyMarkerStrip(400, 300), (WindowBox{169, 189, 249, 202}));
    EXPECT_EQ(mapTextAnchor(400, 300).x, 199);
    EXPECT_EQ(mapTextAnchor(400, 300).y, 149);

    BusyMarker marker;
    std::vector<int> lefts;
    for (int i = 0; i < 6; ++i) {
        const WindowBox circle = marker.step(400, 300);
        EXPECT_EQ(circle.top, 190); // one below the box
        EXPECT_EQ(circle.bottom, 202);
        lefts.push_back(circle.left);
    }
    EXPECT_EQ(lefts, (std::vector<int>{169, 186, 203, 220, 237, 169}));
    EXPECT_EQ(marker.busyStep, 1);

    BusyMarker damaged{-3};
    EXPECT_EQ(damaged.step(400, 300).left, 203); // -3 is box 2
    EXPECT_EQ(damaged.busyStep, 3);
}

} // namespace
} // namespace z31
