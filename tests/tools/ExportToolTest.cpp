// z31 export on whole survey files: every format holds every reading, GIS
// software opens what it writes, damage is reported and foreign files refused.
#include "ToolRun.h"

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

// Checks the export command from the outside, by exit code, reported text and the files it leaves
// behind. Each test first puts a survey file into its home folder, from the simulator or from
// records built by hand, and then exports it. CSV and XYZ output is read back with the line and
// field helpers, while GeoJSON and GeoPackage go through the external ogrinfo program. The totals
// the tool prints for the CSV run become the yardstick for the later formats, so that run has to
// come first.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line end after the last row adds no empty entry, so the size is the number of rows, a CSV
// header included.
std::vector<std::string> lines(const fs::path& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Plain comma splitting without quote handling; an empty line gives no fields at all.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, ',');)
        out.push_back(field);
    // getline yields nothing after a final comma, so the empty last field is added by hand.
    // Without this, a row with an empty battery_2 would come out with 16 fields instead of 17.
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}

// ogrinfo's summary of a layer: what a GIS reads from the file.
std::string ogrinfo(const fs::path& file)
{
    QProcess p;
    // Error output is merged in, so a failed check prints ogrinfo's own complaint too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("ogrinfo", QStringList{"-ro", "-so", "-al", QString::fromStdString(file.string())});
    // Also false when the program cannot be started. The returned sentence contains none of the
    // searched texts, so the calling check fails and shows it.
    if (!p.waitForFinished(60000))
        return "ogrinfo did not run (the test stage installs gdal-bin)";
    return p.readAll().toStdString();
}

// Returns the first match's first capture group as a number. A missing match gives -1, which no
// real total equals, so absent text fails the comparison instead of passing as zero.
long count(const std::string& text, const std::regex& pattern)
{
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stol(m[1]) : -1;
}

// The column order matters beyond the header check, because the tests address fields by position:
// 5 is zone, 6 latitude, 8 conductivity, 9 inphase, 10 positioned, 14 flag, and 15 and 16 the
// battery levels.
const char* const CSV_HEADER =
    "time_ms,line,station,easting,northing,zone,latitude,longitude,conductivity,inphase,"
    "positioned,dipole,range,marker,flag,battery_1,battery_2";

