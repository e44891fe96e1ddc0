// The marks the track puts into tiles: lines split across tiles, the colour
// fill between two bars, position dots and the cursor.
#include "map/TrackDrawing.h"

#include "TrackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace z31 {
namespace {

using test::MapLine;
using test::TILE;

class MarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDefaults(config);
        map.setWindowSize(TILE + 2, TILE + 2);
        map.rescale();
        map.resetMap(true);
    }

    std::vector<TileIndex> tilesOf() const
    {
        std::vector<TileIndex> out;
        for (const TileLine& l : marks.lines)
            out.push_back(l.tile);
        return out;
    }

    SurveyConfig config;
    GpsTrack track;
    MapView map{config, track};
    TrackMarks marks;
    MarkBuilder build{map, marks};
};

TEST_F(MarkTest, LineCopiesGoToTheTilesItPassesThrough)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<TileIndex> tiles; // in the order drawn
    };
    const std::vector<Case> cases = {
        {"inside one tile", 10, 10, 50, 60, {{1001, 1000}}},
        {"x = 0 and x = 1 are different columns", 0, 5, 1, 5, {{1000, 1000}, {1001, 1000}}},
        {"y = 0 and y = -1 are different rows", 5, 0, 5, -1, {{1001, 1000}, {1001, 999}}},
        // Crosses the start tile's top edge (y 199.5) at x 199.5, still in its
        // column: the corner tile is the one north of the start.
        {"diagonal through the north neighbour", 195, 195, 205, 205, {{1001, 1000}, {1002, 1001}, {1001, 1001}}},
        // Crosses y 199.5 at x 207.7, past the column: the east neighbour.
        {"diagonal through the east neighbour", 195, 190, 215, 205, {{1001, 1000}, {1002, 1001}, {1002, 1000}}},
        // Going south-west it leaves through the west edge first.
        {"south-west through the west neighbour", 5, 5, -5, -5, {{1001, 1000}, {1000, 999}, {1000, 1000}}},
        {"longer than a tile: every tile crossed",
         -250,
         50,
         450,
         50,
         {{999, 1000}, {1003, 1000}, {1000, 1000}, {1001, 1000}, {1002, 1000}}},
    };
    for (const Case& c : cases) {
        marks.clear();
        build.line(c.x1, c.y1, c.x2, c.y2, MarkPen::ColourClass, 7);
        EXPECT_EQ(tilesOf(), c.tiles) << c.name;
        // Every copy is the same line in its tile's coordinates.
        for (const TileLine& l : marks.lines)
            EXPECT_EQ(test::toMapLine(l), (MapLine{c.x1, c.y1, c.x2, c.y2, MarkPen::ColourClass, 7})) << c.name;
    }
}

TEST_F(MarkTest, LongDiagonalLineLeavesNoCrossedTileOut)
{
    // A 10-unit bar at a map size of 1 spans several tiles both ways.
    build.line(-450, -130, 520, 610, MarkPen::Position2);
    std::set<std::pair<int, int>> got;
    for (const TileLine& l : marks.lines)
        got.insert({l.tile.column, l.tile.row});
    EXPECT_EQ(got.size(), marks.lines.size()) << "no tile twice";
    // Every pixel of the line (sampled densely) lies in a tile that received it.
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0;
        const int x = static_cast<int>(std::lround(-450 + t * 970));
        const int y = static_cast<int>(std::lround(-130 + t * 740));
        const TilePixel p = map.pixelToTile(x, y);
        EXPECT_TRUE(got.count({p.column, p.row})) << x << "," << y;
    }
    EXPECT_LE(got.size(), 12u);
}

TEST_F(MarkTest, TilesThatReceiveMarksWidenTheTileRange)
{
    build.line(10, 10, 10, 20, MarkPen::Position1);
    build.line(-5000, 10, -5000, 20, MarkPen::Position1); // 25 columns west
    EXPECT_EQ(map.tileRange().tileMinColumn, 975);
    // Off the store: the range still shows it, but no copy is made.
    const std::size_t before = marks.lines.size();
    build.line(-400000, 10, -400000, 20, MarkPen::Position1);
    EXPECT_EQ(marks.lines.size(), before);
    EXPECT_LT(map.tileRange().tileMinColumn, 0);
    EXPECT_FALSE(map.tileRange().withinLimits());
}

