// Survey data files as background files: family detection, sentence decoding,
// and whole files written by the program's own writers.
#include "map/BackgroundDataFile.h"

#include "DataFileFixture.h"
#include "gps/Utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace z31 {
namespace {

// A record of `length` bytes: the text padded with spaces, a line feed last.
std::string record(std::string text, std::size_t length = 27)
{
    // Because resize also cuts, text longer than length - 1 loses its tail and the line feed still
    // lands on the last byte. "EM31 data" has 9 characters, so it gets 17 spaces and then the line
    // feed, 27 bytes in all.
    text.resize(length - 1, ' ');
    return text + '\n';
}

// A GGA sentence at a position given in degrees.
std::string gga(double latitude, double longitude)
{
    // Gives degrees and minutes run together, as NMEA writes them: 49.2741 becomes 49 and 16.446
    // minutes, so "4916.44600". The sign is dropped because the hemisphere letter carries it.
    // Minutes are zero-padded to 8 characters, since a value below 10 would otherwise put a space
    // inside the number.
    const auto field = [](double degrees, int degreeDigits) {
        const double a = std::fabs(degrees);
        const int d = static_cast<int>(a);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%0*d%08.5f", degreeDigits, d, (a - d) * 60.0);
        return std::string(buffer);
    };
    return "$GPGGA,120000.00," + field(latitude, 2) + (latitude < 0 ? ",S," : ",N,") + field(longitude, 3) +
           (longitude < 0 ? ",W," : ",E,") + "1,08,0.9,545.4,M,46.9,M,,*47";
}

// An LLK sentence with a grid position in metres (easting token 4, northing token 6).
std::string llk(double easting, double northing)
{
    // Tokens are counted from 1 here, with "$PTNL" as the first. Coordinates are rounded to three
    // decimals, so a test that needs exact values must pass whole millimetres.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "$PTNL,LLK,120000.00,%.3f,M,%.3f,M,3,08,0.9,EHT1.0,M*5A", easting, northing);
    return buffer;
}

// Expected coordinates come from the projection function, not from literal figures, so the tests
// that use them check how a sentence is parsed and leave the projection's own accuracy aside. The
// zone starts unset on each call, so no zone carries over from an earlier position.
UtmPoint utmOf(double latitude, double longitude)
{
    int zone = NO_UTM_ZONE;
    return geodeticToUtm(latitude, longitude, zone, false);
}

// The magic is looked for anywhere in the first 8 bytes, and the record length is the position of
// the first line feed within 36 bytes, counting the line feed itself. A refused source has family
// -1 but still reports the length found, or 0 if there was no line feed.
TEST(BackgroundDataFileTest, FamiliesAreToldByTheirFirstBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        int family;
        int recordLength;
        DataFileRefusal refusal;
    };
    // The third record of a file, which holds the antenna offsets: X 1.25 and Y -0.5.
    const std::string geometry = record("G  1.250 -0.500 70011");
    // The limits are tested from both sides: 30 bytes is the longest record accepted and 31 is
    // refused. TooShort depends on the size of the source, not of the record: "binary" has a
    // 6-byte record but 9 bytes in all, so it gets as far as the magic. Its length is passed
    // explicitly because the first zero byte would otherwise end the string.
    const Case cases[] = {
        {"this program's files", record("ZNR31   W230GPS00000 1") + record("H") + geometry, 3, 27,
         DataFileRefusal::None},
        {"EM", record("EM31 data"), 0, 27, DataFileRefusal::None},
        {"PRO after other bytes", record("xxPROxx"), 0, 27, DataFileRefusal::None},
        {"ORL", record("ORL") + record("H") + geometry, 2, 27, DataFileRefusal::None},
        {"EM is tested before ZN", record("ZNEM"), 0, 27, DataFileRefusal::None},
        {"a tag beyond the first 8 bytes", record("12345678EM"), -1, 27, DataFileRefusal::UnknownMagic},
        {"lower-case magic", record("zNR31"), -1, 27, DataFileRefusal::UnknownMagic},
        {"no line feed in 36 bytes", std::string(36, 'E') + "\n", -1, 0, DataFileRefusal::NoLineFeed},
        {"fewer than 8 bytes", "EM31\n", -1, 5, DataFileRefusal::TooShort},
        {"records of 30 bytes", record("ZNR31", 30), 3, 30, DataFileRefusal::None},
        {"records of 31 bytes", record("ZNR31", 31), -1, 31, DataFileRefusal::RecordTooLong},
        {"records of 36 bytes", record("EM", 36), -1, 36, DataFileRefusal::RecordTooLong},
        {"empty", "", -1, 0, DataFileRefusal::NoLineFeed},
        {"binary", std::string("\x00\x01\x02\xff\xfe\x0a\x00\x00\x00", 9), -1, 6, DataFileRefusal::UnknownMagic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        const DataFileFamily f = detectDataFileFamily(in);
        EXPECT_EQ(f.family, c.family);
        EXPECT_EQ(f.recordLength, c.recordLength);
        EXPECT_EQ(f.refusal, c.refusal);
        // The flag follows from the family alone: the 30-byte "ZNR31" case has a single record and
        // no geometry, yet the flag is expected to be set.
        EXPECT_EQ(f.offsetsPresent, c.family == 2 || c.family == 3);
        // Only the two cases built from three records reach 81 bytes, so only they have offsets to
        // compare.
        if (c.bytes.size() >= 3 * 27 && c.family >= 0) {
            EXPECT_DOUBLE_EQ(f.offsetX, 1.25);
            EXPECT_DOUBLE_EQ(f.offsetY, -0.5);
        }
        // tellg returns -1 on a failed stream, so for sources shorter than the detection reads,
        // this also requires the stream state to be cleared. Conversion continues on the same
        // stream.
        EXPECT_EQ(in.tellg(), std::streampos(0)) << "the source is rewound";
    }
}

// The same digit can mean different sentences in different families: 5 is GGA in family 0 but GLL
// in family 3, and 8 is GLL in family 1 but nothing in families 2 and 3.
TEST(BackgroundDataFileTest, KindDigitsChooseTheSentence)
{
    using K = BackgroundSentenceKind;
    struct Case {
        int family, kind;
        K expected;
    };
    const Case cases[] = {
        {0, 5, K::Gga},    {3, 0, K::Gga}, {3, 1, K::Gga},      {3, 2, K::Pos},   {3, 3, K::Llk},   {3, 4, K::Llq},
        {3, 5, K::Gll},    {3, 6, K::Ggk}, {3, 7, K::LocalGga}, {3, 8, K::None},  {3, 9, K::None},  {2, 8, K::None},
        {2, 9, K::Tagged}, {1, 8, K::Gll}, {1, 9, K::Tagged},   {3, -1, K::None}, {-1, 1, K::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << c.family << " kind " << c.kind);
        EXPECT_EQ(backgroundSentenceKind(c.family, c.kind), c.expected);
    }
    // LocalGga shares its identifier with Gga, so the sentence text cannot tell grid coordinates
    // from latitude and longitude; only the kind can.
    EXPECT_EQ(backgroundSentenceIdentifier(K::LocalGga), "GGA");
    EXPECT_EQ(backgroundSentenceIdentifier(K::Tagged), ">");
}

TEST(BackgroundDataFileTest, SentencesDecodeByTheirTokens)
{
    using K = BackgroundSentenceKind;
    const double lat = 49.0 + 16.45 / 60.0; // "4916.45","N"
    const double lon = -(123.0 + 11.12 / 60.0);
    const UtmPoint ref = utmOf(lat, lon);
    const UtmPoint south = utmOf(-(33.0 + 51.5 / 60.0), 151.0 + 12.25 / 60.0);
    // A unitsDigit of -1 means the file gives none. mapUnits is 0 for metres, 1 for feet and 2 for
    // US feet.
    struct Case {
        const char* name;
        std::string sentence;
        K kind;
        int unitsDigit;
        int mapUnits;
        bool gives;
        double easting, northing;
    };
    // The units digit is read differently by kind. For local GGA, 0 or none is feet and 1 is US
    // feet, but an M in the units token overrides it; for tagged sentences 1 is feet, 2 is US feet
    // and the rest tested are metres. The factors matter too: local GGA goes from metres to feet
    // by 3.28084, not by dividing by 0.3048, and at 2000 m the two differ by about 0.0002, far
    // above the tolerance. In tagged sentences 37 is the northing and 38 the easting.
    const Case cases[] = {
        {"GGA 49 degrees 16.45 minutes N", "$GPGGA,123519,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,*47", K::Gga,
         -1, 0, true, ref.easting, ref.northing},
        {"GGA in feet", "$GPGGA,123519,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,*47", K::Gga, -1, 1, true,
         ref.easting / 0.3048, ref.northing / 0.3048},
        {"GGA south and east", "$GPGGA,1,3351.5,S,15112.25,E,1", K::Gga, -1, 0, true, south.easting, south.northing},
        {"POS", "$PASHR,POS,0,08,123519.00,4916.45,N,12311.12,W,545.4", K::Pos, -1, 0, true, ref.easting, ref.northing},
        {"GLL", "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D", K::Gll, -1, 0, true, ref.easting, ref.northing},
        {"GGK", "$PTNL,GGK,172814.00,071296,4916.45,N,12311.12,W,3,06,1.7,EHT-6.777,M*48", K::Ggk, -1, 0, true,
         ref.easting, ref.northing},
        {"bad hemisphere", "$GPGGA,123519,4916.45,X,12311.12,W,1", K::Gga, -1, 0, false, 0, 0},
        {"lower-case hemisphere", "$GPGGA,123519,4916.45,n,12311.12,W,1", K::Gga, -1, 0, false, 0, 0},
        {"no fix: empty tokens", "$GPGGA,123519,,,,,0,00,,,M,,M,,*66", K::Gga, -1, 0, false, 0, 0},
        {"missing longitude", "$GPGGA,123519,4916.45,N", K::Gga, -1, 0, false, 0, 0},
        {"LLK metres", "$PTNL,LLK,1,1000.5,M,2000.25,M", K::Llk, -1, 0, true, 1000.5, 2000.25},
        {"LLQ to US feet", "$PTNL,LLQ,1,1000.5,M,2000.25,M", K::Llq, -1, 2, true, 1000.5 / 0.304800609601219,
         2000.25 / 0.304800609601219},
        {"LLK without northing", "$PTNL,LLK,1,1000.5,M", K::Llk, -1, 0, false, 0, 0},
        {"local GGA in metres to feet", "$GPGGA,1,2000,,1000,,1,08,1,1,M", K::LocalGga, 0, 1, true, 1000 * 3.28084,
         2000 * 3.28084},
        {"local GGA in metres to US feet", "$GPGGA,1,2000,,1000,,1,08,1,1,M", K::LocalGga, -1, 2, true,
         1000 * 3.2808333333333355, 2000 * 3.2808333333333355},
        {"local GGA in US feet (digit 1) to metres", "$GPGGA,1,2000,,1000,,1,08,1,1,F", K::LocalGga, 1, 0, true,
         1000 * 0.304800609601219, 2000 * 0.304800609601219},
        {"local GGA in US feet to feet", "$GPGGA,1,2000,,1000,,1,08,1,1,F", K::LocalGga, 1, 1, true,
         1000 * 1.0000020000039993, 2000 * 1.0000020000039993},
        {"local GGA in feet (digit 0) to metres", "$GPGGA,1,2000,,1000,,1,08,1,1,F", K::LocalGga, 0, 0, true,
         1000 * 0.3048, 2000 * 0.3048},
        {"local GGA in feet (no digit) to US feet", "$GPGGA,1,2000,,1000,,1,08,1,1,F", K::LocalGga, -1, 2, true,
         1000 * (0.3048 / 0.304800609601219), 2000 * (0.3048 / 0.304800609601219)},
        {"local GGA, other digit: as it stands", "$GPGGA,1,2000,,1000,,1,08,1,1,F", K::LocalGga, 5, 1, true, 1000,
         2000},
        {"tagged, metres", "$>,1,37=2000.5,38=1000.25,39=3", K::Tagged, -1, 0, true, 1000.25, 2000.5},
        {"tagged, feet to metres", ">37=2000,38=1000", K::Tagged, 1, 0, true, 304.8, 609.6},
        {"tagged, US feet to feet", ">37=2000,38=1000", K::Tagged, 2, 1, true, 1000 * 0.304800609601219 / 0.3048,
         2000 * 0.304800609601219 / 0.3048},
        {"tagged, other digit: metres", ">37=2000,38=1000", K::Tagged, 7, 0, true, 1000, 2000},
        {"tagged without easting", ">37=2000,39=1000", K::Tagged, -1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fix = decodeBackgroundSentence(c.sentence, c.kind, c.unitsDigit, c.mapUnits);
        // Stops the test on a mismatch, because the checks below dereference the result.
        ASSERT_EQ(fix.has_value(), c.gives);
        if (c.gives) {
            EXPECT_NEAR(fix->easting, c.easting, 1e-6);
            EXPECT_NEAR(fix->northing, c.northing, 1e-6);
        }
    }
}

// Files written by DataFile as a logging run writes them.
class BackgroundDataFileRunTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        // The override hides the base fixture's SetUp, so it has to be called here.
        test::DataFileTest::SetUp();
        // Defaults go in first so that the fields set below keep their values.
        setDefaults(config);
        config.gpsInput = 1;
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        config.nmeaData = 1;
    }

