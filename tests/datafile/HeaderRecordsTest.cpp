// File header and line header records, compared whole against literal records.
#include "DataFileFixture.h"

#include <climits>

using namespace z31;
using z31::test::rec;

namespace {

// Adds nothing to the shared fixture; the derived class gives these tests a suite name of their
// own.
class HeaderRecords : public z31::test::DataFileTest {};

TEST_F(HeaderRecords, NewFileHeaderWithDefaults)
{
    // Without an argument the new file's base name is 240517_000, the text that the expected H
    // record repeats after its letter.
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 500123.456, 5123456.789, 33));
    // Comparing the whole list checks the order and number of records as well as their text,
    // including the blanks that fill each one to 26 columns.
    const std::vector<std::string> expected{
        rec("ZNR31   W230GPS00000 1    "), rec("H240517_000  0.200     0  "), rec("G -0.300  0.000 70011     "),
        rec("G    500123.456 33        "), rec("G   5123456.789           "),
    };
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(fileSize(), 5u * recordLength);
}

TEST_F(HeaderRecords, AppendedHeaderDiffersOnlyInTheMagicsFirstLetter)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 0.0, 0.0, 0));
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, true, 0.0, 0.0, 0));
    const auto r = records();
    // Both headers go into the same open file, so r[0] to r[4] are the first and r[5] to r[9] the
    // second. The size must hold before the indexing below.
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[5], rec("zNR31   W230GPS00000 1    "));
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(r[5 + i], r[i]) << "record " << i;
    // Before any position the run start is 0.000 in zone 00.
    EXPECT_EQ(r[3], rec("G         0.000 00        "));
    EXPECT_EQ(r[4], rec("G         0.000           "));
}

TEST_F(HeaderRecords, IdentificationCarriesEverySettingDigit)
{
    openNew();
    SurveyConfig c;
    c.gpsInput = 0;
    c.mapUnits = 2;
    c.dipoleMode = 1;
    c.surveyMode = 0;
    c.component = 1;
    c.em31Type = 1;
    c.instrumentEnabled = 0;
    ASSERT_TRUE(file.writeFileHeader(c, false, 0.0, 0.0, 0));
    // The input 0 shows as GRD where the default shows GPS. Of the five digits 21011 the first is
    // mapUnits (2) and the third surveyMode (0); the single 0 near the end is instrumentEnabled.
    EXPECT_EQ(records().at(0), rec("ZNR31   W230GRD21011 0    "));
}

TEST_F(HeaderRecords, NameAndRateRecordForEachSurveyMode)
{
    struct Case {
        int surveyMode;
        double readingPeriod;
        const char* expected;
    };
    // The rate takes seven columns after the ten of the name. In the last case 12345.500 has nine
    // characters, so it pushes the final 0 two columns along, from column 23 to 25 counted from 0,
    // and the closing blanks drop off.
    const Case cases[] = {
        {0, 0.5, "H240517_000  0.500     0  "},
        {1, 0.5, "H240517_000  0.250     0  "},     // Wheel: the wheel's station increment
        {2, 0.5, "H240517_000     10     0  "},     // Manual: the integer 10
        {7, 0.5, "H240517_000  0.500     0  "},     // unknown mode from a settings file: as Auto
        {0, 12345.5, "H240517_00012345.500     0"}, // too wide: shifted and cut at column 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh file for each case: records left from the case before would break the count of
        // five below.
        openNew();
        SurveyConfig config;
        config.surveyMode = c.surveyMode;
        config.readingPeriod = c.readingPeriod;
        // Set in every case, so that the rows for the other modes also show that they take no
        // notice of the wheel's increment.
        config.stationIncrementWheel = 0.25;
        ASSERT_TRUE(file.writeFileHeader(config, false, 0.0, 0.0, 0));
        const auto r = records();
        ASSERT_EQ(r.size(), 5u);
        EXPECT_EQ(r[1], rec(c.expected));
    }
}

TEST_F(HeaderRecords, GeometryRecordKeepsItsOptionDigitsInPlace)
{
    struct Case {
        double x, y;
        int rtsUnits, slam, nmeaData, gpsInput;
        const char* expected;
    };
    // After the constant 7 come the digits for rtsUnits and pseudoGgaSlam, then nmeaData, then
    // gpsInput: 1, 1, 8 and 0 give 71180. In the last case -1234.500 needs nine columns instead of
    // seven, which leaves five for Y, so " 12.250" ends as " 12.2" and the option digits stay
    // where they were.
    const Case cases[] = {
        {-0.3, 0.0, 0, 0, 1, 1, "G -0.300  0.000 70011     "},
        {1.5, -2.25, 1, 1, 8, 0, "G  1.500 -2.250 71180     "},
        // A wide X pushes Y along; the offsets are cut after column 14.
        {-1234.5, 12.25, 0, 0, 1, 1, "G-1234.500 12.2 70011     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        openNew();
        SurveyConfig config;
        config.gpsOffsetX = c.x;
        config.gpsOffsetY = c.y;
        config.rtsUnits = c.rtsUnits;
        config.pseudoGgaSlam = c.slam;
        config.nmeaData = c.nmeaData;
        config.gpsInput = c.gpsInput;
        ASSERT_TRUE(file.writeFileHeader(config, false, 0.0, 0.0, 0));
        EXPECT_EQ(records().at(2), rec(c.expected));
    }
}

TEST_F(HeaderRecords, RunStartValuesTakeAtMostFourteenCharacters)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 123456789012.345, 98765432109876.5, 5));
    const auto r = records();
    ASSERT_EQ(r.size(), 5u);
    // The number is cut and not moved: 123456789012.345 keeps fourteen characters, point included,
    // and the zone stays in columns 16 and 17, padded to two digits.
    EXPECT_EQ(r[3], rec("G123456789012.3 05        "));
    EXPECT_EQ(r[4], rec("G98765432109876           "));
}