TEST_F(MarkTest, FillSpreadsTheReadingsFromThePreviousBar)
{
    // Bars 10 pixels apart, four readings of classes 11, 22, 33, 44.
    const std::int32_t classes[] = {11, 22, 33, 44};
    const PixelBar previous{10, 5, 10, -5};
    const PixelBar current{20, 5, 20, -5};

    struct Case {
        const char* name;
        int spread;
        std::vector<int> classes;
    };
    const std::vector<Case> cases = {
        // Live: spread over the last index, so the fourth reading never shows.
        {"live, last index 3", 3, {11, 11, 11, 11, 22, 22, 22, 33, 33, 33}},
        // Replay: spread over the count, every reading shows.
        {"replay, count 4", 4, {11, 11, 11, 22, 22, 33, 33, 33, 44, 44}},
    };
    for (const Case& c : cases) {
        marks.clear();
        build.fillBetweenBars(current, previous, classes, 4, c.spread);
        const std::vector<MapLine> lines = test::distinctLines(marks.lines);
        ASSERT_EQ(lines.size(), 10u) << c.name;
        EXPECT_EQ(test::classesOf(lines), c.classes) << c.name;
        for (int i = 0; i < 10; ++i) // line 0 on the previous bar, the current bar not drawn
            EXPECT_EQ(lines[i], (MapLine{10 + i, 5, 10 + i, -5, MarkPen::ColourClass, c.classes[i]}));
        // Each line crosses from row 1000 into row 999.
        EXPECT_EQ(marks.lines.size(), 20u);
    }
}

TEST_F(MarkTest, FillGeometryAndEdgeCases)
{
    const std::int32_t one[] = {17};
    // One reading: every line takes it. The longer side decides the count;
    // the points are cut toward zero.
    build.fillBetweenBars({-3, 4, 3, -4}, {-10, 4, 9, -4}, one, 1, 0);
    std::vector<MapLine> lines = test::distinctLines(marks.lines);
    ASSERT_EQ(lines.size(), 7u);
    for (const MapLine& l : lines)
        EXPECT_EQ(l.colourClass, 17);
    EXPECT_EQ(lines[0], (MapLine{-10, 4, 9, -4, MarkPen::ColourClass, 17}));
    // i = 3: -10 + 3 * 7 / 7 = -7 exactly; 9 + 3 * -6 / 7 = 6.43 -> 6.
    EXPECT_EQ(lines[3], (MapLine{-7, 4, 6, -4, MarkPen::ColourClass, 17}));
    // i = 5: -10 + 5 = -5; 9 - 30 / 7 = 4.71 -> 4.
    EXPECT_EQ(lines[5], (MapLine{-5, 4, 4, -4, MarkPen::ColourClass, 17}));

    // No readings, or bars on the same pixels: nothing.
    marks.clear();
    build.fillBetweenBars({20, 5, 20, -5}, {10, 5, 10, -5}, one, 0, 0);
    build.fillBetweenBars({10, 5, 10, -5}, {10, 5, 10, -5}, one, 1, 0);
    EXPECT_TRUE(marks.empty());

    // A class outside the ramp is kept inside it.
    const std::int32_t wild[] = {-4, 900};
    build.fillBetweenBars({2, 0, 2, 3}, {0, 0, 0, 3}, wild, 2, 2);
    ASSERT_FALSE(marks.lines.empty());
    for (const TileLine& l : marks.lines)
        EXPECT_TRUE(l.colourClass == 0 || l.colourClass == 49);
}

TEST_F(MarkTest, FillAcrossAWildJumpIsBounded)
{
    const std::int32_t one[] = {3};
    build.fillBetweenBars({MAP_PIXEL_LIMIT, 5, MAP_PIXEL_LIMIT, -5}, {0, 5, 0, -5}, one, 1, 0);
    // Lines far off the store are not kept; the ones near the origin are.
    EXPECT_FALSE(marks.lines.empty());
    EXPECT_LE(marks.lines.size(), 3u * MarkBuilder::MAX_FILL_LINES);
    for (const TileLine& l : marks.lines)
        EXPECT_TRUE(tileSlotValid(l.tile.column, l.tile.row));
}

