/*
 * Checks how each reading of a survey gets its place, first on tracks built by hand and then
 * through whole exported files. The LineTrack tests give fixes and antenna offsets directly and
 * compare the place, or the reason there is none, to within 1e-9. The export tests append records
 * to one string, so the order of the helper calls is the order of the records, and run() writes
 * that string to a file and collects the exported rows and the summary. Positions there are
 * compared more loosely, because the fixes have passed through the text of GGA sentences.
 */
#include "map/ReadingPositions.h"
#include "map/SurveyExport.h"

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/Utm.h"

#include "NmeaChecksum.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace z31;

namespace {

// ---------------------------------------------------------------- LineTrack

struct Expect {
    // The coordinates count only when the outcome is Positioned; the other cases leave them at
    // zero.
    PlaceOutcome outcome;
    double easting = 0.0;
    double northing = 0.0;
};

void expectPlace(const LineTrack& track, Tick tick, const Expect& e, const std::string& what)
{
    const ReadingPlace p = track.place(tick);
    EXPECT_EQ(p.outcome, e.outcome) << what;
    // Both sides must be positioned before coordinates are compared, so a wrong outcome is
    // reported once and not followed by meaningless differences.
    if (e.outcome == PlaceOutcome::Positioned && p.positioned()) {
        EXPECT_NEAR(p.easting, e.easting, 1e-9) << what;
        EXPECT_NEAR(p.northing, e.northing, 1e-9) << what;
    }
}

TEST(LineTrack, InterpolatesInArrivalTimeBetweenTheFixesAroundAReading)
{
    struct Case {
        const char* name;
        std::vector<TrackFix> fixes;
        Tick reading;
        Expect expected;
    };
    // The fix at tick 500 comes 1000 ms after this one when the difference is taken modulo 2^32.
    // The reading at tick 0 is then 500 ms in, halfway, and belongs at 5 of 10 m.
    const Tick wrapStart = 0xFFFFFE0Cu; // 500 ms before the counter wraps
    // The limit on a gap is inclusive: fixes 3000 ms apart still place a reading, 3001 ms apart
    // they give InGpsGap. Out of order fixes must be sorted by time first: the reading at 1500
    // lies between the fixes at 1000 and 2000, so halfway from 2 to 10, at 6.
    const Case cases[] = {
        {"exact midpoint", {{1000, 0, 0}, {2000, 10, 20}}, 1500, {PlaceOutcome::Positioned, 5, 10}},
        {"fixes 910 ms apart", {{0, 0, 0}, {910, 9.1, 0}}, 455, {PlaceOutcome::Positioned, 4.55, 0}},
        {"fixes 2 s apart, a quarter of the way", {{0, 0, 0}, {2000, 0, 8}}, 500, {PlaceOutcome::Positioned, 0, 2}},
        {"on a fix", {{0, 0, 0}, {1000, 4, 0}, {2000, 4, 4}}, 1000, {PlaceOutcome::Positioned, 4, 0}},
        {"on the last fix", {{0, 0, 0}, {1000, 4, 0}}, 1000, {PlaceOutcome::Positioned, 4, 0}},
        {"fixes given out of order", {{2000, 10, 0}, {0, 0, 0}, {1000, 2, 0}}, 1500, {PlaceOutcome::Positioned, 6, 0}},
        {"across the wrap of the tick counter", {{wrapStart, 0, 0}, {500, 10, 0}}, 0, {PlaceOutcome::Positioned, 5, 0}},
        {"gap as long as the limit", {{0, 0, 0}, {3000, 3, 0}}, 1000, {PlaceOutcome::Positioned, 1, 0}},
        {"break longer than the limit", {{0, 0, 0}, {3001, 3, 0}}, 1000, {PlaceOutcome::InGpsGap}},
        {"before the first fix", {{1000, 0, 0}, {2000, 1, 0}}, 999, {PlaceOutcome::BeforeFirstFix}},
        {"after the last fix", {{1000, 0, 0}, {2000, 1, 0}}, 2001, {PlaceOutcome::AfterLastFix}},
        {"one fix, the reading on it", {{1000, 7, 8}}, 1000, {PlaceOutcome::Positioned, 7, 8}},
        {"no fix", {}, 1000, {PlaceOutcome::NoFixes}},
    };
    for (const Case& c : cases)
        expectPlace(LineTrack(c.fixes, {}), c.reading, c.expected, c.name);
}

TEST(LineTrack, AntennaOffsetsFollowTheDirectionOfTravel)
{
    // The antenna 0.5 m to the right of the instrument and 0.3 m behind it:
    // the instrument lies 0.5 m to the left of the antenna track and 0.3 m
    // ahead along it, whichever way the line runs.
    struct Case {
        const char* name;
        double dx, dy; // one metre a second
        double left, ahead;
    };
    const Case cases[] = {
        {"north", 0, 1, 0, 0},
        {"east", 1, 0, 0, 0},
        {"south", 0, -1, 0, 0},
        {"west", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Offsets are positive to the right and ahead, so {0.5, -0.3} is right and behind. The
        // reading at 1500 has the antenna 1.5 m along a 2 m track, which leaves room for the 0.3 m
        // ahead. Going north, the antenna is at (100, 201.5) and the instrument at (99.5, 201.8).
        const LineTrack track({{0, 100, 200}, {1000, 100 + c.dx, 200 + c.dy}, {2000, 100 + 2 * c.dx, 200 + 2 * c.dy}},
                              {0.5, -0.3});
        // Antenna at 1.5 m along; ahead by 0.3, left normal (-dy, dx) by 0.5.
        const double ax = 100 + 1.5 * c.dx;
        const double ay = 200 + 1.5 * c.dy;
        expectPlace(track, 1500, {PlaceOutcome::Positioned, ax + 0.3 * c.dx - 0.5 * c.dy, ay + 0.3 * c.dy + 0.5 * c.dx},
                    c.name);
    }
}

TEST(LineTrack, AnAntennaAheadIsFollowedBackAlongTheTrackTravelled)
{
    // North 2 m, then east 2 m; the antenna 1 m ahead of the instrument.
    const LineTrack track({{0, 0, 0}, {2000, 0, 2}, {4000, 2, 2}}, {0.0, 1.0});
    expectPlace(track, 3000, {PlaceOutcome::Positioned, 0, 2}, "round the corner: the instrument at the corner");
    expectPlace(track, 2500, {PlaceOutcome::Positioned, 0, 1.5}, "still on the first leg");
    expectPlace(track, 500, {PlaceOutcome::Positioned, 0, -0.5}, "line shorter than the offset: back from the start");

    // With an offset across as well, the normal is that of the segment the instrument is on.
    const LineTrack both({{0, 0, 0}, {2000, 0, 2}, {4000, 2, 2}}, {0.5, 1.0});
    // The antenna is already heading east here, but the instrument is still on the northward leg,
    // so its left is west and the easting becomes -0.5.
    expectPlace(both, 2500, {PlaceOutcome::Positioned, -0.5, 1.5}, "left of the northward leg");
}

TEST(LineTrack, StandingStillTakesTheNearestMoveForTheOffsets)
{
    // The first two fixes coincide and give no direction, so the later move north is used: an
    // antenna 1 m to the right puts the instrument at easting -1.
    const LineTrack track({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 1}}, {1.0, 0.0});
    expectPlace(track, 500, {PlaceOutcome::Positioned, -1, 0}, "standing, then walking north");

    const LineTrack never({{0, 3, 3}, {1000, 3, 3}}, {1.0, 0.0});
    // Offsets cannot be applied without any direction, so the reading gets no place at all; with
    // zero offsets, as below, the fix itself will do.
    expectPlace(never, 500, {PlaceOutcome::NoDirection}, "never moved, offsets set");
    const LineTrack noOffsets({{0, 3, 3}, {1000, 3, 3}}, {});
    expectPlace(noOffsets, 500, {PlaceOutcome::Positioned, 3, 3}, "never moved, no offsets");
}

TEST(LineTrack, LongestGapBetweenFixes)
{
    // The gaps are 1000, 3000 and 900 ms. The start reported is the tick of the fix before the
    // longest one.
    const LineTrack track({{100, 0, 0}, {1100, 0, 1}, {4100, 0, 2}, {5000, 0, 3}}, {});
    EXPECT_EQ(track.longestGapMs(), 3000u);
    EXPECT_EQ(track.longestGapStart(), 1100u);
}

// ------------------------------------------------------------- exportSurvey

// Positions near 45.39 N, 75.70 W (zone 18).
constexpr int ZONE = 18;
constexpr double E0 = 445000.0;
constexpr double N0 = 5026000.0;

using z31::test::nmeaAngle;

// A GGA sentence at UTM (easting, northing) of zone 18, with its checksum.
std::string gga(double easting, double northing)
{
    // The result is used unchecked and the hemisphere letters below are fixed, so this suits only
    // positions north of the equator and west of Greenwich, such as those around E0 and N0.
    const auto g = utmToGeodetic(easting, northing, ZONE, false);
    return z31::test::withNmeaChecksum("GPGGA,120000.00," + nmeaAngle(g->latitude, 2) + ",N," +
                                       nmeaAngle(g->longitude, 3) + ",W,4,12,0.8,70.0,M,-34.0,M,1.0,0001");
}

class SurveyExportTest : public ::testing::Test {
protected:
    void SetUp() override { dir = z31::testing::freshTestFolder("z31-export"); }
    void TearDown() override
    {
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Writes the configuration as it stands at the call, so a test must change config before
    // calling this. A second call with appended set starts a new section within the same file.
    void header(bool appended = false, int fileZone = NO_UTM_ZONE)
    {
        appendFileHeader(out, config, appended, "240517_000", 0.0, 0.0, fileZone);
    }
    void line(const std::string& name, double start, int direction, double increment)
    {
        appendLineHeader(out, name, "", start, direction, increment, LocalTime{2024, 5, 17, 9, 5, 7, 0});
    }
    // Offsets are metres from E0 and N0. The counter goes up before each sentence, so no two
    // sentences of a test carry the same number.
    void fix(Tick tick, double de, double dn, char flag = 'p')
    {
        appendSentenceRecords(out, gga(E0 + de, N0 + dn), tick, '@', '#', '!', flag, ++counter);
    }
    void reading(Tick tick, const char* frame = "T$-4000-0120") { appendReadingRecord(out, frame, tick); }

    ExportSummary run(std::vector<ExportRow>& rows, ExportOptions options = {})
    {
        const auto path = dir / "survey.T31";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the export opens it. Binary mode keeps the record bytes unchanged.
        std::ofstream(path, std::ios::binary) << out;
        rows.clear();
        return exportSurvey(path, options, [&](const ExportRow& r) { rows.push_back(r); });
    }

    std::filesystem::path dir;
    std::string out;
    // Zero offsets put the instrument on the antenna's track, so tests can compare places with the
    // fixes directly unless they set offsets themselves.
    SurveyConfig config = [] {
        SurveyConfig c;
        c.gpsOffsetX = 0.0;
        c.gpsOffsetY = 0.0;
        return c;
    }();
    std::int32_t counter = 0;
};

TEST_F(SurveyExportTest, ReadingsArePlacedOnTheDecodedTrackInUtmAndLatitudeLongitude)
{
    // The reading at 1250 is a quarter of the way from 0 to 4 m north, so at 1; the one at 2500 is
    // halfway from 4 to 8, so at 6. The rejected sentence at 2600 lies 50 m east and would pull
    // the second one away if it counted as a fix.
    header();
    line("1.00", 0.0, 2, 1.0);
    reading(900); // before the first fix
    fix(1000, 0, 0);
    reading(1250);
    fix(2000, 0, 4, ' '); // a sentence the 910 ms rule kept off the map still places readings
    reading(2500);
    appendSentenceRecords(out, gga(E0 + 50, N0), 2600, '?', '"', '!', ' ', ++counter); // rejected
    reading(2750, "T%-4800-4400");                                                     // battery frame
    fix(3000, 0, 8);
    reading(3100); // after the last fix

    std::vector<ExportRow> rows;
    const ExportSummary s = run(rows);
    ASSERT_FALSE(s.foreign) << s.error;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].outcome, PlaceOutcome::BeforeFirstFix);
    EXPECT_EQ(rows[0].place, RowPlace::None);
    EXPECT_EQ(rows[4].outcome, PlaceOutcome::AfterLastFix);

