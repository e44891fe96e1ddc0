#include "map/CoverageGrid.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using namespace z31;

namespace {

// A north-south line of bars 0.5 m apart with a 1 m swath centred on
// `easting`, from northing `from` to `to` (either way). Walking south the
// left end is the east one, as the bars of a real track lie.
void walk(CoverageGrid& grid, int pass, double easting, double from, double to, Tick& tick, double swath = 1.0)
{
    const double step = to > from ? 0.5 : -0.5;
    const double side = to > from ? swath / 2.0 : -swath / 2.0;
    for (double n = from; step > 0 ? n <= to + 1e-9 : n >= to - 1e-9; n += step) {
        grid.addBar(tick, pass, BarEnds{easting - side, n, easting + side, n});
        tick += 500;
    }
}

std::vector<int> walkReported(CoverageGrid& grid, int pass, double easting, double from, double to, Tick& tick)
{
    std::vector<int> reported;
    const double step = to > from ? 0.5 : -0.5;
    const double side = to > from ? 0.5 : -0.5;
    for (double n = from; step > 0 ? n <= to + 1e-9 : n >= to - 1e-9; n += step) {
        for (int id : grid.addBar(tick, pass, BarEnds{easting - side, n, easting + side, n}))
            reported.push_back(id);
        tick += 500;
    }
    return reported;
}

} // namespace

TEST(CoverageGrid, AreaAndShareOfTheHull)
{
    struct Case {
        const char* name;
        double swath;      // m
        double secondLine; // easting of the second line's centre; 0: none
        double area;       // m²
        double share;
    };
    const Case cases[] = {
        {"one line 20 m by 1 m", 1.0, 0.0, 20.0, 1.0},
        {"two lines touching", 1.0, 1.0, 40.0, 1.0},
        {"two lines 1 m apart", 1.0, 2.0, 40.0, 40.0 / 60.0}, // hull 3 m by 20 m
        // 5 cm cells: the swath's ends fall on cell centres, which count once.
        {"narrow swath, ends on cell centres", 0.25, 0.25, 10.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageGrid grid(c.swath, c.swath / 2.0);
        Tick tick = 0;
        walk(grid, 1, 0.0, 0.0, 20.0, tick, c.swath);
        if (c.secondLine != 0.0)
            walk(grid, 2, c.secondLine, 20.0, 0.0, tick, c.swath);
        EXPECT_NEAR(grid.coveredArea(), c.area, 1e-9);
        EXPECT_NEAR(grid.coveredShare(), c.share, 1e-9);
    }
}

TEST(CoverageGrid, GapBetweenLinesAgainstTheHoleWidth)
{
    // Swath 1 m, hole width 0.5 m, cells of 0.125 m: the gap is resolved to a
    // cell, so "at", "under" and "over" are one cell apart.
    struct Case {
        const char* name;
        double spacing; // between the two lines' centres, m
        std::size_t holes;
    };
    const Case cases[] = {
        {"touching", 1.0, 0},
        {"gap one cell under the width", 1.375, 0},
        {"gap at the width", 1.5, 0},
        {"gap one cell over the width", 1.625, 1},
        {"gap of a swath", 2.0, 1},
        {"lines several swaths apart", 5.0, 1},
        {"beyond the reach: another block", 12.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageGrid grid(1.0, 0.5);
        Tick tick = 0;
        walk(grid, 1, 0.0, 0.0, 10.0, tick);
        const std::vector<int> reported = walkReported(grid, 2, c.spacing, 10.0, 0.0, tick);
        EXPECT_EQ(reported.size(), c.holes);
        ASSERT_EQ(grid.holes().size(), c.holes);
        if (c.holes == 1) {
            const CoverageHole& hole = grid.holes().front();
            EXPECT_EQ(hole.pass, 2);
            EXPECT_NEAR(hole.width, c.spacing - 1.0, grid.cellSize());
            EXPECT_NEAR(hole.length, 10.0, 0.5);
        }
    }
}

TEST(CoverageGrid, AHoleFilledByALaterLineGoesAway)
{
    // Lines at 0 and 2.5 m leave a 1.5 m gap from 0.5 to 2.0 m.
    struct Case {
        const char* name;
        double easting; // the third line's centre
        double from;    // its northings
        double to;
        std::size_t holesLeft;
    };
    const Case cases[] = {
        {"through the middle", 1.25, 0.0, 10.0, 0},
        {"leaving exactly the width", 1.0, 0.0, 10.0, 0},
        {"leaving a cell more than the width", 0.9, 0.0, 10.0, 1},
        {"over half the length", 1.25, 0.0, 5.0, 1},
        {"beside the survey, out of reach", 20.0, 0.0, 10.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageGrid grid(1.0, 0.5);
        Tick tick = 0;
        walk(grid, 1, 0.0, 0.0, 10.0, tick);
        walk(grid, 2, 2.5, 10.0, 0.0, tick);
        ASSERT_EQ(grid.holes().size(), 1u);
        const std::size_t samplesBefore = grid.holes().front().samples.size();
        walk(grid, 3, c.easting, c.from, c.to, tick);
        ASSERT_EQ(grid.holes().size(), c.holesLeft);
        if (c.holesLeft == 1 && c.to - c.from < 10.0) {
            EXPECT_LT(grid.holes().front().samples.size(), samplesBefore);
        }
    }
}

TEST(CoverageGrid, AShortPocketIsNoHole)
{
    // The second line strays 1 m out for one bar only: a gap wider than the
    // hole width but shorter along the track than it.
    CoverageGrid grid(1.0, 0.5);
    Tick tick = 0;
    walk(grid, 1, 0.0, 0.0, 10.0, tick);
    for (double n = 10.0; n >= 0.0; n -= 0.5) {
        const double e = n == 5.0 ? 2.0 : 1.0;
        grid.addBar(tick, 2, BarEnds{e + 0.5, n, e - 0.5, n});
        tick += 500;
    }
    EXPECT_TRUE(grid.holes().empty());
}

TEST(CoverageGrid, TheLegsOfOneLineWalkedBackAndForthAreCheckedAgainstEachOther)
{
    // One pass: north along 0 m, a U-turn of radius 1 m about (1, 10), south
    // along 2 m: its legs leave a 1 m gap.
    struct Case {
        const char* name;
        double radius; // of the turn, m
        std::size_t holes;
    };
    const Case cases[] = {{"legs 2 m apart", 1.0, 1}, {"legs 1 m apart: touching", 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageGrid grid(1.0, 0.5);
        Tick tick = 0;
        for (double n = 0.0; n <= 10.0; n += 0.5, tick += 500)
            grid.addBar(tick, 1, BarEnds{-0.5, n, 0.5, n});
        const double pi = 3.14159265358979323846;
        for (int k = 1; k < 8; ++k, tick += 500) {
            const double a = pi - k * pi / 8.0;
            const double e = c.radius + c.radius * std::cos(a);
            const double n = 10.0 + c.radius * std::sin(a);
            grid.addBar(tick, 1,
                        BarEnds{e + 0.5 * std::cos(a), n + 0.5 * std::sin(a), e - 0.5 * std::cos(a),
                                n - 0.5 * std::sin(a)});
        }
        const double back = 2.0 * c.radius;
        for (double n = 10.0; n >= 0.0; n -= 0.5, tick += 500)
            grid.addBar(tick, 1, BarEnds{back + 0.5, n, back - 0.5, n});
        EXPECT_EQ(grid.holes().size(), c.holes);
    }
}