    // Starts a fresh file, so a test can call it once per case. The config is written into the
    // header here, so changes to it must come before this call. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void startFile()
    {
        openNew();
        ASSERT_TRUE(file.writeFileHeader(config, false, 0.0, 0.0, NO_UTM_ZONE));
        ASSERT_TRUE(file.writeLineHeader("LINE1", 0.0, 3, 1.0));
        ASSERT_TRUE(file.writeTimeMark());
    }
    // Writes one group: the sentence records, their trailer and a reading record. The trailer
    // characters are the same for every call, so in these tests a group not for use differs only
    // in its leading characters, '?' and '"' in place of '@' and '#'.
    void sentence(const std::string& text, char first = '@', char continuation = '#')
    {
        ASSERT_TRUE(file.writeSentenceRecords(text, ticks.now(), first, continuation, '!', 'p'));
        ASSERT_TRUE(file.writeReadingRecord("T123456789AB", ticks.now()));
    }

    // Detection and conversion as the loader runs them.
    BackgroundConversion convert(int mapUnits = 0)
    {
        // Closed first so that buffered records are on disk before the file is read back.
        file.close();
        std::ifstream in(file.path(), std::ios::binary);
        // Kept in a member so that a test can check the kind and offsets after the conversion.
        family = detectDataFileFamily(in);
        EXPECT_EQ(family.family, 3);
        return convertDataFile(in, family, mapUnits);
    }