    EXPECT_EQ(rows[1].place, RowPlace::Gps);
    EXPECT_NEAR(rows[1].easting, E0, 0.02);
    EXPECT_NEAR(rows[1].northing, N0 + 1.0, 0.02);
    EXPECT_NEAR(rows[2].northing, N0 + 6.0, 0.02) << "the rejected sentence must not bend the track";
    EXPECT_EQ(rows[1].zone, ZONE);
    EXPECT_FALSE(rows[1].south);
    const auto g = utmToGeodetic(E0, N0 + 1.0, ZONE, false);
    // 3e-7 degrees of latitude is about 3 cm on the ground, in keeping with the 0.02 m allowed for
    // the UTM coordinates.
    EXPECT_NEAR(rows[1].latitude, g->latitude, 3e-7);
    EXPECT_NEAR(rows[1].longitude, g->longitude, 3e-7);

    EXPECT_FALSE(rows[1].battery);
    EXPECT_DOUBLE_EQ(rows[1].conductivity, 100.0);
    EXPECT_EQ(rows[1].dipole, 'V');
    EXPECT_EQ(rows[1].range, 100);
    // A battery row reuses the measurement fields for its two levels: 4800 and 4400 in the frame
    // come out as 12.0 and 11.0. It is placed on the track like any other reading, which is why
    // three rows count as positioned below.
    EXPECT_TRUE(rows[3].battery);
    EXPECT_DOUBLE_EQ(rows[3].conductivity, 12.0) << "first battery level, volts";
    EXPECT_DOUBLE_EQ(rows[3].inphase, 11.0);

