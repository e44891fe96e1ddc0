// z31 render --grid: the survey's own grid under its swaths. Between the
// swaths the picture takes the grid's colours (the swaths' colour scale);
// the swaths' own pixels stay as they were; beyond the blanking distance of
// the survey nothing is added. A simulated 2 m-spaced walk, one survey line
// walked back and forth, with the scale from the readings.
#include "PicturePixels.h"
#include "ToolRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using z31::test::gridUnderSwaths;
using z31::test::GridUnderSwaths;
using z31::test::runZ31;
using z31::test::ToolRun;

constexpr int WINDOW = 800;

class RenderSurveyGrid : public z31::test::ToolHomeTest {
protected:
    RenderSurveyGrid() : ToolHomeTest("z31-rendersurveygrid") {}
    void SetUp() override
    {
        ToolHomeTest::SetUp();
        const ToolRun run = runZ31(home_, {"sim", "--write", path("WALK.T31"), "--positions", "600", "--line-spacing",
                                           "2", "--seed", "3"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    ToolRun render(const char* png, QStringList more)
    {
        QStringList args{"render", path("WALK.T31"), "--png", path(png), "--scale", "auto"};
        return runZ31(home_, args + more);
    }
};

TEST_F(RenderSurveyGrid, GridColoursFillBetweenTheSwathsAndStopAtTheBlankingDistance)
{
    const ToolRun plainRun = render("plain.png", {});
    ASSERT_EQ(plainRun.exitCode, 0) << plainRun.output;
    const ToolRun gridRun = render("grid.png", {"--grid"});
    ASSERT_EQ(gridRun.exitCode, 0) << gridRun.output;
    const std::size_t at = gridRun.output.find("grid under the survey: surface, ");
    ASSERT_NE(at, std::string::npos) << gridRun.output;
    double blank = 0.0;
    ASSERT_NE(gridRun.output.find("blanked beyond "), std::string::npos);
    ASSERT_EQ(
        std::sscanf(gridRun.output.c_str() + gridRun.output.find("blanked beyond "), "blanked beyond %lf", &blank), 1);
    int mapSize = 0;
    ASSERT_EQ(std::sscanf(gridRun.output.c_str() + gridRun.output.find("map size "), "map size %d", &mapSize), 1);
    const double pixelsPerMetre = (WINDOW - 2.0) / mapSize;

    const QImage plain(path("plain.png")), grid(path("grid.png"));
    ASSERT_EQ(plain.size(), grid.size());
    // The swaths' box in the plain picture; inside it, 2 m in from its edges,
    // the white between the swaths takes the grid's colours.
    const GridUnderSwaths g = gridUnderSwaths(plain, grid, WINDOW, static_cast<int>(2.0 * pixelsPerMetre));
    const int x0 = g.x0, x1 = g.x1, y0 = g.y0, y1 = g.y1;
    const long swath = g.swath, swathKept = g.swathKept, gaps = g.gaps, filled = g.filled;
    ASSERT_GT(swath, WINDOW * WINDOW / 10);
    EXPECT_EQ(swathKept, swath) << "a swath pixel wins over the grid";

    ASSERT_GT(gaps, 1000) << "the 2 m walk leaves white between its 1 m swaths";
    EXPECT_GT(filled, gaps * 95 / 100) << filled << " of " << gaps;

    // Beyond the blanking distance (and a cell's rounding) of the swaths' box: nothing new.
    const int out = static_cast<int>((blank + 1.0) * pixelsPerMetre) + 2;
    long beyond = 0, changed = 0;
    for (int y = 0; y < WINDOW; ++y)
        for (int x = 0; x < WINDOW; ++x)
            if (x < x0 - out || x > x1 + out || y < y0 - out || y > y1 + out) {
                ++beyond;
                changed += grid.pixel(x, y) != plain.pixel(x, y);
            }
    ASSERT_GT(beyond, 10000);
    EXPECT_EQ(changed, 0);

    // Inverse distance with a finer cell gives a grid too.
    const ToolRun idw = render("idw.png", {"--grid", "--grid-method", "idw", "--grid-cell", "0.25"});
    ASSERT_EQ(idw.exitCode, 0) << idw.output;
    EXPECT_NE(idw.output.find("grid under the survey: inverse distance, "), std::string::npos) << idw.output;
    EXPECT_NE(idw.output.find("nodes of 0.250 "), std::string::npos) << idw.output;
}

TEST_F(RenderSurveyGrid, BadGridOptionsAreUsageErrors)
{
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"--grid", "--grid-method", "spline"}, "--grid-method is surface or idw"},
        {{"--grid", "--grid-cell", "0"}, "--grid-cell is the map units between grid nodes"},
        {{"--grid", "--grid-cell", "x"}, "--grid-cell is the map units between grid nodes"},
        {{"--grid-method", "idw"}, "--grid-method and --grid-cell go with --grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = render("bad.png", c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    const ToolRun positions = render("positions.png", {"--grid", "--view", "positions"});
    EXPECT_EQ(positions.exitCode, 0) << positions.output;
    EXPECT_NE(positions.output.find("no grid under the survey: the positions view has no values"), std::string::npos)
        << positions.output;
}

} // namespace