TEST_F(MarkTest, FillBetweenBarsManyTilesWideIsBounded)
{
    // A damaged replayed file: one end of each bar 2000 tiles south, 300000
    // pixels between the bars. Every line would cross 1000 rows of the store
    // and the fill ask for 65 million copies.
    const std::int32_t one[] = {3};
    build.fillBetweenBars({300000, 5, 300000, -400000}, {0, 5, 0, -400000}, one, 1, 0);
    EXPECT_LE(marks.lines.size(), static_cast<std::size_t>(MarkBuilder::MAX_FILL_COPIES));
    // Line 0 still lies on the previous bar, in every store tile it crosses.
    std::size_t onPrevious = 0;
    for (const TileLine& l : marks.lines)
        if (test::toMapLine(l) == (MapLine{0, 5, 0, -400000, MarkPen::ColourClass, 3}))
            ++onPrevious;
    EXPECT_EQ(onPrevious, 1001u);
}

TEST_F(MarkTest, PositionMarksBySize)
{
    // Size 0: a dot of radius 0, a 2 x 2 pixel box around the bar's midpoint
    // (trunc((11 + 20) / 2), trunc((5 + -4) / 2)) = (15, 0): tile (1001, 1000), tx 14, ty 199.
    build.swathBar({11, 5, 20, -4}, 0);
    ASSERT_EQ(marks.dots.size(), 2u); // ty 199 touches the south edge
    EXPECT_EQ(marks.dots[0], (TileDot{{1001, 1000}, 13, 198, 15, 200}));
    EXPECT_EQ(marks.dots[1], (TileDot{{1001, 999}, 13, -2, 15, 0}));
    EXPECT_TRUE(marks.lines.empty());

    // Sizes 4 and 5: the bar itself with the 1- and 2-pixel position pen.
    marks.clear();
    build.swathBar({40, 5, 40, 15}, 4);
    build.swathBar({50, 5, 50, 15}, 5);
    ASSERT_EQ(marks.lines.size(), 2u);
    EXPECT_EQ(test::toMapLine(marks.lines[0]), (MapLine{40, 5, 40, 15, MarkPen::Position1, 0}));
    EXPECT_EQ(test::toMapLine(marks.lines[1]), (MapLine{50, 5, 50, 15, MarkPen::Position2, 0}));
    EXPECT_TRUE(marks.dots.empty());
}

TEST_F(MarkTest, DotsNearTileEdgesAreRepeatedInTheNeighbour)
{
    struct Case {
        const char* name;
        int x, y, size;
        std::vector<TileDot> dots;
    };
    // Map x 1 is tx 0 of column 1001; y 100 is ty 99 of row 1000.
    const std::vector<Case> cases = {
        {"middle of a tile", 100, 100, 3, {{{1001, 1000}, 95, 95, 103, 103}}},
        {"west edge", 3, 100, 2, {{{1001, 1000}, -1, 96, 5, 102}, {{1000, 1000}, 199, 96, 205, 102}}},
        {"east edge", 198, 100, 2, {{{1001, 1000}, 194, 96, 200, 102}, {{1002, 1000}, -6, 96, 0, 102}}},
        {"north edge", 100, 198, 1, {{{1001, 1000}, 97, -1, 101, 3}, {{1001, 1001}, 97, 199, 101, 203}}},
        {"corner: no diagonal copy",
         1,
         0,
         1,
         {{{1001, 1000}, -2, 197, 2, 201}, {{1000, 1000}, 198, 197, 202, 201}, {{1001, 999}, -2, -3, 2, 1}}},
    };
    for (const Case& c : cases) {
        marks.clear();
        build.swathBar({c.x, c.y, c.x, c.y}, c.size);
        EXPECT_EQ(marks.dots, c.dots) << c.name;
    }
}

TEST(Cursor, ArmsBySize)
{
    struct Case {
        int size, arm;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 4}, Case{3, 6}, Case{4, 7}, Case{5, 9}}) {
        const auto lines = cursorLines(100, 50, c.size);
        EXPECT_EQ(lines[0], (WindowLine{100 - c.arm, 50, 100 + c.arm + 1, 50})) << c.size;
        EXPECT_EQ(lines[1], (WindowLine{100, 50 - c.arm, 100, 50 + c.arm + 1})) << c.size;
    }
}

} // namespace
} // namespace z31