    EXPECT_EQ(s.readings, 5);
    EXPECT_EQ(s.batteryRows, 1);
    EXPECT_EQ(s.positioned, 3);
    EXPECT_EQ(s.fixes, 3);
    EXPECT_EQ(s.longestGapMs, 1000u);
    EXPECT_EQ(s.longestGapLine, "1.00");
}

TEST_F(SurveyExportTest, StationsFollowTheLineHeadersAndNewStations)
{
    config.surveyMode = 1; // Wheel: line and station coordinates
    header();
    line("10.00", 5.0, 2, 0.5); // north
    reading(100);
    reading(200);
    appendStationRecord(out, 20.0, LocalTime{});
    reading(300);
    reading(400);
    line("12.00", 5.0, 3, -0.5); // east, stations falling
    reading(500);
    reading(600);
    line("west line", 0.0, 0, 1.0);
    reading(700);
    config.surveyMode = 2; // Manual, appended
    header(true);
    line("14.00", 3.0, 0, 2.0); // west
    reading(800);
    reading(900);

    std::vector<ExportRow> rows;
    const ExportSummary s = run(rows);
    ASSERT_EQ(rows.size(), 9u);
    struct Want {
        double station, x, y;
    };
    const Want want[] = {{5.0, 10, 5.0},   {5.5, 10, 5.5}, {20.0, 10, 20.0},
                         {20.5, 10, 20.5}, {5.0, 5.0, 12}, {4.5, 4.5, 12}};
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(rows[i].station) << i;
        const Want& w = want[i < 6 ? i : i - 1];
        EXPECT_DOUBLE_EQ(*rows[i].station, w.station) << i;
        EXPECT_EQ(rows[i].place, RowPlace::Grid) << i;
        EXPECT_DOUBLE_EQ(rows[i].easting, w.x) << i;
        EXPECT_DOUBLE_EQ(rows[i].northing, w.y) << i;
    }
    EXPECT_EQ(rows[6].place, RowPlace::None) << "a line name that is no number gives no grid place";
    EXPECT_TRUE(rows[6].gridLineNotNumber);
    // Nine readings less the one on the line whose name is no number; the two after the appended
    // header are included.
    EXPECT_EQ(s.gridPlaced, 8);
    EXPECT_EQ(s.gridLineNotNumber, 1);
}

