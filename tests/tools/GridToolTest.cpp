// z31 grid on simulated surveys: what GIS software reads back from the
// GeoTIFF (coordinate system, pixel-is-area geotransform, size, no-data), the
// Surfer grid and the x y z nodes, and the refusals.
#include "ToolRun.h"

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

// Returns whatever gdalinfo printed. If it can't start or exceeds 60 seconds, the returned text
// says so, which makes the callers' searches for expected text fail and shows up in their
// messages. A check that something is absent would still pass on that text, so pair it with one
// that something is present, such as the driver.
std::string gdalinfo(const fs::path& file)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("gdalinfo", QStringList{QString::fromStdString(file.string())});
    if (!p.waitForFinished(60000))
        return "gdalinfo did not run (the test stage installs gdal-bin)";
    return p.readAll().toStdString();
}

// The numbers after `label` in `text`, as the summary or gdalinfo print them.
std::vector<double> numbersAfter(const std::string& text, const std::string& label, std::size_t count)
{
    // Only the first occurrence of the label counts, and fewer than `count` numbers come back when
    // the text runs out. Text between numbers is skipped, line ends included, so a short line is
    // topped up from the lines below it. A hyphen right before a digit reads as a minus: "10-20"
    // gives 10 and -20.
    std::vector<double> out;
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return out;
    static const std::regex number("-?\\d+(\\.\\d+)?(e[-+]?\\d+)?");
    // The regex iterators point into this string, so it has to be a named copy that outlives the
    // loop.
    const std::string rest = text.substr(at + label.size());
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number);
         it != std::sregex_iterator() && out.size() < count; ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

// The defaults mark what was not found: zeros for the grid and -1 for the node count, which 0
// could not signal because it is a possible count.
struct Summary {
    int columns = 0, rows = 0;
    double cell = 0.0, west = 0.0, east = 0.0, south = 0.0, north = 0.0;
    long withValue = -1;
};

// Each group of numbers is taken whole or not at all. The "nodes: " group has to be read before
// "blank: ", because the count of nodes with a value is worked out from columns and rows.
Summary summaryOf(const std::string& output)
{
    Summary s;
    const auto nodes = numbersAfter(output, "nodes: ", 3);
    if (nodes.size() == 3) {
        s.columns = static_cast<int>(nodes[0]);
        s.rows = static_cast<int>(nodes[1]);
        s.cell = nodes[2];
    }
    const auto region = numbersAfter(output, "region: ", 4);
    if (region.size() == 4) {
        s.west = region[0];
        s.east = region[1];
        s.south = region[2];
        s.north = region[3];
    }
    const auto blank = numbersAfter(output, "blank: ", 3);
    if (blank.size() == 3)
        s.withValue = static_cast<long>(s.columns) * s.rows - static_cast<long>(blank[1]);
    return s;
}