    SurveyConfig config;
    DataFileFamily family;
};

TEST_F(BackgroundDataFileRunTest, GgaFileGivesEveryPositionButTheFirst)
{
    const double positions[][2] = {
        {49.2741, -123.1853}, {49.2742, -123.1851}, {49.2744, -123.1850}, {49.2745, -123.1848}};
    startFile();
    // Being no GGA sentence, it must not be taken as the first position; otherwise all four
    // positions below would give records.
    sentence("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39"); // no identifier
    for (const auto& p : positions)
        sentence(gga(p[0], p[1]));
    // Groups the reader marked as not for use carry GGA too, and never count.
    sentence(gga(10.0, 10.0), '?', '"');
    const BackgroundConversion r = convert();
    EXPECT_EQ(family.kind, 1);
    ASSERT_EQ(r.count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Record i belongs to position i + 1, since the first position gives no record.
        const UtmPoint p = utmOf(positions[i + 1][0], positions[i + 1][1]);
        // A millimetre is within reach because four decimals of a degree are a whole multiple of
        // 0.006 minutes, which the five decimals of the sentence hold without rounding.
        EXPECT_NEAR(r.records[i].easting, p.easting, 1e-3);
        EXPECT_NEAR(r.records[i].northing, p.northing, 1e-3);
        EXPECT_EQ(r.records[i].labelLength, 0);
        EXPECT_EQ(r.records[i].label, "     ");
    }
    EXPECT_FALSE(r.extent.empty);
    EXPECT_NEAR(r.extent.maxNorthing, utmOf(49.2745, -123.1848).northing, 1e-3);
}

