/*
 * Checks the gridding of survey readings from its parts up to the whole: medians per node cell,
 * then the spacing between survey lines, then makeGrid, which takes readings and options and
 * returns an outcome holding the grid, the spacing and blanking it settled on, or an error text.
 * The readings are synthetic, so the right answer follows from geometry or a brute-force search
 * instead of stored results. Several makeGrid tests keep one options object and change it between
 * calls, so a later step there depends on the settings left by the earlier ones. Tests that read a
 * grid first assert that it was made.
 */
#include "grid/Gridding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace z31;

namespace {

constexpr double PI = 3.14159265358979323846;

// Readings every `step` along `lines` parallel lines `spacing` apart, the
// lines running at `degrees` from the x axis, each line number its own.
std::vector<GridPoint> parallelLines(int lines, double spacing, double length, double step, double degrees,
                                     double wander = 0.0, int firstLine = 0)
{
    const double a = degrees * PI / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double nx = -uy, ny = ux;
    std::vector<GridPoint> out;
    for (int l = 0; l < lines; ++l) {
        // The 1e-9 keeps the last reading when the repeated addition of step lands a hair beyond
        // length.
        for (double s = 0.0; s <= length + 1e-9; s += step) {
            // Adding l to the phase makes neighbouring lines wander differently, so the distance
            // between them really varies along the way instead of the whole block swaying
            // together.
            const double across = l * spacing + wander * std::sin(s * 0.7 + l);
            out.push_back({500000.0 + s * ux + across * nx, 5000000.0 + s * uy + across * ny, 1.0, firstLine + l});
        }
    }
    return out;
}

// A small deterministic generator, so a failure repeats.
struct Lcg {
    std::uint32_t state = 12345;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

TEST(BlockMedians, OneValueAtTheMedianPlacePerNodeCell)
{
    // A 4 by 4 lattice with nodes at 0, 1, 2 and 3 on both axes. A node's cell reaches half a cell
    // to each side, so the lattice takes points from -0.5 to 3.5.
    GridNodes nodes;
    nodes.cell = 1.0;
    nodes.columns = 4;
    nodes.rows = 4;
    struct Case {
        const char* name;
        std::vector<GridPoint> points;
        std::vector<GridPoint> expected; // in node order, row by row from the south
    };
    // x, y and value are each sorted on their own. With four points, x gives 1.6, 2.0, 2.2, 2.4
    // and so 2.1, while the values 1, 3, 5, 10 give 4, which none of the points had. In the last
    // case -0.6 and 3.6 both fall outside the outer half cells.
    const Case cases[] = {
        {"one point is kept as it is", {{1.2, 2.1, 7.0}}, {{1.2, 2.1, 7.0}}},
        {"three points: each coordinate's and the value's own median",
         {{0.9, 1.4, 3.0}, {1.3, 0.8, 9.0}, {1.1, 1.0, 4.0}},
         {{1.1, 1.0, 4.0}}},
        {"four points: the mean of the middle two",
         {{2.0, 2.0, 1.0}, {2.2, 2.4, 10.0}, {1.6, 1.8, 3.0}, {2.4, 2.2, 5.0}},
         {{2.1, 2.1, 4.0}}},
        {"two points", {{3.0, 0.0, 2.0}, {2.8, 0.2, 6.0}}, {{2.9, 0.1, 4.0}}},
        {"points in different cells stay apart, in node order",
         {{3.1, 3.0, 1.0}, {0.0, 0.0, 2.0}, {0.2, -0.1, 4.0}},
         {{0.1, -0.05, 3.0}, {3.1, 3.0, 1.0}}},
        {"beyond the lattice's outer half cells a point is left out",
         {{-0.6, 0.0, 1.0}, {0.0, 3.6, 1.0}, {1.0, 1.0, 8.0}},
         {{1.0, 1.0, 8.0}}},
    };
    for (const Case& c : cases) {
        const std::vector<GridPoint> got = blockMedians(nodes, c.points);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-12) << c.name;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-12) << c.name;
            EXPECT_NEAR(got[i].value, c.expected[i].value, 1e-12) << c.name;
        }
    }
}

