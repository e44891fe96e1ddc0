/*
 * Checks how a walked survey becomes grid points: the splitting of a track into passes, the places
 * and values taken from GPS and wheel runs, and the refusal of files that cannot be gridded. The
 * pass tests feed made-up points straight to walkPasses. The file tests append records to one
 * string, save it in a fresh folder and read it back through surveyGridPoints. Settings must be in
 * place before the header is appended, because the header is written from them.
 */
#include "map/SurveyGridding.h"

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/Utm.h"

#include "NmeaChecksum.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace z31;

namespace {

constexpr double PI = 3.14159265358979323846;

// Back-and-forth lines `spacing` apart along `degrees` from the x axis, each
// `length` long, joined by half circles beyond their ends, a point every
// `step` metres; `lineOf` gets each point's line.
std::vector<GridPoint> serpentine(int lines, double spacing, double length, double step, double degrees,
                                  std::vector<int>& lineOf)
{
    const double a = degrees * PI / 180.0;
    const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
    std::vector<GridPoint> out;
    lineOf.clear();
    const auto put = [&](double along, double across, int line) {
        out.push_back({along * ux + across * nx, along * uy + across * ny, 0.0, 0});
        lineOf.push_back(line);
    };
    for (int l = 0; l < lines; ++l) {
        const bool forward = l % 2 == 0;
        // The small allowance keeps the end point when the added steps overshoot by rounding, as
        // 100 steps of 0.3 m may on a 30 m line.
        for (double s = 0.0; s <= length + 1e-9; s += step)
            put(forward ? s : length - s, l * spacing, l);
        if (l + 1 == lines)
            break;
        // Half a circle of diameter `spacing` beyond the line's end.
        const double r = 0.5 * spacing;
        // At least 3 parts, so that even a tight turn has points between the lines. With 1 m
        // spacing and 0.3 m steps, 1.57 / 0.3 gives 5 parts and 4 points.
        const int n = std::max(3, static_cast<int>(PI * r / step));
        // Both ends of the arc are left out: k = 0 is the line's end and k = n the next line's
        // first point.
        for (int k = 1; k < n; ++k) {
            const double t = PI * k / n;
            put(forward ? length + r * std::sin(t) : -r * std::sin(t), l * spacing + r - r * std::cos(t),
                k < n / 2 ? l : l + 1);
        }
    }
    return out;
}

TEST(WalkPasses, EachTurnBackStartsAPass)
{
    struct Case {
        const char* name;
        int lines;
        double spacing, length, degrees;
    };
    for (const Case c :
         {Case{"north and south, 1 m apart", 8, 1.0, 40.0, 90.0}, Case{"east and west, 4 m apart", 5, 4.0, 30.0, 0.0},
          Case{"at 30 degrees, 2 m apart", 6, 2.0, 25.0, 30.0}}) {
        std::vector<int> lineOf;
        const std::vector<GridPoint> walk = serpentine(c.lines, c.spacing, c.length, 0.3, c.degrees, lineOf);
        const std::vector<int> passes = walkPasses(walk);
        ASSERT_EQ(passes.size(), walk.size());
        EXPECT_EQ(passes.back(), c.lines - 1) << c.name;
        // Every point on a line proper (not in a turn) is in that line's pass.
        const double a = c.degrees * PI / 180.0;
        long wrong = 0;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const double along = walk[i].x * std::cos(a) + walk[i].y * std::sin(a);
            // Points of a turn lie beyond either end. The new pass may begin at any of them, so
            // they are not compared.
            if (along >= 0.0 && along <= c.length)
                wrong += passes[i] != lineOf[i];
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }

    // Standing still with the position's jitter, then walking on: one pass.
    std::vector<GridPoint> standing;
    // The jitter stays within 0.1 m on each axis, and its many reversals must not count as turns.
    for (int i = 0; i < 50; ++i)
        standing.push_back({0.1 * std::sin(i * 2.1), 0.1 * std::cos(i * 1.3), 0.0, 0});
    for (int i = 1; i <= 50; ++i)
        standing.push_back({0.0, 0.4 * i, 0.0, 0});
    const std::vector<int> one = walkPasses(standing);
    EXPECT_EQ(one.back(), 0);
    EXPECT_EQ(walkPasses({}).size(), 0u);
}

// Positions near 45.39 N, 75.70 W (UTM zone 18 north).
constexpr double E0 = 445000.0;
constexpr double N0 = 5026000.0;

// Makes a GGA sentence for a UTM position. The time field is fixed, so fixes are told apart in
// time by their record ticks. The fixed letters limit it to positions north of the equator and
// west of Greenwich.
std::string gga(double easting, double northing)
{
    const auto g = utmToGeodetic(easting, northing, 18, false);
    return z31::test::withNmeaChecksum("GPGGA,120000.00," + z31::test::nmeaAngle(g->latitude, 2) + ",N," +
                                       z31::test::nmeaAngle(g->longitude, 3) + ",W,4,12,0.8,70.0,M,-34.0,M,1.0,0001");
}

// Holds the survey being built. A test that needs a second survey clears out first; write then
// replaces the earlier survey.T31.
class SurveyGriddingTest : public ::testing::Test {
protected:
    void SetUp() override { dir = z31::testing::freshTestFolder("z31-survey-grid"); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path write()
    {
        const auto path = dir / "survey.T31";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test reads it.
        std::ofstream(path, std::ios::binary) << out;
        return path;
    }
    void fix(Tick tick, double de, double dn)
    {
        appendSentenceRecords(out, gga(E0 + de, N0 + dn), tick, '@', '#', '!', 'p', ++counter);
    }
    // A GPS run: one survey line walked north at x = 0, turned and walked
    // south at x = 2, a reading between each two fixes; a battery frame and a
    // reading before the first fix, which have no place to grid.
    void gpsRun()
    {
        // The last argument does not name zone 18, yet the test expects that zone, so it has to
        // come from the fixes.
        appendFileHeader(out, config, false, "240517_000", 0.0, 0.0, -9);
        appendLineHeader(out, "1.00", "", 0.0, 2, 1.0, LocalTime{2024, 5, 17, 9, 0, 0, 0});
        appendReadingRecord(out, "T$-4000-0120", 500);
        Tick t = 1000;
        for (int i = 0; i <= 10; ++i, t += 1000) {
            fix(t, 0.0, i);
            // No reading follows the fix at i = 10, so none falls on the crossing to x = 2. This
            // leaves 10 readings northward, one of them the battery frame, and 10 southward.
            if (i < 10)
                appendReadingRecord(out, i == 3 ? "T%-4800-4400" : "T$-4000-0120", t + 500);
        }
        for (int i = 10; i >= 0; --i, t += 1000) {
            fix(t, 2.0, i);
            if (i > 0)
                appendReadingRecord(out, "T$-3000-0200", t + 500);
        }
    }

    std::filesystem::path dir;
    std::string out;
    SurveyConfig config = [] {
        SurveyConfig c;
        c.gpsOffsetX = 0.0;
        c.gpsOffsetY = 0.0;
        return c;
    }();
    std::int32_t counter = 0;
};

TEST_F(SurveyGriddingTest, PlacedReadingsOfAGpsRunInItsUtmZoneOnePassALine)
{
    config.gpsOffsetX = 0.5; // antenna right of the instrument: the points lie left of the track
    gpsRun();
    const auto path = write();
    std::vector<ExportRow> rows;
    // The export serves as the reference: gridding must give the same places and values for the
    // same file.
    exportSurvey(path, {}, [&](const ExportRow& r) { rows.push_back(r); });

    for (GridChannel channel : {GridChannel::Conductivity, GridChannel::Inphase}) {
        const SurveyGridPoints s = surveyGridPoints(path, {channel});
        ASSERT_TRUE(s.read) << s.error;
        EXPECT_EQ(s.crs, GridCrs::Utm);
        EXPECT_EQ(s.zone, 18);
        EXPECT_FALSE(s.south);
        // North zones of WGS 84 UTM are numbered 32600 plus the zone: 32600 + 18.
        EXPECT_EQ(s.epsg, 32618);
        EXPECT_EQ(s.units, "m");
        std::vector<GridPoint> expected;
        for (const ExportRow& r : rows)
            if (!r.battery && r.place == RowPlace::Gps)
                expected.push_back({r.easting, r.northing,
                                    channel == GridChannel::Conductivity ? r.conductivity : r.inphase, 0});
        ASSERT_EQ(expected.size(), 19u) << "20 placed, less the battery frame";
        ASSERT_EQ(s.points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(s.points[i].x, expected[i].x) << i;
            EXPECT_DOUBLE_EQ(s.points[i].y, expected[i].y) << i;
            EXPECT_DOUBLE_EQ(s.points[i].value, expected[i].value) << i;
        }
        EXPECT_NEAR(s.points.front().x, E0 - 0.5, 0.05) << "offsets taken off";
        // The file has a single line header, so the count of 2 comes from the passes of the walk.
        EXPECT_EQ(s.lines, 2) << "the walk turned back once";
        // The northward points lie near E0 - 0.5 and the southward ones beyond E0 + 1, so easting
        // alone tells the passes apart.
        for (std::size_t i = 0; i < s.points.size(); ++i)
            EXPECT_EQ(s.points[i].line, s.points[i].x < E0 + 1.0 ? 0 : 1) << i;
    }
}

TEST_F(SurveyGriddingTest, InphaseOnlyWheelAndForeignFiles)
{
    config.component = COMPONENT_INPHASE;
    gpsRun();
    const auto path = write();
    SurveyGridPoints s = surveyGridPoints(path, {GridChannel::Conductivity});
    EXPECT_FALSE(s.read);
    EXPECT_NE(s.error.find("inphase only"), std::string::npos) << s.error;
    s = surveyGridPoints(path, {GridChannel::Inphase});
    ASSERT_TRUE(s.read) << s.error;
    EXPECT_EQ(s.points.size(), 19u);

    // Wheel runs: line and station in the survey's units, each survey line a line.
    out.clear();
    config = SurveyConfig{};
    config.surveyMode = 1;
    config.mapUnits = MAP_UNITS_FEET;
    appendFileHeader(out, config, false, "WHEEL", 0.0, 0.0, -9);
    for (const char* line : {"20.00", "25.00"}) {
        appendLineHeader(out, line, "", 0.0, 2, 0.5, LocalTime{2024, 5, 17, 9, 0, 0, 0});
        // Both lines use the same ticks and have no fixes, so a point's place has to come from its
        // line header and its turn within the line.
        for (Tick t = 1000; t < 1010; ++t)
            appendReadingRecord(out, "T$-4000-0120", t);
    }
    s = surveyGridPoints(write(), {GridChannel::Conductivity});
    ASSERT_TRUE(s.read) << s.error;
    EXPECT_EQ(s.crs, GridCrs::Stations);
    EXPECT_EQ(s.epsg, 0);
    EXPECT_EQ(s.units, "ft");
    ASSERT_EQ(s.points.size(), 20u);
    EXPECT_EQ(s.lines, 2);
    EXPECT_DOUBLE_EQ(s.points[0].x, 20.0);
    // The tenth reading is 9 steps of 0.5 from station 0: 4.5.
    EXPECT_DOUBLE_EQ(s.points[9].y, 4.5);
    EXPECT_EQ(s.points[10].line, 1);
    EXPECT_DOUBLE_EQ(s.points[10].x, 25.0);

    std::ofstream(dir / "notes.txt") << "not a survey\n";
    s = surveyGridPoints(dir / "notes.txt", {});
    EXPECT_FALSE(s.read);
    EXPECT_NE(s.error.find("not a survey data file"), std::string::npos) << s.error;
}

} // namespace