TEST_F(SurveyExportTest, AntennaOffsetsOfTheHeaderInForce)
{
    config.gpsOffsetX = 1.0; // antenna 1 m right of the instrument
    header();
    line("1.00", 0.0, 2, 1.0);
    fix(1000, 0, 0);
    fix(2000, 0, 2); // north
    reading(1500);
    std::vector<ExportRow> rows;
    run(rows);
    ASSERT_EQ(rows.size(), 1u);
    // Heading north, an antenna 1 m to the right means the instrument is 1 m west of the track.
    EXPECT_NEAR(rows[0].easting, E0 - 1.0, 0.02);
    EXPECT_NEAR(rows[0].northing, N0 + 1.0, 0.02);
}

TEST_F(SurveyExportTest, TheHeadersZoneHoldsTheFixesUnlessItIsFarFromThem)
{
    struct Case {
        int headerZone;
        int zone;
    };
    // The fixes lie in zone 18; a neighbouring zone is how the logger keeps a
    // survey on one plane, a zone across the globe is a damaged field.
    for (const Case c : {Case{NO_UTM_ZONE, 18}, Case{18, 18}, Case{17, 17}, Case{31, 18}}) {
        // run() exports the whole buffer, so the previous case's records must go first.
        out.clear();
        header(false, c.headerZone);
        line("1.00", 0.0, 2, 1.0);
        fix(1000, 0, 0);
        fix(2000, 0, 2);
        reading(1500);
        std::vector<ExportRow> rows;
        const ExportSummary s = run(rows);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(s.zone, c.zone) << c.headerZone;
        EXPECT_EQ(rows[0].zone, c.zone) << c.headerZone;
        // The same ground has different eastings and northings in zones 17 and 18, so latitude and
        // longitude are what can be compared across the cases.
        const auto g = utmToGeodetic(E0, N0 + 1.0, ZONE, false);
        EXPECT_NEAR(rows[0].latitude, g->latitude, 3e-7) << c.headerZone;
        EXPECT_NEAR(rows[0].longitude, g->longitude, 3e-7) << c.headerZone;
    }
}