class ExportTool : public z31::test::ToolHomeTest {
protected:
    ExportTool() : ToolHomeTest("z31-export") {}
    // Has to return void, since a failing ASSERT_EQ leaves the function with a bare return.
    void simulate(const char* name, int positions)
    {
        const ToolRun run = runZ31(home_, {"sim", "--write", path(name), "--positions", QString::number(positions),
                                           "--area", "30", "--seed", "3"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // The readings and positioned readings the export reports.
    static void reported(const std::string& output, long& readings, long& positioned)
    {
        readings = count(output, std::regex("readings: (\\d+)"));
        positioned = count(output, std::regex("positioned (\\d+)"));
    }
};

TEST_F(ExportTool, EveryFormatHoldsEveryReadingAndGisSoftwareOpensIt)
{
    simulate("S.T31", 120);
    const ToolRun csv = runZ31(home_, {"export", path("S.T31")});
    ASSERT_EQ(csv.exitCode, 0) << csv.output;
    long readings = 0, positioned = 0;
    reported(csv.output, readings, positioned);
    // Also stops the test when the total was not found, as -1 is not above 500.
    ASSERT_GT(readings, 500) << csv.output;
    EXPECT_GT(positioned, readings - 20) << "only the readings before the first fix lack a place";

    const std::vector<std::string> rows = lines(home_ / "S.csv");
    ASSERT_EQ(static_cast<long>(rows.size()), readings + 1);
    EXPECT_EQ(rows[0], CSV_HEADER);
    // Battery rows can carry a place too. They are counted separately because the XYZ file leaves
    // them out.
    long placed = 0, placedBattery = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto f = split(rows[i]);
        // Fatal on purpose: the checks below index up to field 16.
        ASSERT_EQ(f.size(), 17u) << rows[i];
        if (f[14] == "battery") {
            // The simulated instrument sends a battery frame now and then: its
            // two levels, never a conductivity or inphase.
            EXPECT_TRUE(f[8].empty() && f[9].empty()) << rows[i];
            EXPECT_FALSE(f[15].empty() || f[16].empty()) << rows[i];
            placedBattery += f[10] == "1";
        }
        // Not an else of the battery check, as a placed battery row must pass the position checks
        // as well. Zone 18N follows from the simulator's default longitude, 75.6960 W: (180 -
        // 75.696) / 6 is 17.38, which falls in the eighteenth zone.
        if (f[10] == "1") {
            ++placed;
            EXPECT_EQ(f[5], "18N") << rows[i];
            EXPECT_NEAR(std::stod(f[6]), 45.3876, 0.01) << rows[i];
            EXPECT_TRUE(f[14].empty() || f[14] == "battery") << rows[i];
        } else if (f[14] != "battery") {
            EXPECT_TRUE(f[3].empty() && f[4].empty()) << "no position is ever made up: " << rows[i];
            EXPECT_EQ(f[14], "before_first_fix") << rows[i];
        }
    }
    EXPECT_EQ(placed, positioned);

    const ToolRun xyz = runZ31(home_, {"export", path("S.T31"), "--format", "xyz", "--out", path("grid.xyz")});
    ASSERT_EQ(xyz.exitCode, 0) << xyz.output;
    const std::vector<std::string> points = lines(home_ / "grid.xyz");
    ASSERT_EQ(static_cast<long>(points.size()), positioned - placedBattery) << "placed readings, no battery rows";
    // Easting, northing and value, separated by single spaces. In this zone and latitude the
    // easting has six digits before the point and the northing seven; only the value may be
    // negative.
    EXPECT_TRUE(std::regex_match(points[0], std::regex("\\d{6}\\.\\d{3} \\d{7}\\.\\d{3} -?\\d+\\.\\d{4}")))
        << points[0];

    const ToolRun json = runZ31(home_, {"export", path("S.T31"), "--format", "geojson"});
    ASSERT_EQ(json.exitCode, 0) << json.output;
    const std::string jsonInfo = ogrinfo(home_ / "S.geojson");
    // Compared with all readings, not just the positioned ones: a reading without a place still
    // has to appear as a feature.
    EXPECT_EQ(count(jsonInfo, std::regex("Feature Count: (\\d+)")), readings) << jsonInfo;
    EXPECT_NE(jsonInfo.find("ID[\"EPSG\",4326]"), std::string::npos) << jsonInfo;

    const ToolRun gpkg = runZ31(home_, {"export", path("S.T31"), "--format", "gpkg"});
    // Has to come before the exit code check, so that a build without GDAL skips the rest. The
    // CSV, XYZ and GeoJSON checks have already run by then.
    if (gpkg.output.find("built without GDAL") != std::string::npos)
        GTEST_SKIP() << gpkg.output;
    ASSERT_EQ(gpkg.exitCode, 0) << gpkg.output;
    const std::string info = ogrinfo(home_ / "S.gpkg");
    EXPECT_NE(info.find("Layer name: readings"), std::string::npos) << info;
    EXPECT_NE(info.find("Geometry: Point"), std::string::npos) << info;
    EXPECT_EQ(count(info, std::regex("Feature Count: (\\d+)")), readings) << info;
    // EPSG 32618 is WGS 84 / UTM zone 18N, matching the zone column of the CSV; 4326 is plain
    // latitude and longitude.
    EXPECT_NE(info.find("ID[\"EPSG\",32618]"), std::string::npos) << info;
    for (const char* field :
         {"time_ms: Integer64", "line: String", "station: Real", "easting: Real", "conductivity: Real", "inphase: Real",
          "positioned: Integer(Boolean)", "flag: String", "battery_1: Real"})
        EXPECT_NE(info.find(field), std::string::npos) << field << "\n" << info;

    const ToolRun geographic = runZ31(home_, {"export", path("S.T31"), "--format", "gpkg", "--crs", "geographic",
                                              "--channel", "inphase", "--no-battery", "--out", path("ll.gpkg")});
    ASSERT_EQ(geographic.exitCode, 0) << geographic.output;
    const std::string ll = ogrinfo(home_ / "ll.gpkg");
    EXPECT_NE(ll.find("ID[\"EPSG\",4326]"), std::string::npos) << ll;
    // The colon ties the search to ogrinfo's field list, where each entry reads "name: Type".
    EXPECT_EQ(ll.find("conductivity:"), std::string::npos) << "--channel inphase leaves conductivity out";
    EXPECT_EQ(ll.find("battery_1:"), std::string::npos) << ll;
}

TEST_F(ExportTool, CutAndDamagedFilesExportWhatIsWholeForeignFilesAreRefused)
{
    simulate("S.T31", 40);
    const std::string whole = fileText(home_ / "S.T31");
    const ToolRun full = runZ31(home_, {"export", path("S.T31"), "--out", path("full.csv")});
    ASSERT_EQ(full.exitCode, 0) << full.output;

    // Cut inside the last reading record.
    std::size_t lastReading = whole.size();
    // Records are 27 bytes long and start with their type, so stepping by 27 looks only at type
    // bytes. If no 'T' record turns up, lastReading keeps the file size and the assertion below
    // stops the test.
    for (std::size_t at = 0; at + 27 <= whole.size(); at += 27) {
        if (whole[at] == 'T')
            lastReading = at;
    }
    ASSERT_LT(lastReading, whole.size());
    // With the last reading at offset 2700, for example, 2710 bytes remain: 100 whole records and
    // a tail of 10. The temporary stream closes at the end of the statement, so the bytes are on
    // disk before the export starts.
    std::ofstream(home_ / "CUT.T31", std::ios::binary) << whole.substr(0, lastReading + 10);
    const ToolRun cut = runZ31(home_, {"export", path("CUT.T31")});
    EXPECT_EQ(cut.exitCode, 0) << cut.output;
    EXPECT_NE(cut.output.find("partial record of 10 bytes"), std::string::npos) << cut.output;
    // Only the cut reading may be missing compared with the export of the whole file.
    EXPECT_EQ(lines(home_ / "CUT.csv").size(), lines(home_ / "full.csv").size() - 1);

    // One record's line feed overwritten in the middle: skipped, said, exit 1.
    std::string damaged = whole;
    // Record 40, counted from zero, covers bytes 1080 to 1106, and byte 1106 is its line feed. The
    // length stays the same, so the records after it keep their alignment.
    damaged[27 * 40 + 26] = 'x';
    std::ofstream(home_ / "DAMAGED.T31", std::ios::binary) << damaged;
    const ToolRun bad = runZ31(home_, {"export", path("DAMAGED.T31")});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("1 damaged records skipped"), std::string::npos) << bad.output;
    // Exit code 1 reports the damage, yet the remaining records are still written.
    EXPECT_TRUE(fs::exists(home_ / "DAMAGED.csv"));

    std::ofstream(home_ / "notes.txt") << "$GPGGA,120000,4523.256,N,07541.760,W,1,08,0.9,70,M,,M,,*00\n";
    const ToolRun foreign = runZ31(home_, {"export", path("notes.txt")});
    EXPECT_EQ(foreign.exitCode, 1) << foreign.output;
    EXPECT_NE(foreign.output.find("not a survey data file"), std::string::npos) << foreign.output;
    EXPECT_FALSE(fs::exists(home_ / "notes.csv"));

    // Input and output are the same file here; the export must refuse, and the bytes are compared
    // with the copy read at the start.
    const ToolRun self = runZ31(home_, {"export", path("S.T31"), "--out", path("S.T31")});
    EXPECT_EQ(self.exitCode, 1) << self.output;
    EXPECT_EQ(fileText(home_ / "S.T31"), whole) << "the survey file must never be overwritten";

    // Bad options exit with 2, unlike the 1 for a file that cannot be exported cleanly. In the
    // last case geojson and utm are each known values, and it is the pair that is refused.
    for (const QStringList& args :
         {QStringList{"--format", "kml"}, QStringList{"--channel", "x"}, QStringList{"--max-gap", "0"},
          QStringList{"--format", "geojson", "--crs", "utm"}}) {
        const ToolRun usage = runZ31(home_, QStringList{"export", path("S.T31")} + args);
        EXPECT_EQ(usage.exitCode, 2) << args.join(' ').toStdString() << "\n" << usage.output;
    }
}

TEST_F(ExportTool, WheelSurveysArePlacedByLineAndStation)
{
    z31::SurveyConfig config;
    config.surveyMode = 1;
    std::string out;
    z31::appendFileHeader(out, config, false, "WHEEL", 0.0, 0.0, -9);
    z31::appendLineHeader(out, "20.00", "", 0.0, 2, 0.5, z31::LocalTime{2024, 5, 17, 9, 0, 0, 0});
    // The expected rows show the scaling of the first number: 4000 / 40 gives conductivity 100 and
    // 4400 / 40 gives 110.
    z31::appendReadingRecord(out, "T$-4000-0120", 1000);
    z31::appendReadingRecord(out, "T$-4400-0120", 1200);
    std::ofstream(home_ / "WHEEL.T31", std::ios::binary) << out;

    const ToolRun run = runZ31(home_, {"export", path("WHEEL.T31")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> rows = lines(home_ / "WHEEL.csv");
    ASSERT_EQ(rows.size(), 3u);
    // x is the line, y the station, for a line running north.
    EXPECT_EQ(rows[1].rfind("1000,20.00,0.00,20.000,0.000,,,,100.0000,", 0), 0u) << rows[1];
    // rfind with position 0 tests for a prefix. The second reading lies 0.5 further along the
    // line, and zone, latitude and longitude stay empty.
    EXPECT_EQ(rows[2].rfind("1200,20.00,0.50,20.000,0.500,,,,110.0000,", 0), 0u) << rows[2];

    // The options are valid, but this survey has only local coordinates, so the exit code is 1 and
    // not 2.
    const ToolRun json = runZ31(home_, {"export", path("WHEEL.T31"), "--format", "geojson"});
    EXPECT_EQ(json.exitCode, 1) << json.output;
    EXPECT_NE(json.output.find("no latitude/longitude"), std::string::npos) << json.output;
}

} // namespace