// Each record is placed from its antenna position and the track leading to it, so n positions give
// at most n - 1 records. Positive X lies to the left of travel, positive Y behind along the track.
TEST_F(BackgroundDataFileRunTest, AntennaOffsetsPlaceTheInstrument)
{
    struct Case {
        const char* name;
        double offsetX, offsetY;
        std::vector<std::array<double, 2>> antenna;
        std::vector<std::array<double, 2>> expected;
    };
    const std::vector<std::array<double, 2>> east{{1000, 2000}, {1001, 2000}, {1002, 2000}, {1003, 2000}, {1004, 2000}};
    // Round the corner, the antenna at (2, 1) is 1 m past the bend, so 2 m back is 1 m down to (2,
    // 0) and 1 m west to (1, 0). Where the track is still too short it is extended backwards: at
    // (1001, 2000) only 1 m has been travelled, and the result is (999, 2000). A repeated position
    // has no direction, so it is skipped when an offset must be applied and kept when both are
    // zero.
    const Case cases[] = {
        {"offset X 1.0 is to the left of travel",
         1.0,
         0.0,
         east,
         {{1001, 2001}, {1002, 2001}, {1003, 2001}, {1004, 2001}}},
        {"offset X -0.5 going north is to the east", -0.5, 0.0, {{0, 0}, {0, 1}, {0, 3}}, {{0.5, 1}, {0.5, 3}}},
        {"offset Y 2.0 follows the track back",
         0.0,
         2.0,
         east,
         {{999, 2000}, {1000, 2000}, {1001, 2000}, {1002, 2000}}},
        {"offset Y 2.0 round a corner", 0.0, 2.0, {{0, 0}, {2, 0}, {2, 1}, {2, 3}}, {{0, 0}, {1, 0}, {2, 1}}},
        {"offset Y -1.0 lies ahead", 0.0, -1.0, east, {{1002, 2000}, {1003, 2000}, {1004, 2000}, {1005, 2000}}},
        {"both offsets", 1.0, 2.0, east, {{999, 2001}, {1000, 2001}, {1001, 2001}, {1002, 2001}}},
        {"a repeated position is skipped", 1.0, 0.0, {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, {{1, 1}, {2, 1}}},
        {"no offsets keep a repeated position", 0.0, 0.0, {{0, 0}, {1, 0}, {1, 0}}, {{1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.nmeaData = 3; // LLK: grid metres, so the geometry is exact
        config.gpsOffsetX = c.offsetX;
        config.gpsOffsetY = c.offsetY;
        startFile();
        for (const auto& p : c.antenna)
            sentence(llk(p[0], p[1]));
        const BackgroundConversion r = convert();
        // Compares the offsets read back from the file's geometry record with those the case put
        // in the config.
        EXPECT_DOUBLE_EQ(family.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(family.offsetY, c.offsetY);
        // Guards the indexing below, which would run past the records if there were fewer.
        ASSERT_EQ(r.count(), static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.records[i].easting, c.expected[i][0], 1e-9);
            EXPECT_NEAR(r.records[i].northing, c.expected[i][1], 1e-9);
        }
    }
}

// Every case that has sentences writes at least two, because a single usable position would give
// no record anyway and the test would prove nothing.
TEST_F(BackgroundDataFileRunTest, FilesWithoutUsablePositionsGiveNoRecords)
{
    struct Case {
        const char* name;
        int nmeaData;
        std::vector<std::string> sentences;
        int sentencesTooLong;
    };
    const std::string longGga = gga(49.0, -123.0) + "," + std::string(230, 'x');
    // The GGA sentence is 72 characters long, so 182 fill characters after the comma bring it to
    // exactly 255.
    const std::string justFits = gga(49.0, -123.0) + "," + std::string(255 - gga(49.0, -123.0).size() - 1, 'x');
    // Kind 9 is refused here because these files are family 3; in families 1 and 2 it would select
    // tagged sentences. In the third case the file holds GGA while kind 2 looks for POS.
    const Case cases[] = {
        {"nmeaData 8", 8, {gga(49.0, -123.0), gga(49.1, -123.0)}, 0},
        {"nmeaData 9", 9, {">37=1,38=2", ">37=2,38=2"}, 0},
        {"no sentence of the kind", 2, {gga(49.0, -123.0), gga(49.1, -123.0)}, 0},
        {"sentences over 255 characters", 1, {longGga, longGga, longGga}, 3},
        {"only groups not for use", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.nmeaData = c.nmeaData;
        startFile();
        for (const std::string& s : c.sentences)
            sentence(s);
        // Two groups, not one: if they were wrongly used, the first would be dropped and the
        // second would show up as a record.
        sentence(gga(49.2, -123.0), '?', '"');
        sentence(gga(49.3, -123.0), '?', '"');
        const BackgroundConversion r = convert();
        EXPECT_EQ(family.kind, c.nmeaData);
        EXPECT_EQ(r.count(), 0);
        EXPECT_EQ(r.sentencesTooLong, c.sentencesTooLong);
    }

    // A sentence of exactly 255 characters is still read.
    config.nmeaData = 1;
    startFile();
    sentence(justFits);
    // The first copy is dropped as the first position. The second repeats its place but is kept,
    // since both offsets are zero.
    sentence(justFits);
    ASSERT_EQ(justFits.size(), 255u);
    EXPECT_EQ(convert().count(), 1);
}

TEST_F(BackgroundDataFileRunTest, AFileCutInARecordEndsAtTheLastWholeRecord)
{
    config.nmeaData = 3;
    startFile();
    for (int i = 0; i < 4; ++i)
        sentence(llk(1000.0 + i, 2000.0));
    file.close();
    const auto size = std::filesystem::file_size(file.path());
    // Removes the last reading record, 27 bytes, and 10 bytes of the record before it. The fourth
    // sentence then has no complete trailer and is not used; three remain, and the first of them
    // gives no record, which leaves two.
    std::filesystem::resize_file(file.path(), size - 27 - 10); // into the last sentence's trailer
    std::ifstream in(file.path(), std::ios::binary);
    DataFileFamily f = detectDataFileFamily(in);
    const BackgroundConversion r = convertDataFile(in, f, 0);
    EXPECT_EQ(r.count(), 2);
}

TEST(BackgroundDataFileOrloTest, OrloFilesReadTheirKindAndSkipGroupsNotForUse)
{
    // Family 2 takes its units digit only for kinds 7 and 9; a space is none.
    const std::string header = record("ORL30   W230GPS00000 1") + record("H") + record("G  0.000  0.000 7 091");
    std::string body;
    // Each sentence fits one record and is closed by its own trailer. Easting 1000 is the first
    // position and gives no record, so 1001 and 1003 are expected.
    for (const char* s : {">37=2000,38=1000", ">37=2000,38=1001", ">37=2000,38=1003"}) {
        body += record(std::string("@") + s);
        body += record("!000001p");
    }
    // Never used: a one-record group not for use, and a sentence cut off by one.
    body += record("?>37=5000,38=5000") + record("!000002 ");
    // The '@' sentence has no trailer of its own before the '?' group begins, so it is dropped and
    // the trailer that follows does not complete it.
    body += record("@>37=6000,38=6000") + record("?>37=7000,38=7000") + record("!000003 ");
    std::istringstream in(header + body);
    DataFileFamily f = detectDataFileFamily(in);
    ASSERT_EQ(f.family, 2);
    const BackgroundConversion r = convertDataFile(in, f, 0);
    EXPECT_EQ(f.kind, 9);
    // With no units digit, tagged coordinates count as metres, and the map is in metres too, so
    // the eastings below come through unchanged.
    EXPECT_EQ(f.unitsDigit, -1);
    // Eastings 5000, 6000 and 7000 would raise this count if any of their groups were used.
    ASSERT_EQ(r.count(), 2);
    EXPECT_DOUBLE_EQ(r.records[0].easting, 1001.0);
    EXPECT_DOUBLE_EQ(r.records[1].easting, 1003.0);
}

} // namespace
} // namespace z31
