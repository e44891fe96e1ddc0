// Append validation: every refusal with its exact text, in its order, with the
// file left byte for byte as it was; the passes, zone neighbours and the
// records written after a pass.
#include "DataFileFixture.h"
#include "FileChoiceSupport.h"

#include "config/SettingsFile.h"
#include "datafile/AppendCheck.h"
#include "datafile/DataFileCreation.h"
#include "gps/MapUnits.h"

#include <gmock/gmock.h>

#include <functional>

using namespace z31;
using z31::test::Message;
using z31::test::MessageLog;
using z31::test::readBytes;
using z31::test::rec;
using z31::test::ScriptedPicker;
using z31::test::writeBytes;

namespace {

// Settings of the run that wrote the file; each case changes what it needs.
SurveyConfig writerConfig()
{
    SurveyConfig c;
    // Fields not set here keep their initial values; in the cases below those read as component
    // Both, vertical dipole, type Standard and map units Meters.
    c.instrumentEnabled = 1;
    c.gpsInput = 1;
    c.nmeaData = 1;
    c.gpsOffsetX = -0.3;
    c.gpsOffsetY = 0.0;
    return c;
}

// One row of the table. The settings function changes the two configurations before the file is
// written, damage then edits the raw bytes on disk, and gps is the position handed to the check.
// Differences can thus come from the program side, the file side or a corrupt record.
struct AppendCase {
    const char* name;
    // The first argument ends up in the file's header, the second is what the program has selected
    // when it tries to append.
    std::function<void(SurveyConfig& file, SurveyConfig& program)> settings;
    std::function<void(std::string& bytes)> damage; // applied to the written file
    // Zone written into the file header, independent of the zone in gps.
    int fileZone;
    AppendGpsState gps;
    // Compared character by character, including the line breaks and the leading and trailing
    // blanks.
    const char* refusal; // nullptr: the check passes
};

// Valid flag, zone, latitude and longitude. The zone and position match what the fixture's zones
// member starts with.
const AppendGpsState GPS_31{true, 31, 48.85, 2.35};

void noChange(SurveyConfig&, SurveyConfig&) {}

// Records 2, 3 and 4 start at bytes 27, 54 and 81, which is how the damage functions find their
// fields: byte 9 is the major version digit, 54 + 17 the NMEA data code and 3 * recordLength + 17
// the second digit of the zone. Changing the record layout means changing these offsets. Most rows
// break one thing only, so the message shows which check caught it; where two things differ, the
// message belongs to the check that comes first.
const AppendCase CASES[] = {
    {"UnchangedSettings", noChange, nullptr, 31, GPS_31, nullptr},
    {"NotOurIdentification", noChange, [](std::string& b) { b[0] = 'X'; }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 1 invalid.\r\nThe file will be closed."},
    {"AppendedHeaderFirstIsNotAnIdentification", noChange, [](std::string& b) { b[0] = 'z'; }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 1 invalid.\r\nThe file will be closed."},
    {"EmptyFile", noChange, [](std::string& b) { b.clear(); }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 1 invalid.\r\nThe file will be closed."},
    {"FirstRecordCutShort", noChange, [](std::string& b) { b.resize(20); }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 1 invalid.\r\nThe file will be closed."},
    {"Version1", noChange, [](std::string& b) { b[9] = '1'; }, 31, GPS_31,
     "Append file option is not avaiable\r\nfor files created with Version 1.xx\r\nThe file will be closed."},
    {"InstrumentInFileNotSelected", [](SurveyConfig&, SurveyConfig& p) { p.instrumentEnabled = 0; }, nullptr, 31,
     GPS_31,
     " EM31-MK2 State in the file: ENABLED\r\n EM31-MK2 State  Selected: DISABLED\r\n Please adjust the configuration. "},
    {"InstrumentSelectedNotInFile", [](SurveyConfig& f, SurveyConfig&) { f.instrumentEnabled = 0; }, nullptr, 31,
     GPS_31,
     " EM31-MK2 State in the file: DISABLED\r\n EM31-MK2 State  Selected: ENABLED\r\n Please adjust the configuration. "},
    {"Record2", noChange, [](std::string& b) { b[27] = 'Q'; }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 2 invalid.\r\nThe file will be closed."},
    {"Record3", noChange, [](std::string& b) { b[54] = 'H'; }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 3 invalid.\r\nThe file will be closed."},
    {"Record4", noChange, [](std::string& b) { b[81] = ' '; }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 4 invalid.\r\nThe file will be closed."},
    {"Record3CutShort", noChange, [](std::string& b) { b.resize(2 * recordLength + 10); }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 3 invalid.\r\nThe file will be closed."},
    {"Record4Missing", noChange, [](std::string& b) { b.resize(3 * recordLength); }, 31, GPS_31,
     "Invalid File Format.\r\nFile Record # 4 invalid.\r\nThe file will be closed."},
    {"Component", [](SurveyConfig&, SurveyConfig& p) { p.component = 1; }, nullptr, 31, GPS_31,
     " Component in the file:  Both\r\n Selected   Component:  Inphase\r\n Please adjust the configuration. "},
    {"DipoleCarriesTheComponentLabels", [](SurveyConfig& f, SurveyConfig&) { f.dipoleMode = 1; }, nullptr, 31, GPS_31,
     " Component in the file:  Horizontal\r\n Selected   Component:  Vertical\r\n Please adjust the configuration. "},
    {"Type", [](SurveyConfig&, SurveyConfig& p) { p.em31Type = 1; }, nullptr, 31, GPS_31,
     " EM31-MK2 Type in the file:  Standard\r\n Selected  EM31-MK2  Type:  Short\r\n Please adjust the configuration. "},
    // Component, dipole and type are checked before the GPS state.
    {"ComponentBeforeGps",
     [](SurveyConfig&, SurveyConfig& p) {
         p.component = 1;
         // On its own this would give the GPS state message; the component message is expected
         // because the check ends at its first refusal.
         p.gpsInput = 0;
     },
     nullptr, 31, GPS_31,
     " Component in the file:  Both\r\n Selected   Component:  Inphase\r\n Please adjust the configuration. "},
    {"WithoutInstrumentComponentAndOffsetsAreNotCompared",
     [](SurveyConfig& f, SurveyConfig& p) {
         // With the instrument off on both sides the states agree, and the differences below, even
         // an X offset of 2.0 against -0.3, no longer matter.
         f.instrumentEnabled = p.instrumentEnabled = 0;
         p.component = 1;
         p.dipoleMode = 1;
         p.em31Type = 1;
         p.gpsOffsetX = 2.0;
     },
     nullptr, 31, GPS_31, nullptr},
    {"GpsInFileNotSelected", [](SurveyConfig&, SurveyConfig& p) { p.gpsInput = 0; }, nullptr, 31, GPS_31,
     " GPS state in the file: ENABLED\r\n Selected GPS state: DISABLED \r\n Please adjust the configuration. "},
    {"GpsSelectedNotInFile", [](SurveyConfig& f, SurveyConfig&) { f.gpsInput = 0; }, nullptr, 31, GPS_31,
     " GPS state in the file: DISABLED\r\n Selected GPS state: ENABLED\r\n Please adjust the configuration. "},
    {"NoGpsAnywhereNeedsNoPosition",
     [](SurveyConfig& f, SurveyConfig& p) {
         // With GPS off on both sides neither the map units nor the NMEA type is compared, and an
         // empty GPS state is accepted.
         f.gpsInput = p.gpsInput = 0;
         p.mapUnits = 2;
         p.nmeaData = 5;
     },
     nullptr, 31, AppendGpsState{}, nullptr},
    {"NoValidPosition", [](SurveyConfig&, SurveyConfig& p) { p.mapUnits = 1; }, nullptr, 31,
     AppendGpsState{false, NO_UTM_ZONE, 0, 0},
     "Valid GPS position must be \r\nreceived to append file.\r\nCheck settings and GPS performance."},
    {"MapUnitsMeters", [](SurveyConfig&, SurveyConfig& p) { p.mapUnits = 1; }, nullptr, 31, GPS_31,
     " Map units in the file:  Meters\r\n  Select the same units in the program"},
    {"MapUnitsUsSurveyFeet", [](SurveyConfig& f, SurveyConfig&) { f.mapUnits = 2; }, nullptr, 31, GPS_31,
     " Map units in the file:  US Survey Feet\r\n  Select the same units in the program"},
    // A damaged field equals no setting and has no name.
    {"MapUnitsDamagedInFile", noChange, [](std::string& b) { b[15] = 'x'; }, 31, GPS_31,
     " Map units in the file: \r\n  Select the same units in the program"},
    {"OffsetBy9mmPasses", [](SurveyConfig&, SurveyConfig& p) { p.gpsOffsetX = -0.291; }, nullptr, 31, GPS_31, nullptr},
    {"OffsetBy1cm", [](SurveyConfig&, SurveyConfig& p) { p.gpsOffsetX = -0.29; }, nullptr, 31, GPS_31,
     " GPS antenna offsets in the file: \r\n  X=-0.30 Y=0.00\r\nGPS antenna offsets specified: \r\n"
     "  X=-0.29 Y=0.00\r\nPlease adjust offsets or create the new data file. "},
    // 0.11 - 0.10 is a hair below 0.01 in binary; the file still says 1 cm.
    {"OffsetBy1cmJustBelowInBinary",
     [](SurveyConfig& f, SurveyConfig& p) {
         // A plain test for a difference of at least 0.01 would let this pair through, so the
         // limit has to allow for binary rounding.
         f.gpsOffsetY = 0.11;
         p.gpsOffsetY = 0.1;
     },
     nullptr, 31, GPS_31,
     " GPS antenna offsets in the file: \r\n  X=-0.30 Y=0.11\r\nGPS antenna offsets specified: \r\n"
     "  X=-0.30 Y=0.10\r\nPlease adjust offsets or create the new data file. "},
    {"OffsetYBy9mmPasses",
     [](SurveyConfig& f, SurveyConfig& p) {
         // The difference is 0.009, just under the 1 cm limit. The header writes offsets with
         // three decimals, so the millimetres survive in the file.
         f.gpsOffsetY = 0.3;
         p.gpsOffsetY = 0.309;
     },
     nullptr, 31, GPS_31, nullptr},
    {"OffsetNotANumberInFile", noChange, [](std::string& b) { b.replace(55, 7, "  *.***"); }, 31, GPS_31,
     " GPS antenna offsets in the file: \r\n  X=nan Y=0.00\r\nGPS antenna offsets specified: \r\n"
     "  X=-0.30 Y=0.00\r\nPlease adjust offsets or create the new data file. "},
    {"NmeaData", [](SurveyConfig&, SurveyConfig& p) { p.nmeaData = 2; }, nullptr, 31, GPS_31,
     "GPS NMEA Data in the file: GGA\r\nSelected in the program: POS\r\nPlease select GGA\r\nto append file."},
    {"NmeaDataPseudo",
     [](SurveyConfig& f, SurveyConfig& p) {
         // The names expected here are not those of lists::NMEA_DATA_TEXTS, whose entry 8 reads
         // pseudo-GLL, so that list cannot be used for this message as it stands.
         f.nmeaData = 7;
         p.nmeaData = 8;
     },
     nullptr, 31, GPS_31,
     "GPS NMEA Data in the file: Pseudo GGA\r\nSelected in the program: Pseudo GLL\r\nPlease select Pseudo "
     "GGA\r\nto append file."},
    {"NmeaDataLetterAStandsFor8", [](SurveyConfig&, SurveyConfig& p) { p.nmeaData = 8; },
     [](std::string& b) { b[54 + 17] = 'A'; }, 31, GPS_31, nullptr},
    {"ZonesTwoApart", noChange, nullptr, 31, AppendGpsState{true, 33, 48.85, 16.0},
     "Distance between gps current position and position\r\nin the file is greater than 6 degrees "
     "longitude.\r\nTherefore the program cannot append this file.\r\nThe file will be closed."},
    {"Zone1AndZone59", noChange, nullptr, 1, AppendGpsState{true, 59, 52.0, 173.0},
     "Distance between gps current position and position\r\nin the file is greater than 6 degrees "
     "longitude.\r\nTherefore the program cannot append this file.\r\nThe file will be closed."},
    {"Zone60AndZone1", noChange, nullptr, 60, AppendGpsState{true, 1, 52.0, -179.5}, nullptr},
    {"Zone1AndZone60", noChange, nullptr, 1, AppendGpsState{true, 60, 52.0, 179.5}, nullptr},
    {"Zone31AndZone32", noChange, nullptr, 31, AppendGpsState{true, 32, 48.85, 6.1}, nullptr},
    {"LlkSkipsTheZoneTest", [](SurveyConfig& f, SurveyConfig& p) { f.nmeaData = p.nmeaData = 3; }, nullptr, 31,
     AppendGpsState{true, 33, 48.85, 16.0}, nullptr},
    {"NoZoneInFile", noChange, nullptr, NO_UTM_ZONE, AppendGpsState{true, 33, 48.85, 16.0}, nullptr},
    // "3x" is no zone, not zone 3: there is nothing to compare.
    {"ZoneDamagedInFile", noChange, [](std::string& b) { b[3 * recordLength + 17] = 'x'; }, 31,
     AppendGpsState{true, 33, 48.85, 16.0}, nullptr},
};

// Joins the data file fixture with the case table. The survey is written by a DataFile of its own,
// while the inherited file member is the one opened for appending and given to the check, as in a
// later run of the program.
class AppendCheck : public z31::test::DataFileTest, public ::testing::WithParamInterface<AppendCase> {
protected:
    // A file with the header, a line header, a time mark and a few records.
    std::filesystem::path writeSurvey(const SurveyConfig& c, int fileZone)
    {
        const auto path = dir / "survey.T31";
        // The writer shares the fixture's ticks and reads its now through the captured this, so
        // the times written are under the test's control.
        DataFile writer(ticks, [this] { return now; });
        EXPECT_TRUE(writer.create(path));
        // The GPS, offset and zone fields the check will compare are fixed here, from the file's
        // configuration and zone and not from the program's.
        writer.writeFileHeader(c, false, 448251.5, 5411932.25, fileZone);
        writer.writeLineHeader(c.surveyLine, c.startStation, c.lineDirection, c.stationIncrement);
        writer.writeTimeMark();
        // Records after the header let the byte comparison also notice damage to the survey data,
        // not just to the header.
        writer.writeReadingRecord("T$-4000-0120", 1000);
        writer.writeBarRecords(BarTags::SequenceStart);
        // The file must be closed before the test reads and damages its bytes, or buffered records
        // could be missing from them.
        writer.close();
        return path;
    }

    // Collects title and text of each message in place of a dialog, so a test can check both what
    // was shown and that nothing was.
    MessageLog messages;
    // The program's zone state before the check. It is passed on to checkAppend, which changes it
    // when it adopts the zone of the file.
    UtmZoneState zones{31, 31, 48.85, 2.35};
};

// Runs one table row: write the file, damage it if asked, open it, check it. A refusal must report
// the text in both the result and a single message, and close the file; a pass must stay silent
// and leave the file open for the records that follow. In both outcomes the bytes on disk stay the
// same.
TEST_P(AppendCheck, RefusesWithItsMessageAndLeavesTheFileUnchanged)
{
    const AppendCase& c = GetParam();
    SurveyConfig inFile = writerConfig();
    SurveyConfig program = writerConfig();
    c.settings(inFile, program);
    const auto path = writeSurvey(inFile, c.fileZone);
    // A nullptr in the table becomes an empty std::function, which tests false here; calling it
    // would throw.
    if (c.damage) {
        std::string bytes = readBytes(path);
        c.damage(bytes);
        writeBytes(path, bytes);
    }
    // Taken after the damage but before opening, so a write made by openForAppend itself would
    // also be noticed.
    const std::string before = readBytes(path);
    ASSERT_TRUE(file.openForAppend(path));

    const AppendCheckResult result = checkAppend(program, file, c.gps, zones, messages.sink());

    EXPECT_EQ(readBytes(path), before);
    if (c.refusal) {
        EXPECT_EQ(result.result, APPEND_REFUSED);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(messages.shown, (std::vector<Message>{{"WARNING", c.refusal}}));
        EXPECT_FALSE(file.isOpen());
        // A refused file must not leave the program believing it has switched zones.
        EXPECT_FALSE(result.zoneAdopted);
    } else {
        EXPECT_EQ(result.result, APPEND_ALLOWED) << result.refusal;
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(file.isOpen());
    }
}

// The row names become part of the test names, so they must be unique and free of blanks and
// punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, AppendCheck, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Zones are neighbours when they differ by one or are the pair 60 and 1, where the numbering wraps
// at the 180 degree meridian.
TEST(AppendZones, NeighbourRule)
{
    EXPECT_TRUE(utmZonesAreNeighbours(60, 1));
    EXPECT_TRUE(utmZonesAreNeighbours(1, 60));
    EXPECT_TRUE(utmZonesAreNeighbours(60, 59));
    EXPECT_TRUE(utmZonesAreNeighbours(1, 2));
    EXPECT_TRUE(utmZonesAreNeighbours(31, 30));
    EXPECT_TRUE(utmZonesAreNeighbours(31, 32));
    EXPECT_FALSE(utmZonesAreNeighbours(31, 33));
    // A difference of one is not enough: 0 and 61 lie outside the range 1 to 60 and are no zones.
    EXPECT_FALSE(utmZonesAreNeighbours(1, 0));
    EXPECT_FALSE(utmZonesAreNeighbours(60, 61));
    EXPECT_FALSE(utmZonesAreNeighbours(1, 59));
    // The rule itself says no for a missing zone, yet checkAppend passes such a file, as the
    // NoZoneInFile row shows, so it must skip the comparison in that case.
    EXPECT_FALSE(utmZonesAreNeighbours(30, NO_UTM_ZONE));
}

// A separate suite name for tests that run once with their own data. They must not call GetParam,
// which has no value outside a TEST_P.
class AppendFlow : public AppendCheck {};

TEST_F(AppendFlow, NeighbourZoneIsAdoptedAndPositionsReprojected)
{
    SurveyConfig c = writerConfig();
    // The same configuration writes the file and is checked against it, so the units agree and the
    // check gets as far as the zones.
    c.mapUnits = 1; // feet: the re-projected values are in map units
    const auto path = writeSurvey(c, 60);
    ASSERT_TRUE(file.openForAppend(path));
    // The program chose zone 1 at 52N 179.5W; the file was started in zone 60.
    zones = UtmZoneState{1, 1, 52.0, -179.4};
    const AppendGpsState gps{true, 1, 52.0, -179.5};

    const AppendCheckResult r = checkAppend(c, file, gps, zones, messages.sink());

    ASSERT_EQ(r.result, APPEND_ALLOWED) << r.refusal;
    EXPECT_TRUE(r.zoneAdopted);
    EXPECT_EQ(r.fileZone, 60);
    // Both zone fields switch to 60, so later positions land on the same grid as those already in
    // the file.
    EXPECT_EQ(zones.utmZone, 60);
    EXPECT_EQ(zones.fileZone, 60);
    // 179.5W is 3.5 degrees east of zone 60's central meridian (177E): about
    // 240 km east of the false easting, at 52N.
    const double eastingMetres = r.currentEasting * METRES_PER_FOOT;
    EXPECT_GT(eastingMetres, 500000.0 + 230000.0);
    EXPECT_LT(eastingMetres, 500000.0 + 250000.0);
    int zone = 60;
    // The expected point is computed with zone 60 given, although 179.5W lies in zone 1. The
    // results are in metres, hence the division by METRES_PER_FOOT below.
    const UtmPoint expected = geodeticToUtm(52.0, -179.5, zone, true);
    EXPECT_NEAR(r.currentEasting, expected.easting / METRES_PER_FOOT, 1e-6);
    EXPECT_NEAR(r.currentNorthing, expected.northing / METRES_PER_FOOT, 1e-6);
    const UtmPoint origin = geodeticToUtm(52.0, -179.4, zone, true);
    EXPECT_NEAR(r.originEasting, origin.easting / METRES_PER_FOOT, 1e-6);
    // The origin is 0.1 degree further east, and eastings grow eastwards within a zone.
    EXPECT_GT(r.originEasting, r.currentEasting);
}

TEST_F(AppendFlow, SameZoneKeepsTheZone)
{
    const auto path = writeSurvey(writerConfig(), 31);
    ASSERT_TRUE(file.openForAppend(path));
    const AppendCheckResult r = checkAppend(writerConfig(), file, GPS_31, zones, messages.sink());
    ASSERT_EQ(r.result, APPEND_ALLOWED);
    // The flag reports a change of zone, not merely that the zones are compatible.
    EXPECT_FALSE(r.zoneAdopted);
    EXPECT_EQ(zones.utmZone, 31);
}

// The whole path: a file made by Create Data File, chosen again at once with
// unchanged settings, passes and is continued after an appended header.
TEST_F(AppendFlow, CreatedFileChosenAgainPassesAndGetsTheAppendedHeader)
{
    SurveyConfig config = writerConfig();
    config.dataFolder = dir.string() + "/";
    SettingsFile settings(dir / "settings.INI");
    const auto path = dir / "240517_000.T31";
    // The picker returns the same path for both calls below, so the second choice meets the file
    // made by the first.
    ScriptedPicker picker(path.string());
    const RunStartPosition start{448251.5, 5411932.25, 31};
    ASSERT_EQ(createDataFile(config, settings, file, picker, messages.sink(), now, start), DATA_FILE_NEW);
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 1000));
    file.close();
    // Counted after closing, when the records are on disk. It serves below as the index of the
    // first appended record.
    const std::size_t firstPart = RecordReader::readAll(path).size();

    // The same call now finds an existing file and leaves it open, so checkAppend can follow
    // without a separate openForAppend.
    ASSERT_EQ(createDataFile(config, settings, file, picker, messages.sink(), now, start), DATA_FILE_EXISTING);
    const AppendCheckResult r = checkAppend(config, file, GPS_31, zones, messages.sink());
    ASSERT_EQ(r.result, APPEND_ALLOWED) << r.refusal;
    // The new position differs from the one at creation, which lets the records below show that
    // the appended header carries the current easting.
    ASSERT_TRUE(startAppendedPart(config, settings, file, {448300.0, 5411990.0, 31}, messages.sink()));
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.writeReadingRecord("T$-4100-0130", 2000));
    file.close();

    const auto records = RecordReader::readAll(path);
    // The appended part is 5 header records, 4 line header records, 1 time mark and the reading
    // written above.
    ASSERT_EQ(records.size(), firstPart + 5 + 4 + 1 + 1);
    // The leading z marks a header in mid-file; as the very first record it would be refused, as
    // the table shows.
    EXPECT_EQ(records[firstPart], rec("zNR31   W230GPS00000 1    "));
    EXPECT_EQ(records[firstPart + 1], rec("H240517_000  0.200     0  "));
    EXPECT_EQ(records[firstPart + 3], rec("G    448300.000 31        "));
    EXPECT_EQ(records[firstPart + 5][0], 'L');
    EXPECT_EQ(records[firstPart + 9][0], '*');
    EXPECT_EQ(records.back(), rec("T$-4100-0130          2000"));
}

TEST_F(AppendFlow, WithoutInstrumentTheOffsetsAndColourMapAreCleared)
{
    SurveyConfig config = writerConfig();
    config.instrumentEnabled = 0;
    // Both values are set to something other than 0 so that the clearing can be seen.
    config.gpsOffsetX = 1.5;
    config.colourMapView = 2;
    const auto path = writeSurvey(config, 31);
    ASSERT_TRUE(file.openForAppend(path));
    SettingsFile settings(dir / "settings.INI");

    ASSERT_TRUE(startAppendedPart(config, settings, file, {1.0, 2.0, 31}, messages.sink()));

    EXPECT_EQ(config.gpsOffsetX, 0.0);
    EXPECT_EQ(config.gpsOffsetY, 0.0);
    EXPECT_EQ(config.colourMapView, 0);
    // A new configuration has an X offset of -0.3, so the 0 read below must come from the settings
    // file.
    SurveyConfig saved;
    ASSERT_TRUE(settings.read(saved));
    EXPECT_EQ(saved.gpsOffsetX, 0.0);
    EXPECT_EQ(saved.colourMapView, 0);
    file.close();
    const auto records = RecordReader::readAll(path);
    // Guards the subtraction below: size() is unsigned, and with fewer than 10 records the index
    // would wrap around.
    ASSERT_GE(records.size(), 10u);
    // No reading follows here, so the 5 + 4 + 1 records of the appended part are the last ten. The
    // final digit is 0 with the instrument off, where the test above has 1.
    EXPECT_EQ(records[records.size() - 10], rec("zNR31   W230GPS00000 0    "));
    // Zeros instead of 1.5 show that the offsets are cleared before the header is written, not
    // after.
    EXPECT_EQ(records[records.size() - 8], rec("G  0.000  0.000 70011     "));
}

TEST_F(AppendFlow, AppendedPartThatCannotBeWrittenIsReported)
{
    SettingsFile settings(dir / "settings.INI");
    SurveyConfig config = writerConfig();
    file.close(); // nothing open: every write fails
    EXPECT_FALSE(startAppendedPart(config, settings, file, {}, messages.sink()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "WARNING");
    // Only the beginning is compared; the rest of the text is left open by this test.
    EXPECT_THAT(messages.shown[0].text, ::testing::StartsWith("Cannot write the data file\r\n"));
    // Settings must not be saved when the part could not be written, so no settings file may
    // appear.
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

} // namespace