TEST_F(HeaderRecords, LineHeaderWithShortNames)
{
    openNew();
    ASSERT_TRUE(file.writeLineHeader("1", 0.0, 2, 1.0));
    // A line header is four records: name, start station, direction with increment, and date with
    // time. The last comes from the fixture's clock, which stands at 17 May 2024, 09:05:07.
    const std::vector<std::string> expected{
        rec("L1                        "),
        rec("B       0.00              "),
        rec("AN            1.000       "),
        rec("Z17052024 09:05:07        "),
    };
    EXPECT_EQ(records(), expected);
}

TEST_F(HeaderRecords, StartStationAndIncrementFormats)
{
    openNew();
    ASSERT_TRUE(file.writeLineHeader("7", -3.25, 0, 0.125));
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    // The start station has two decimals and the increment three, so 0.125 survives whole.
    EXPECT_EQ(r[1], rec("B      -3.25              "));
    EXPECT_EQ(r[2], rec("AW            0.125       "));
}

TEST_F(HeaderRecords, DirectionLetters)
{
    // Only 0 to 3 have a letter. The extreme integers make sure that both ends of the range are
    // checked before the value picks one.
    const std::pair<int, char> cases[] = {{0, 'W'},  {1, 'S'}, {2, 'N'},       {3, 'E'},
                                          {-1, '?'}, {4, '?'}, {INT_MIN, '?'}, {INT_MAX, '?'}};
    for (const auto& [direction, letter] : cases) {
        SCOPED_TRACE(direction);
        openNew();
        ASSERT_TRUE(file.writeLineHeader("1", 0.0, direction, 1.0));
        EXPECT_EQ(records().at(2), rec(std::string("A") + letter + "            1.000       "));
    }
}

TEST_F(HeaderRecords, LongLineNameIsCutToTwelve)
{
    openNew();
    ASSERT_TRUE(file.writeLineHeader("ABCDEFGHIJKLMNOP", 0.0, 2, 1.0));
    EXPECT_EQ(records().at(0), rec("LABCDEFGHIJKL             "));
}

TEST_F(HeaderRecords, LongBaseNameIsSplitBetweenHAndL)
{
    struct Case {
        const char* fileName;
        const char* line;
        const char* h;
        const char* l;
    };
    // The H record holds the first ten characters of the base name. The next ten follow the twelve
    // columns of the line name in the L record, with no separator: a full line name and the tail X
    // meet as ABCDEFGHIJKLX.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNO.T31", "1", "HABCDEFGHIJ  0.200     0  ", "L1           KLMNO        "},
        // Characters past the twentieth are lost.
        {"ABCDEFGHIJKLMNOPQRSTUVWXY.T31", "LINE-7", "HABCDEFGHIJ  0.200     0  ", "LLINE-7      KLMNOPQRST   "},
        {"240517_000X.gxy", "ABCDEFGHIJKLMNOP", "H240517_000  0.200     0  ", "LABCDEFGHIJKLX            "},
        // Exactly ten characters: no tail.
        {"SHORTNAME0.T31", "1", "HSHORTNAME0  0.200     0  ", "L1                        "},
        {"ab.T31", "1", "Hab          0.200     0  ", "L1                        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        openNew(c.fileName);
        ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 0.0, 0.0, 0));
        ASSERT_TRUE(file.writeLineHeader(c.line, 0.0, 2, 1.0));
        const auto r = records();
        // Five file header records and four line header records, so the H record is r[1] and the L
        // record r[5].
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(r[1], rec(c.h));
        EXPECT_EQ(r[5], rec(c.l));
    }
}

TEST_F(HeaderRecords, NamesOfTheOpenFile)
{
    openNew("ABCDEFGHIJKLMNOPQRSTUVWXY.T31");
    EXPECT_EQ(file.baseName(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_TRUE(file.longNameFlag());
    EXPECT_EQ(file.nameTail(), "KLMNOPQRST");
    EXPECT_EQ(file.path(), dir / "ABCDEFGHIJKLMNOPQRSTUVWXY.T31");

    // Opening a short name after a long one also shows that the flag and the tail are worked out
    // anew. Only the last extension is taken off, so the inner dot stays.
    openNew("survey.1.T31");
    EXPECT_EQ(file.baseName(), "survey.1");
    EXPECT_FALSE(file.longNameFlag());
    EXPECT_EQ(file.nameTail(), "");
}

} // namespace
