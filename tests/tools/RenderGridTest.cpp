// z31 render's grid: a simulated 1 km survey at fit all gets lines a readable
// distance apart, labelled with their coordinates, whatever the settings'
// interval (2 m by default, a few pixels at this scale); --grid-lines M asks for
// an interval, and a bad one is a usage error.
#include "ToolRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

constexpr int WINDOW = 800;
constexpr QRgb GRID = 0xFFC0C0C0u;
constexpr QRgb BLACK = 0xFF000000u;

bool isGrid(const QImage& image, int x, int y) { return (image.pixel(x, y) | 0xFF000000u) == GRID; }
bool isBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) | 0xFF000000u) == BLACK; }

// The map's north-south grid lines right of the northings' labels: columns
// grey in at least a third of the rows of the band from y0 to y1 that no
// east-west line crosses. The band lies north of the track, so only lines
// and labels are in it.
constexpr int LABELS_RIGHT = 80;
std::vector<int> gridColumns(const QImage& image, int y0, int y1)
{
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y) {
        int grey = 0;
        for (int x = 0; x < WINDOW; ++x)
            grey += isGrid(image, x, y);
        if (grey < WINDOW / 2)
            rows.push_back(y);
    }
    std::vector<int> columns;
    for (int x = LABELS_RIGHT; x < WINDOW; ++x) {
        int grey = 0;
        for (const int y : rows)
            grey += isGrid(image, x, y);
        if (!rows.empty() && 3 * grey >= static_cast<int>(rows.size()))
            columns.push_back(x);
    }
    return columns;
}

// Rows that are grid grey in more than half of the window's width.
std::vector<int> gridRows(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < WINDOW; ++y) {
        int grey = 0;
        for (int x = 0; x < WINDOW; ++x)
            grey += isGrid(image, x, y);
        if (2 * grey > WINDOW)
            rows.push_back(y);
    }
    return rows;
}

bool blackWithin(const QImage& image, int left, int top, int right, int bottom)
{
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, WINDOW); ++x)
            if (isBlack(image, x, y))
                return true;
    return false;
}