TEST(MedianLineSpacing, ParallelLinesInAnyDirection)
{
    struct Case {
        const char* name;
        std::vector<GridPoint> points;
        double expected;
        double tolerance;
    };
    // The second sweep has line numbers from 100, so it counts as ten more lines lying 5 cm from
    // the first ten. Taken as they come, half the gaps would be near 0.05 m; the expected 2.0
    // requires lines this close to be treated as one.
    std::vector<GridPoint> twice = parallelLines(10, 2.0, 40.0, 0.5, 90.0);
    // The block swept back again over the same lines, a little beside them.
    for (GridPoint p : parallelLines(10, 2.0, 40.0, 0.5, 90.0, 0.0, 100)) {
        p.x += 0.05;
        twice.push_back(p);
    }
    std::vector<GridPoint> withTie = parallelLines(8, 1.5, 30.0, 0.25, 0.0);
    for (GridPoint p : parallelLines(1, 1.0, 10.5, 0.25, 90.0, 0.0, 50))
        withTie.push_back(p); // a tie line across the others
    // The plain median of the gaps 1, 3, 1 would be 1. Averaging neighbouring gaps gives (1 + 3) /
    // 2 and (3 + 1) / 2, both 2, which is the expected spacing.
    std::vector<GridPoint> uneven = parallelLines(2, 1.0, 20.0, 0.5, 0.0);
    for (GridPoint p : parallelLines(2, 1.0, 20.0, 0.5, 0.0, 0.0, 10)) {
        p.y += 4.0; // lines at 0, 1, 4, 5: gaps 1, 3, 1
        uneven.push_back(p);
    }
    std::vector<GridPoint> offset = parallelLines(12, 2.0, 30.0, 0.5, 90.0);
    for (GridPoint& p : offset)
        p.x += (p.line % 2 == 0 ? 0.6 : -0.6); // gaps 0.8 and 3.2 by turns
    std::vector<GridPoint> holed = parallelLines(10, 1.0, 20.0, 0.5, 90.0);
    for (GridPoint p : parallelLines(10, 1.0, 20.0, 0.5, 90.0, 0.0, 10)) {
        p.x += 15.0; // lines 9 and 10 are 6 m apart
        holed.push_back(p);
    }
    // Where no spacing exists the answer is exactly 0, not an error. The wider tolerances belong
    // to the data that is uneven by design: the wandering walk and the block swept twice with its
    // 5 cm shift.
    const Case cases[] = {
        {"north-south lines 1 m apart", parallelLines(12, 1.0, 40.0, 0.3, 90.0), 1.0, 1e-9},
        {"east-west lines 0.5 m apart", parallelLines(6, 0.5, 20.0, 0.2, 0.0), 0.5, 1e-9},
        {"lines at 35 degrees, 2.5 m apart", parallelLines(9, 2.5, 50.0, 0.4, 35.0), 2.5, 1e-6},
        {"lines at -60 degrees, 3 m apart", parallelLines(5, 3.0, 50.0, 0.4, -60.0), 3.0, 1e-6},
        {"wandering walk 2 m apart", parallelLines(10, 2.0, 60.0, 0.3, 80.0, 0.3), 2.0, 0.05},
        {"a block swept twice counts each line once", twice, 2.0, 0.06},
        {"a tie line across is left out", withTie, 1.5, 1e-6},
        {"gaps 1, 3, 1 taken in pairs", uneven, 2.0, 1e-9},
        {"an offset changing side at each turn", offset, 2.0, 1e-9},
        {"a hole in the survey is no spacing", holed, 1.0, 1e-9},
        {"one line has no spacing", parallelLines(1, 1.0, 40.0, 0.3, 90.0), 0.0, 0.0},
        {"no points", {}, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(medianLineSpacing(c.points), c.expected, c.tolerance) << c.name;
}

// The nearest reading to each node, by brute force.
double nearest(const std::vector<GridPoint>& points, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    for (const GridPoint& p : points)
        best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

TEST(MakeGrid, NodesFartherThanTheBlankingDistanceFromEveryReadingAreEmpty)
{
    // Scattered readings with a hole in the middle and the region reaching
    // well beyond them, so there are nodes blanked in the hole and outside.
    Lcg random;
    std::vector<GridPoint> points;
    // A reading that falls in the hole is dropped without being counted, so the loop goes on until
    // 400 lie outside the 8 m circle around (120, 215).
    while (points.size() < 400) {
        const double x = 100.0 + 40.0 * random.next();
        const double y = 200.0 + 30.0 * random.next();
        if (std::hypot(x - 120.0, y - 215.0) < 8.0)
            continue;
        points.push_back({x, y, x - y, 0});
    }
    struct Case {
        const char* name;
        GridMethod method;
        double cell;
        double blank;
    };
    // The blanking distances stay well below the hole's 8 m radius, so its middle must come out
    // empty. All readings carry line number 0, hence the cell is given here rather than derived
    // from a spacing.
    const Case cases[] = {
        {"a few cells", GridMethod::Idw, 0.7, 2.3},
        {"many cells: most decided by the distance transform", GridMethod::Idw, 0.1, 3.05},
        {"a blanking distance below the cell", GridMethod::Idw, 1.0, 0.6},
        {"the surface is blanked the same way", GridMethod::Surface, 0.7, 2.3},
    };
    for (const Case& c : cases) {
        GridOptions options;
        options.method = c.method;
        options.cell = c.cell;
        options.blank = c.blank;
        options.idwRadius = 200.0; // every node gets a value before blanking
        // West, east, south, north: 10 m beyond the readings' area on each side. The region's
        // diagonal is about 78 m, so a search radius of 200 reaches across it from any node, and a
        // node can only be empty because of blanking.
        options.region = GridRegion{90.0, 150.0, 190.0, 240.0};
        const GridOutcome out = makeGrid(points, options, {});
        ASSERT_TRUE(out.made) << c.name << ": " << out.error;
        EXPECT_DOUBLE_EQ(out.blank, c.blank);
        const GridNodes& n = out.grid.nodes;
        long kept = 0, blanked = 0, checked = 0;
        // The 0.1 m grid has about 300,000 nodes, and each check searches 400 readings, so only
        // every third row and column is looked at there.
        for (int r = 0; r < n.rows; r += (c.cell < 0.5 ? 3 : 1)) {
            for (int col = 0; col < n.columns; col += (c.cell < 0.5 ? 3 : 1)) {
                const double d = nearest(points, n.x(col), n.y(r));
                // A node practically at the blanking distance may fall on either side through
                // rounding, so it is not judged.
                if (std::fabs(d - c.blank) < 1e-9)
                    continue;
                ++checked;
                const bool has = Grid::hasData(out.grid.at(col, r));
                ASSERT_EQ(has, d < c.blank)
                    << c.name << ": node " << col << "," << r << " is " << d << " from the nearest reading";
                (has ? kept : blanked)++;
            }
        }
        // Guards against a grid that is nearly all full or all empty, where the comparison above
        // would prove little.
        EXPECT_GT(kept, checked / 10) << c.name;
        EXPECT_GT(blanked, checked / 10) << c.name;
        const GridNodes hole{n.x0, n.y0, n.cell, n.columns, n.rows};
        // The node nearest to the hole's centre is at most half a cell off on each axis, 0.71 m
        // for the 1 m cell, so it is still more than 7 m from any reading.
        const int hc = static_cast<int>(std::lround((120.0 - hole.x0) / hole.cell));
        const int hr = static_cast<int>(std::lround((215.0 - hole.y0) / hole.cell));
        EXPECT_FALSE(Grid::hasData(out.grid.at(hc, hr))) << c.name << ": the hole's middle";
    }
}

TEST(MakeGrid, BlankingDefaultsToTheLineSpacingAndNegativeKeepsEveryNode)
{
    const std::vector<GridPoint> points = parallelLines(6, 2.0, 20.0, 0.25, 90.0);
    GridOptions options;
    options.method = GridMethod::Idw;
    // Large enough to reach a reading from the farthest corner of the wider region used below,
    // about 22 m away. Without that, switching blanking off could still leave empty nodes and the
    // final count would not be 0.
    options.idwRadius = 50.0;
    GridOutcome out = makeGrid(points, options, {});
    ASSERT_TRUE(out.made) << out.error;
    EXPECT_NEAR(out.lineSpacing, 2.0, 1e-9);
    EXPECT_NEAR(out.blank, 2.0, 1e-9);
    EXPECT_NEAR(out.grid.nodes.cell, 0.5, 1e-9) << "a quarter of the line spacing";
    EXPECT_EQ(out.blankNodes, 0) << "the region is the readings' extent, all within a spacing of a line";

    // A quarter of the spacing, rounded down to round numbers.
    for (const auto& [spacing, cell] : {std::pair{1.004, 0.25}, std::pair{1.9, 0.25}, std::pair{3.0, 0.5},
                                        std::pair{0.7, 0.1}, std::pair{12.0, 2.5}, std::pair{30.0, 5.0}}) {
        const GridOutcome o = makeGrid(parallelLines(4, spacing, 40.0, 0.5, 90.0), options, {});
        ASSERT_TRUE(o.made) << o.error;
        EXPECT_DOUBLE_EQ(o.grid.nodes.cell, cell) << spacing;
    }

    // Reaches 20 m east of the first line and 10 m past the line ends, far more than the 2 m
    // blanking distance, so empty nodes must appear.
    options.region = GridRegion{499990.0, 500020.0, 4999990.0, 5000030.0};
    out = makeGrid(points, options, {});
    ASSERT_TRUE(out.made) << out.error;
    EXPECT_GT(out.blankNodes, 0);
    options.blank = -1.0;
    out = makeGrid(points, options, {});
    ASSERT_TRUE(out.made) << out.error;
    EXPECT_TRUE(std::isinf(out.blank));
    EXPECT_EQ(out.blankNodes, 0);
}

TEST(MakeGrid, RegionIsTheReadingsExtentInWholeCellsOrTheOneGiven)
{
    const std::vector<GridPoint> points = {{10.3, 20.6, 1.0, 0}, {12.9, 23.1, 2.0, 1}};
    GridOptions options;
    options.method = GridMethod::Idw;
    options.cell = 0.5;
    GridOutcome out = makeGrid(points, options, {});
    ASSERT_TRUE(out.made) << out.error;
    // The edges move outwards to multiples of the cell: 10.3 goes down to 10.0 and 12.9 up to
    // 13.0, 20.6 down to 20.5 and 23.1 up to 23.5.
    EXPECT_DOUBLE_EQ(out.grid.nodes.x0, 10.0);
    EXPECT_DOUBLE_EQ(out.grid.nodes.y0, 20.5);
    EXPECT_DOUBLE_EQ(out.grid.nodes.east(), 13.0);
    EXPECT_DOUBLE_EQ(out.grid.nodes.north(), 23.5);
    EXPECT_EQ(out.grid.values.size(), out.grid.nodes.count());

    options.region = GridRegion{9.0, 11.2, 20.0, 21.0};
    out = makeGrid(points, options, {});
    ASSERT_TRUE(out.made) << out.error;
    EXPECT_DOUBLE_EQ(out.grid.nodes.x0, 9.0);
    // Nodes sit on both edges, so the count is one more than the cells: 2.5 / 0.5 + 1 = 6.
    EXPECT_EQ(out.grid.nodes.columns, 6) << "east moves out to 11.5";
    EXPECT_EQ(out.grid.nodes.rows, 3);
    EXPECT_EQ(out.blocks, 1) << "the reading outside the region is left out";
}

TEST(MakeGrid, BothMethodsReproduceAPlaneInsideTheDataAndAReadingOnItsNode)
{
    // Readings along lines 1 m apart, between the nodes of a 0.25 m grid.
    const auto plane = [](double x, double y) { return 2.0 * x - 3.0 * y + 40.0; };
    std::vector<GridPoint> points;
    for (int line = 0; line <= 20; ++line)
        for (double y = 0.13; y < 20.0; y += 0.2)
            points.push_back({line + 0.3, y, plane(line + 0.3, y), line});
    struct Case {
        GridMethod method;
        double tolerance;
    };
    // Inverse distance is exact only where the neighbours sit evenly about
    // the node: between lines 1 m apart the nearer line pulls, by about a
    // tenth of the slope (3.6 a metre) here, against values spanning 100.
    // The spline holds a plane (its solver works on the residuals from the
    // best-fit plane, here none).
    for (const Case c : {Case{GridMethod::Idw, 0.4}, Case{GridMethod::Surface, 1e-3}}) {
        GridOptions options;
        options.method = c.method;
        options.idwRadius = 1.5;
        const GridOutcome out = makeGrid(points, options, {});
        ASSERT_TRUE(out.made) << out.error;
        ASSERT_NEAR(out.grid.nodes.cell, 0.25, 1e-9);
        const GridNodes& n = out.grid.nodes;
        double worst = 0.0;
        for (int r = 0; r < n.rows; ++r) {
            for (int col = 0; col < n.columns; ++col) {
                const double x = n.x(col), y = n.y(r);
                // Near the border a node has neighbours mainly on one side, which pulls an
                // inverse-distance mean off the plane, so only the interior is compared.
                if (x < 3.0 || x > 17.0 || y < 3.0 || y > 17.0)
                    continue;
                ASSERT_TRUE(Grid::hasData(out.grid.at(col, r)));
                worst = std::max(worst, std::fabs(out.grid.at(col, r) - plane(x, y)));
            }
        }
        EXPECT_LT(worst, c.tolerance) << (c.method == GridMethod::Idw ? "idw" : "surface");
    }

    GridOptions options;
    options.method = GridMethod::Idw;
    options.idwRadius = 1.5;
    // A reading exactly on a node gives that node its own value, whatever is near.
    std::vector<GridPoint> onNode = points;
    onNode.push_back({5.0, 5.0, 1000.0, 5});
    // Sets the three readings at x = 5.3 and y = 4.93, 5.13 and 5.33 to -50. They are the nearest
    // neighbours of node (5, 5), so any blending would drag it visibly below 1000.
    for (GridPoint& p : onNode)
        if (std::fabs(p.x - 5.3) < 1e-9 && std::fabs(p.y - 5.13) < 0.3)
            p.value = -50.0;
    // Fixed rather than derived, since the extra reading could change the line spacing and the
    // index arithmetic below divides by 0.25.
    options.cell = 0.25;
    const GridOutcome own = makeGrid(onNode, options, {});
    ASSERT_TRUE(own.made) << own.error;
    const int c = static_cast<int>(std::lround((5.0 - own.grid.nodes.x0) / 0.25));
    const int r = static_cast<int>(std::lround((5.0 - own.grid.nodes.y0) / 0.25));
    EXPECT_FLOAT_EQ(own.grid.at(c, r), 1000.0f);
}

TEST(MakeGrid, InverseDistanceWeightsByThePowerOfTheDistance)
{
    // Two readings 3 m apart: the nodes between them 1 and 2 m from each.
    struct Case {
        double power;
        double at1, at2;
    };
    // Weights are 1 / distance^power. At power 2 the node 1 m from the first reading has weights 1
    // and 1/4, giving 20 / 1.25 = 16, and its mirror gives 34; at power 1 they give 20 and 30. The
    // radius of 3.5 lets each node see both readings, and the end nodes, at distance 0, take their
    // reading's own value.
    for (const Case c : {Case{2.0, (10.0 + 40.0 / 4) / 1.25, (10.0 / 4 + 40.0) / 1.25},
                         Case{1.0, (10.0 + 40.0 / 2) / 1.5, (10.0 / 2 + 40.0) / 1.5}}) {
        GridOptions options;
        options.method = GridMethod::Idw;
        options.cell = 1.0;
        options.idwRadius = 3.5;
        options.idwPower = c.power;
        options.blank = -1.0;
        const GridOutcome out = makeGrid({{0.0, 0.0, 10.0, 0}, {3.0, 0.0, 40.0, 0}}, options, {});
        ASSERT_TRUE(out.made) << out.error;
        ASSERT_EQ(out.grid.nodes.columns, 4);
        EXPECT_FLOAT_EQ(out.grid.at(0, 0), 10.0f) << c.power;
        EXPECT_NEAR(out.grid.at(1, 0), c.at1, 1e-4) << c.power;
        EXPECT_NEAR(out.grid.at(2, 0), c.at2, 1e-4) << c.power;
        EXPECT_FLOAT_EQ(out.grid.at(3, 0), 40.0f) << c.power;
    }
}

TEST(MakeGrid, RefusesWhatCannotBeMade)
{
    GridOptions options;
    GridOutcome out = makeGrid({}, options, {});
    EXPECT_FALSE(out.made);
    EXPECT_NE(out.error.find("no positioned readings"), std::string::npos) << out.error;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One reading lacks a coordinate and the other a value. Either makes it unusable, so the
    // outcome is the same as for an empty list.
    out = makeGrid({{nan, 1.0, 1.0, 0}, {1.0, 1.0, nan, 0}}, options, {});
    EXPECT_FALSE(out.made);
    EXPECT_NE(out.error.find("no positioned readings"), std::string::npos) << out.error;

    out = makeGrid(parallelLines(1, 1.0, 30.0, 0.5, 90.0), options, {});
    EXPECT_FALSE(out.made) << "one line, no cell: no spacing to take the cell from";
    EXPECT_NE(out.error.find("give the cell size"), std::string::npos) << out.error;
    options.cell = 0.5;
    out = makeGrid(parallelLines(1, 1.0, 30.0, 0.5, 90.0), options, {});
    ASSERT_TRUE(out.made) << out.error;
    EXPECT_DOUBLE_EQ(out.blank, 1.0) << "one line: two cells";

    // 100 km by 100 km at a centimetre: 10^14 nodes.
    options.cell = 0.01;
    out = makeGrid({{0.0, 0.0, 1.0, 0}, {1e5, 1e5, 2.0, 1}}, options, {});
    EXPECT_FALSE(out.made);
    EXPECT_TRUE(out.grid.values.empty());
    // Rebuilds the refused lattice: 1e5 / 0.01 steps plus one node per axis. The method is never
    // set in this test, so the estimate for Surface also pins down the default method.
    GridNodes huge;
    huge.cell = 0.01;
    huge.columns = 10000001;
    huge.rows = 10000001;
    EXPECT_EQ(out.memoryNeeded, gridMemoryNeeded(huge, GridMethod::Surface, 2));
    EXPECT_GT(out.memoryNeeded, options.memoryLimit);
    EXPECT_NE(out.error.find("10000001 x 10000001 nodes"), std::string::npos) << out.error;
    // Keeps just the leading digits, so the search does not depend on how the message writes the
    // rest.
    const std::string size = std::to_string(out.memoryNeeded / (1ull << 30) / 1000); // thousands of GB
    EXPECT_NE(out.error.find("would take " + size), std::string::npos) << out.error;
    EXPECT_NE(out.error.find(" GB, more than the 4.0 GB allowed"), std::string::npos) << out.error;

    // Just above a small limit: refused; at it: made.
    options.cell = 1.0;
    const std::vector<GridPoint> two = {{0.0, 0.0, 1.0, 0}, {99.0, 99.0, 2.0, 1}};
    GridNodes nodes;
    nodes.columns = 100;
    nodes.rows = 100;
    // One byte too little must refuse, and adding it back must succeed: the limit itself is still
    // allowed.
    options.memoryLimit = gridMemoryNeeded(nodes, GridMethod::Surface, 2) - 1;
    out = makeGrid(two, options, {});
    EXPECT_FALSE(out.made);
    EXPECT_NE(out.error.find("would take 1 MB"), std::string::npos) << out.error;
    options.memoryLimit += 1;
    EXPECT_TRUE(makeGrid(two, options, {}).made);
}

TEST(MakeGrid, ProgressRisesToTheEndAndFalseStops)
{
    const std::vector<GridPoint> points = parallelLines(20, 1.0, 40.0, 0.2, 90.0);
    for (GridMethod method : {GridMethod::Idw, GridMethod::Surface}) {
        GridOptions options;
        options.method = method;
        std::vector<double> told;
        const GridOutcome out = makeGrid(points, options, [&](double share) {
            told.push_back(share);
            return true;
        });
        ASSERT_TRUE(out.made) << out.error;
        ASSERT_GE(told.size(), 3u);
        for (std::size_t i = 1; i < told.size(); ++i)
            EXPECT_GE(told[i], told[i - 1]);
        EXPECT_DOUBLE_EQ(told.back(), 1.0);

        int calls = 0;
        // Returns true on the first call and false on the second, so the run is stopped after it
        // has begun. The full run above reports at least three times, so this comes before its
        // end.
        const GridOutcome stopped = makeGrid(points, options, [&](double) { return ++calls < 2; });
        EXPECT_FALSE(stopped.made);
        EXPECT_TRUE(stopped.grid.values.empty());
    }
}

} // namespace