TEST_F(SurveyExportTest, CutDamagedAndForeignFiles)
{
    header();
    line("1.00", 0.0, 2, 1.0);
    fix(1000, 0, 0);
    reading(1500);
    fix(2000, 0, 2);
    std::string damaged = std::string(26, 'x') + 'x'; // no line feed in its last column
    out += damaged;
    // Both fixes around tick 1600 come before the damaged record, so this reading can be placed
    // only if the export reads on past the damage.
    reading(1600);
    out += "T$-4000-01"; // cut inside a record
    std::vector<ExportRow> rows;
    ExportSummary s = run(rows);
    EXPECT_FALSE(s.foreign);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].place, RowPlace::Gps);
    EXPECT_EQ(rows[1].place, RowPlace::Gps) << "a damaged record does not end the export";
    EXPECT_EQ(s.damagedRecords, 1);
    // The ten characters of the cut frame, too few for a record, are counted as trailing bytes and
    // not as damage.
    EXPECT_EQ(s.trailingBytes, 10u);

    out = "$GPGGA,1,2,3\r\n" + std::string(40, 'x');
    s = run(rows);
    EXPECT_TRUE(s.foreign);
    // run() empties the rows first, so none here means that the foreign file produced none.
    EXPECT_TRUE(rows.empty());
    // An empty file has no header to recognise and counts as foreign too.
    out.clear();
    s = run(rows);
    EXPECT_TRUE(s.foreign);
}

} // namespace