class RenderGrid : public z31::test::ToolHomeTest {
protected:
    RenderGrid() : ToolHomeTest("z31-rendergrid") {}
    void SetUp() override
    {
        ToolHomeTest::SetUp();
        const ToolRun run =
            runZ31(home_, {"sim", "--write", path("BIG.T31"), "--positions", "28800", "--area", "1000", "--seed", "7"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
};

TEST_F(RenderGrid, ALargeSurveysPictureHasAReadableLabelledGrid)
{
    const ToolRun run = runZ31(home_, {"render", path("BIG.T31"), "--png", path("big.png")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("map size 1155"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("grid: 100 m (readable at this scale)"), std::string::npos) << run.output;
    const QImage image(path("big.png"));
    ASSERT_EQ(image.size(), QSize(WINDOW + 160, WINDOW));

    // 100 m at 798 px per 1155 m: 69.1 px apart, in the 30 rows above the track.
    const double spacing = 100.0 * 798 / 1155;
    const std::vector<int> columns = gridColumns(image, 2, 32);
    ASSERT_GE(columns.size(), 10u);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i] - columns[i - 1], spacing, 1.0) << "lines at " << columns[i - 1] << ", " << columns[i];
    const std::vector<int> rows = gridRows(image);
    ASSERT_GE(rows.size(), 10u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i] - rows[i - 1], spacing, 1.0) << "lines at " << rows[i - 1] << ", " << rows[i];

    // Each line's coordinate is written at the window's edge: eastings on the
    // bottom under their line, northings on the left across theirs (the
    // corner's easting gives way to the northing there).
    for (const int x : columns) {
        if (x < WINDOW - 40) {
            EXPECT_TRUE(blackWithin(image, x - 30, WINDOW - 20, x + 30, WINDOW)) << "no easting at x " << x;
        }
    }
    for (const int y : rows) {
        if (y > 10 && y < WINDOW - 30) {
            EXPECT_TRUE(blackWithin(image, 0, y - 9, 70, y + 9)) << "no northing at y " << y;
        }
    }
}

TEST_F(RenderGrid, GridAsksForAnInterval)
{
    struct Case {
        const char* option;
        const char* value;
        double metres;
        const char* says;
    };
    const Case cases[] = {
        {"--grid-lines", "50", 50.0, "grid: 50 m (--grid-lines)"},
        {"--grid-lines", "200", 200.0, "grid: 200 m (--grid-lines)"},
        {"--grid-lines=20", nullptr, 20.0, "grid: 20 m (--grid-lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        QStringList args{"render", path("BIG.T31"), "--png", path("grid.png"), c.option};
        if (c.value)
            args << c.value;
        const ToolRun run = runZ31(home_, args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        const std::vector<int> columns = gridColumns(QImage(path("grid.png")), 2, 32);
        ASSERT_GE(columns.size(), 3u);
        for (std::size_t i = 1; i < columns.size(); ++i)
            EXPECT_NEAR(columns[i] - columns[i - 1], c.metres * 798 / 1155, 1.0);
    }
}

TEST_F(RenderGrid, BadIntervalsAreUsageErrors)
{
    for (const char* grid : {"0", "-5", "0.4", "abc", "10m", "", "nan", "inf", "1e7"}) {
        SCOPED_TRACE(grid);
        const ToolRun run = runZ31(home_, {"render", path("BIG.T31"), "--png", path("bad.png"), "--grid-lines", grid});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("z31 render: --grid-lines is the map units between grid lines, a number from 0.5 to "
                                  "1000000, not '" +
                                  std::string(grid) + "'"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(home_ / "bad.png"));
    }
    const ToolRun missing = runZ31(home_, {"render", path("BIG.T31"), "--png", path("bad.png"), "--grid-lines"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("--grid-lines needs a value"), std::string::npos) << missing.output;

    const ToolRun help = runZ31(home_, {"render", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("[--grid-lines M]"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  --grid-lines M "), std::string::npos) << help.output;
}

// Pixels of the map window that are the track's: neither white, black nor grid grey.
int trackPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < WINDOW; ++y)
        for (int x = 0; x < WINDOW; ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            n += p != 0xFFFFFFFFu && p != BLACK && p != GRID;
        }
    return n;
}

TEST_F(RenderGrid, CentreShowsOnePlaceOfTheSurveyCloseUp)
{
    // The walk's first line starts at the run's start and runs north; the
    // middle of the track at 5 m across lies between two lines, 32 m apart.
    const ToolRun info = runZ31(home_, {"info", path("BIG.T31")});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    double e = 0.0, n = 0.0;
    const std::size_t at = info.output.find("start position  E ");
    ASSERT_NE(at, std::string::npos) << info.output;
    ASSERT_EQ(std::sscanf(info.output.c_str() + at, "start position  E %lf N %lf", &e, &n), 2) << info.output;
    const std::string onFirstLine = std::to_string(e) + "," + std::to_string(n + 100.0);

    const ToolRun middle = runZ31(home_, {"render", path("BIG.T31"), "--png", path("middle.png"), "--map-size", "5"});
    ASSERT_EQ(middle.exitCode, 0) << middle.output;
    EXPECT_EQ(trackPixels(QImage(path("middle.png"))), 0);
    const ToolRun close = runZ31(home_, {"render", path("BIG.T31"), "--png", path("close.png"), "--map-size", "5",
                                         "--centre", QString::fromStdString(onFirstLine)});
    ASSERT_EQ(close.exitCode, 0) << close.output;
    EXPECT_GT(trackPixels(QImage(path("close.png"))), WINDOW * WINDOW / 10) << onFirstLine;

    for (const char* bad : {"445515", "a,b", "1,nan"}) {
        const ToolRun run = runZ31(home_, {"render", path("BIG.T31"), "--png", path("bad.png"), "--centre", bad});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.output.find("--centre is EASTING,NORTHING"), std::string::npos) << run.output;
    }
}

} // namespace