class GridTool : public z31::test::ToolHomeTest {
protected:
    GridTool() : ToolHomeTest("z31-grid") {}
    void simulate(const char* name, QStringList more = {})
    {
        // The antenna where the settings' offsets say, so the lines lie 1 m apart.
        const ToolRun run = runZ31(home_, QStringList{"sim", "--write", path(name), "--positions", "600", "--seed", "5",
                                                      "--antenna-offset", "-0.3:0"} +
                                              more);
        // A fatal assertion in a helper leaves only the helper. The calling test carries on and
        // meets the missing survey in its own checks.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
};

TEST_F(GridTool, GeoTiffCarriesTheUtmZoneNodeCentredPixelsAndNoData)
{
    simulate("S.T31");
    const ToolRun run = runZ31(home_, {"grid", path("S.T31"), "--out", path("s.tif"), "--method", "idw"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Summary s = summaryOf(run.output);
    EXPECT_DOUBLE_EQ(s.cell, 0.25) << "a quarter of the 1 m line spacing\n" << run.output;
    const std::size_t spacingAt = run.output.find("median line spacing ");
    ASSERT_NE(spacingAt, std::string::npos) << run.output;
    // 20 is the length of the label including its trailing space; stod stops at the first
    // character after the number.
    EXPECT_NEAR(std::stod(run.output.substr(spacingAt + 20)), 1.0, 0.02) << run.output;
    ASSERT_GT(s.columns, 50) << run.output;
    // Nodes lie on both edges of the region, so the span is one cell less than the column count:
    // 101 columns of 0.25 m cover 25 m.
    EXPECT_NEAR(s.east - s.west, (s.columns - 1) * s.cell, 1e-6);
    // The remainder is measured to the nearest multiple, so a west edge a hair below one gives a
    // tiny negative number, not almost a whole cell.
    EXPECT_NEAR(std::remainder(s.west, s.cell), 0.0, 1e-6) << "nodes on whole multiples of the cell";

    const std::string info = gdalinfo(home_ / "s.tif");
    EXPECT_NE(info.find("Driver: GTiff"), std::string::npos) << info;
    // EPSG 32618 is WGS 84 / UTM zone 18N, which spans 78 to 72 degrees west.
    EXPECT_NE(info.find("ID[\"EPSG\",32618]"), std::string::npos) << info;
    EXPECT_NE(info.find("Size is " + std::to_string(s.columns) + ", " + std::to_string(s.rows)), std::string::npos)
        << info;
    const auto origin = numbersAfter(info, "Origin = (", 2);
    const auto pixel = numbersAfter(info, "Pixel Size = (", 2);
    ASSERT_EQ(origin.size(), 2u) << info;
    ASSERT_EQ(pixel.size(), 2u) << info;
    // GDAL's origin is the outer corner of the north-west pixel, half a cell out from the node at
    // its centre: a west node at 100 with 0.25 m cells puts it at 99.875.
    EXPECT_NEAR(origin[0], s.west - s.cell / 2, 1e-6) << info;
    EXPECT_NEAR(origin[1], s.north + s.cell / 2, 1e-6) << info;
    EXPECT_NEAR(pixel[0], s.cell, 1e-9);
    // Negative because rows run from north to south.
    EXPECT_NEAR(pixel[1], -s.cell, 1e-9);
    EXPECT_NE(info.find("AREA_OR_POINT=Area"), std::string::npos) << info;
    EXPECT_NE(info.find("NoData Value=-99999"), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(home_ / "s.part.tif"));
}

TEST_F(GridTool, SurferGridAndXyzNodes)
{
    simulate("S.T31");
    const ToolRun grd = runZ31(home_, {"grid", path("S.T31"), "--out", path("s.grd"), "--cell", "0.5"});
    ASSERT_EQ(grd.exitCode, 0) << grd.output;
    const Summary g = summaryOf(grd.output);
    EXPECT_DOUBLE_EQ(g.cell, 0.5);
    const std::string info = gdalinfo(home_ / "s.grd");
    EXPECT_NE(info.find("Driver: GS7BG"), std::string::npos) << info;
    EXPECT_NE(info.find("Size is " + std::to_string(g.columns) + ", " + std::to_string(g.rows)), std::string::npos)
        << info;
    const auto origin = numbersAfter(info, "Origin = (", 2);
    ASSERT_EQ(origin.size(), 2u) << info;
    EXPECT_NEAR(origin[0], g.west - g.cell / 2, 1e-4) << info;
    EXPECT_NEAR(origin[1], g.north + g.cell / 2, 1e-4) << info;
    EXPECT_NE(info.find("NoData Value=1.70141"), std::string::npos) << "Surfer's blank value\n" << info;

    // --blank 0.3 leaves nodes between the lines empty: xyz leaves them out.
    const ToolRun xyz = runZ31(home_, {"grid", path("S.T31"), "--out", path("out.txt"), "--format", "xyz", "--method",
                                       "idw", "--blank", "0.3", "--radius", "1"});
    ASSERT_EQ(xyz.exitCode, 0) << xyz.output;
    const Summary x = summaryOf(xyz.output);
    // Also stops the test when no blank count was read, since withValue is then -1.
    ASSERT_GT(x.withValue, 0) << xyz.output;
    EXPECT_LT(x.withValue, static_cast<long>(x.columns) * x.rows) << xyz.output;
    std::ifstream in(home_ / "out.txt");
    long lines = 0;
    // Higher than any northing, so the first row passes the order check.
    double lastY = 1e300;
    for (std::string line; std::getline(in, line); ++lines) {
        std::istringstream fields(line);
        double e = 0, n = 0, v = 0;
        ASSERT_TRUE(fields >> e >> n >> v) << line;
        EXPECT_NEAR(std::remainder(e - x.west, x.cell), 0.0, 1e-3) << line;
        EXPECT_NEAR(std::remainder(n - x.south, x.cell), 0.0, 1e-3) << line;
        EXPECT_TRUE(e >= x.west - 1e-6 && e <= x.east + 1e-6 && n >= x.south - 1e-6 && n <= x.north + 1e-6) << line;
        // The lower bound also catches a no-data marker such as -99999 written out as if it were a
        // value.
        EXPECT_TRUE(std::isfinite(v) && v > -1000.0) << line;
        // Nodes of one row share a northing, so it may stay equal but not rise.
        EXPECT_LE(n, lastY + 1e-9) << "the northern row first";
        lastY = n;
    }
    EXPECT_EQ(lines, x.withValue);
}

TEST_F(GridTool, LocalGridSurveysHaveNoCoordinateSystem)
{
    simulate("RTS.T31", {"--gps-kind", "3"});
    const ToolRun run = runZ31(home_, {"grid", path("RTS.T31"), "--out", path("rts.tif")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("local grid, metres (no EPSG code)"), std::string::npos) << run.output;
    const std::string info = gdalinfo(home_ / "rts.tif");
    EXPECT_NE(info.find("Driver: GTiff"), std::string::npos) << info;
    // Means something only together with the driver check above, as an error text from gdalinfo
    // would not contain EPSG either.
    EXPECT_EQ(info.find("EPSG"), std::string::npos) << info;
    EXPECT_NE(info.find("NoData Value=-99999"), std::string::npos) << info;
}

TEST_F(GridTool, NoPositionsTooLargeAndUsage)
{
    // A GPS run whose receiver never gave a fix.
    z31::SurveyConfig config;
    std::string out;
    z31::appendFileHeader(out, config, false, "NOFIX", 0.0, 0.0, -9);
    z31::appendLineHeader(out, "1.00", "", 0.0, 2, 1.0, z31::LocalTime{2024, 5, 17, 9, 0, 0, 0});
    // Two readings and no position record, which gives the counts of 2 in the expected message.
    z31::appendReadingRecord(out, "T$-4000-0120", 1000);
    z31::appendReadingRecord(out, "T$-4000-0120", 1100);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool opens it.
    std::ofstream(home_ / "NOFIX.T31", std::ios::binary) << out;
    const ToolRun none = runZ31(home_, {"grid", path("NOFIX.T31"), "--out", path("n.tif")});
    EXPECT_EQ(none.exitCode, 1) << none.output;
    EXPECT_NE(none.output.find("none of its 2 readings has a position (2 on lines without a GPS fix)"),
              std::string::npos)
        << none.output;
    EXPECT_FALSE(fs::exists(home_ / "n.tif"));

    simulate("S.T31");
    // Cells 1250 times finer than 0.25 m in each direction mean about 1.6 million times as many
    // nodes.
    const ToolRun huge = runZ31(home_, {"grid", path("S.T31"), "--out", path("h.tif"), "--cell", "0.0002"});
    EXPECT_EQ(huge.exitCode, 1) << huge.output;
    EXPECT_TRUE(std::regex_search(huge.output, std::regex("would take [0-9.]+ GB, more than the 4.0 GB allowed")))
        << huge.output;
    EXPECT_FALSE(fs::exists(home_ / "h.tif"));

    for (const QStringList& args :
         {QStringList{"--out", path("x.png")}, QStringList{"--out", path("x.tif"), "--method", "kriging"},
          QStringList{"--out", path("x.tif"), "--tension", "1.5"}, QStringList{"--out", path("x.tif"), "--cell", "0"},
          QStringList{"--out", path("x.tif"), "--format", "png"}, QStringList{}}) {
        // The survey exists and is readable by now, so the arguments alone decide the outcome:
        // exit code 2 with the usage text, against 1 for the refusals above. The empty list stands
        // for a call without --out.
        const ToolRun usage = runZ31(home_, QStringList{"grid", path("S.T31")} + args);
        EXPECT_EQ(usage.exitCode, 2) << args.join(' ').toStdString() << "\n" << usage.output;
        EXPECT_NE(usage.output.find("usage: z31 grid"), std::string::npos) << usage.output;
    }
}

} // namespace

// A day walked over one block again and again, the lines ending on the
// region's edges: the splines settle there as in the middle (they once ran
// away through the corner's ghost nodes).
TEST_F(GridTool, AFullDayOverOneBlockSettles)
{
    // At one position a second, 28800 positions make eight hours. The simulate helper passes 600
    // positions itself, so this run spells out its own arguments.
    const ToolRun sim = runZ31(home_, {"sim", "--write", path("D.T31"), "--positions", "28800", "--seed", "1",
                                       "--antenna-offset", "-0.3:0"});
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const ToolRun run = runZ31(home_, {"grid", path("D.T31"), "--out", path("d.xyz")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No method was given, so this also pins the default method and its tension; what follows
    // "after" is left open.
    EXPECT_NE(run.output.find("method: surface, tension 0.25: converged after"), std::string::npos) << run.output;
}
