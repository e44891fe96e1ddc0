// The grid of a report picture: the readable interval for a scale, lines on
// round coordinates, and where the coordinate labels go.
#include "map/PictureGrid.h"

#include "map/TileMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace z31 {
namespace {

TEST(ReadableGridInterval, TheFinestSeriesValueAtLeastFortyPixelsApart)
{
    struct Case {
        const char* name;
        int mapSize, tileWidth;
        double interval;
    };
    const Case cases[] = {
        {"a 1 km survey at fit all: 1155 m on 798 px, 57.9 m needed", 1155, 798, 100.0},
        {"the same ground in feet: 3790 ft, 190 ft needed", 3790, 798, 200.0},
        {"100 m exactly 40 px apart (1995 m on 798 px)", 1995, 798, 100.0},
        {"100 m just under 40 px apart (1996 m)", 1996, 798, 200.0},
        {"1 exactly 40 px apart", 10, 400, 1.0},
        {"1 just under", 11, 400, 2.0},
        {"2 exactly 40 px apart", 20, 400, 2.0},
        {"2 just under", 21, 400, 5.0},
        {"5 exactly 40 px apart", 50, 400, 5.0},
        {"5 just under", 51, 400, 10.0},
        {"0.5 exactly 40 px apart", 5, 400, 0.5},
        {"0.5 just under", 6, 400, 1.0},
        {"tiny: 1 unit on the narrowest window, 0.5 is the finest grid", 1, 98, 0.5},
        {"tiny: 1 unit on the widest window", 1, 3998, 0.5},
        {"huge: 1000 km on the widest window", 1000000, 3998, 20000.0},
        {"huge: the largest map size on the narrowest window", INT_MAX, 98, 1e9},
        {"damaged map size 0 read as 1", 0, 798, 0.5},
        {"tile width 0 read as 1", 1155, 0, 50000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(readableGridInterval(c.mapSize, c.tileWidth), c.interval);
    }
}

std::vector<int> verticalMapXs(const GridParameters& g, int firstColumn, int lastColumn, int w, int h)
{
    std::vector<int> xs;
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (const GridSegment& s : tileGridLines(g, c, TILE_CENTRE, w, h))
            if (s.x1 == s.x2 && s.x1 >= 0 && s.x1 < w)
                xs.push_back(tileLeft(c, w) + s.x1);
    std::sort(xs.begin(), xs.end());
    return xs;
}

std::vector<int> horizontalMapYs(const GridParameters& g, int firstRow, int lastRow, int w, int h)
{
    std::vector<int> ys;
    for (int r = lastRow; r >= firstRow; --r)
        for (const GridSegment& s : tileGridLines(g, TILE_CENTRE, r, w, h))
            if (s.y1 == s.y2 && s.y1 >= 0 && s.y1 < h)
                ys.push_back(tileBottom(r, h) + h - 1 - s.y1);
    std::sort(ys.begin(), ys.end());
    return ys;
}

// A survey started at E 445515.677, N 5026245.100 on a 1155 m map of 798 px:
// lines every 100 m at E 445500, 445600, ... and N 5026200, 5026300, ...
TEST(PictureGrid, LinesLieOnRoundCoordinates)
{
    const double e0 = 445515.677, n0 = 5026245.1;
    const PictureGrid g = pictureGrid(0, 100.0, 0.0, 1155, 798, e0, n0);
    const double ppu = 798.0 / 1155;
    EXPECT_TRUE(g.labelled);
    EXPECT_EQ(g.lines.gridMode, GRID_BASIC);
    EXPECT_DOUBLE_EQ(g.interval, 100.0);
    EXPECT_NEAR(g.lines.gridSpacing, 100.0 * ppu, 1e-9);
    EXPECT_DOUBLE_EQ(g.phaseEasting, 445600.0);
    EXPECT_DOUBLE_EQ(g.phaseNorthing, 5026300.0);
    EXPECT_NEAR(g.lines.gridPhaseX, 84.323 * ppu, 1e-6);
    EXPECT_NEAR(g.lines.gridPhaseY, 54.9 * ppu, 1e-6);

    // Over four tiles each way, each line once, where a bar at its coordinate
    // lands: exactly east and north of the origin; west and south within a
    // pixel, as bars there round toward the origin and lines to the nearest pixel.
    const std::vector<int> xs = verticalMapXs(g.lines, 998, 1002, 798, 798);
    const std::vector<int> ys = horizontalMapYs(g.lines, 998, 1002, 798, 798);
    ASSERT_EQ(xs.size(), 58u);
    ASSERT_EQ(ys.size(), 58u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double easting = 445600.0 + 100.0 * (static_cast<int>(i) - 35);
        const int bar = mapPixel(easting, e0, ppu);
        if (easting > e0)
            EXPECT_EQ(xs[i], bar) << easting;
        else
            EXPECT_NEAR(xs[i], bar, 1) << easting;
    }
    EXPECT_EQ(xs[35], 58); // E 445600
    EXPECT_EQ(xs[34], -11);
    EXPECT_EQ(ys[23], 38); // N 5026300
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double northing = 5026300.0 + 100.0 * (static_cast<int>(i) - 23);
        const int bar = mapPixel(northing, n0, ppu);
        if (northing > n0)
            EXPECT_EQ(ys[i], bar) << northing;
        else
            EXPECT_NEAR(ys[i], bar, 1) << northing;
    }
}

TEST(PictureGrid, KindsOfGrid)
{
    struct Case {
        const char* name;
        int type;
        double interval, angle;
        double originE;
        bool labelled;
        int mode;
        double interval2, phaseX, phaseY; // interval used; phases in pixels at 4 px per unit
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"basic grid: both families on round coordinates", 0, 10.0, 0.0, 1003.0, true, GRID_BASIC, 10.0, 28.0, 8.0},
        {"origin on a line: no phase", 0, 10.0, 0.0, 1000.0, true, GRID_BASIC, 10.0, 0.0, 8.0},
        {"lines at 0 degrees: north-south lines, labelled", 1, 10.0, 0.0, 1003.0, true, GRID_LINES_NORTH, 10.0, 28.0,
         8.0},
        {"slanted lines keep to the origin, unlabelled", 1, 10.0, 30.0, 1003.0, false, GRID_LINES_RISING, 10.0, 0.0,
         0.0},
        {"an interval below 0.5 is read as 0.5", 0, 0.1, 0.0, 1000.0, true, GRID_BASIC, 0.5, 0.0, 0.0},
        {"an interval not a number is read as 0.5", 0, nan, 0.0, 1000.0, true, GRID_BASIC, 0.5, 0.0, 0.0},
        {"an origin not a number: no coordinates, unlabelled", 0, 10.0, 0.0, nan, false, GRID_BASIC, 10.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Northing 2008: the first east-west line north of it is at 2010, 2 units on.
        const PictureGrid g = pictureGrid(c.type, c.interval, c.angle, 100, 400, c.originE, 2008.0);
        EXPECT_EQ(g.labelled, c.labelled);
        EXPECT_EQ(g.lines.gridMode, c.mode);
        EXPECT_DOUBLE_EQ(g.interval, c.interval2);
        EXPECT_NEAR(g.lines.gridPhaseX, c.phaseX, 1e-9);
        EXPECT_NEAR(g.lines.gridPhaseY, c.phaseY, 1e-9);
    }
}

// With a phase, as without, the tiles of a row add up to one evenly stepped
// grid: each line once, at floor(phase + k s + 0.5), none lost at a seam.
TEST(PictureGrid, TilesContinueAPhasedGridWithoutASeam)
{
    for (const double phase : {0.25, 7.5, 12.9}) {
        SCOPED_TRACE(phase);
        GridParameters g{GRID_BASIC, 13.3, 0.0};
        g.gridPhaseX = phase;
        const std::vector<int> xs = verticalMapXs(g, 990, 1010, 400, 300);
        ASSERT_FALSE(xs.empty());
        const double k0 = std::ceil((tileLeft(990, 400) - 0.5 - phase) / 13.3);
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_EQ(xs[i], static_cast<int>(std::floor(phase + (k0 + i) * 13.3 + 0.5))) << i;
        EXPECT_EQ(xs.size(), static_cast<std::size_t>(std::floor((tileLeft(1011, 400) - 0.5 - phase) / 13.3) - k0 + 1));
    }
}

TEST(PictureGrid, ViewCornerIsTheAnchorsPixel)
{
    const MapAnchor anchor{1001, 999, 37, 12};
    const MapPoint corner = viewCorner(anchor, 400, 300);
    EXPECT_EQ(corner, (MapPoint{1 + 37, -300 + 299 - 12}));
    EXPECT_EQ(pixelToTile(corner.x, corner.y, 400, 300), (TilePixel{1001, 999, 37, 12}));
}

TEST(GridCoordinateText, DecimalsOfTheInterval)
{
    struct Case {
        double value, interval;
        const char* text;
    };
    const Case cases[] = {
        {445600.0, 100.0, "445600"}, {5026300.0, 100.0, "5026300"}, {-200.0, 100.0, "-200"},     {-0.0, 100.0, "0"},
        {12.5, 0.5, "12.5"},         {-0.00001, 0.5, "0.0"},        {-0.5, 0.5, "-0.5"},         {7.5, 2.5, "7.5"},
        {1e6, 1e6, "1000000"},       {0.125, 0.125, "0.125"},       {1.0 / 3, 1.0 / 3, "0.333"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridCoordinateText(c.value, c.interval), c.text) << c.value << " at " << c.interval;
}

// Labels of a grid at 4 pixels per unit whose window corner shows map pixel
// (-100, 150): north-south lines at window x = 4 e + 100 for easting 1000 + e,
// east-west lines at row 150 - 4 n for northing 2000 + n. Texts are 7 px a
// character and 14 px high, so each box is 7 n + 4 by 18.
struct LayoutCase {
    const char* name;
    double interval;
    int windowWidth;
    std::vector<std::string> northings; // top to bottom
    std::vector<std::string> eastings;  // left to right
};

TEST(PictureGridLabels, Layout)
{
    const LayoutCase cases[] = {
        {"10 units, 40 px: every line but the easting in the corner",
         10.0,
         402,
         {"2030", "2020", "2010", "2000", "1990", "1980", "1970", "1960", "1950", "1940"},
         {"990", "1000", "1010", "1020", "1030", "1040", "1050", "1060", "1070"}},
        {"a narrower window leaves out the easting that would leave it",
         10.0,
         390,
         {"2030", "2020", "2010", "2000", "1990", "1980", "1970", "1960", "1950", "1940"},
         {"990", "1000", "1010", "1020", "1030", "1040", "1050", "1060"}},
        {"5 units, 20 px: every other label, the corner's left out",
         5.0,
         402,
         {"2035", "2025", "2015", "2005", "1995", "1985", "1975", "1965", "1955", "1945"},
         {"990", "1000", "1010", "1020", "1030", "1040", "1050", "1060", "1070"}},
    };
    const LabelWidth width = [](std::string_view t) { return 7 * static_cast<int>(t.size()); };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureGrid grid = pictureGrid(0, c.interval, 0.0, 100, 400, 1000.0, 2000.0);
        const std::vector<GridLabel> labels = pictureGridLabels(grid, {-100, 150}, c.windowWidth, 402, width, 14);
        std::vector<std::string> northings, eastings;
        for (const GridLabel& l : labels) {
            (l.easting ? eastings : northings).push_back(l.text);
            EXPECT_GE(l.box.left, 0);
            EXPECT_GE(l.box.top, 0);
            EXPECT_LE(l.box.right, c.windowWidth);
            EXPECT_LE(l.box.bottom, 402);
            EXPECT_EQ(l.box.right - l.box.left, 7 * static_cast<int>(l.text.size()) + 4) << l.text;
            EXPECT_EQ(l.box.bottom - l.box.top, 18);
            EXPECT_EQ(l.textX, l.box.left + 2);
            EXPECT_EQ(l.textY, l.box.top + 2);
            for (const GridLabel& m : labels) {
                const bool apart = &m == &l || l.box.right + GRID_LABEL_GAP <= m.box.left ||
                                   m.box.right + GRID_LABEL_GAP <= l.box.left ||
                                   l.box.bottom + GRID_LABEL_GAP <= m.box.top ||
                                   m.box.bottom + GRID_LABEL_GAP <= l.box.top;
                EXPECT_TRUE(apart) << l.text << " crowds " << m.text;
            }
        }
        EXPECT_EQ(northings, c.northings);
        EXPECT_EQ(eastings, c.eastings);
    }

    // Where they sit: an easting centred on its line above the bottom edge,
    // a northing at the left edge centred on its line.
    const PictureGrid grid = pictureGrid(0, 10.0, 0.0, 100, 400, 1000.0, 2000.0);
    const std::vector<GridLabel> labels = pictureGridLabels(grid, {-100, 150}, 402, 402, width, 14);
    ASSERT_EQ(labels.size(), 19u);
    EXPECT_EQ(labels[3], (GridLabel{false, {2, 150 - 9, 2 + 32, 150 + 9}, 4, 143, "2000"}));
    EXPECT_EQ(labels[11], (GridLabel{true, {100 - 16, 402 - 20, 100 + 16, 402 - 2}, 86, 384, "1000"}));

    // Slanted lines carry no labels.
    EXPECT_TRUE(pictureGridLabels(pictureGrid(1, 10.0, 30.0, 100, 400, 1000.0, 2000.0), {-100, 150}, 402, 402, width,
                                  14)
                    .empty());
}

} // namespace
} // namespace z31
