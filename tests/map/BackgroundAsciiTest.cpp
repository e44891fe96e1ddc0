// The ASCII converter of background files: columns, numbers, lines, units.
#include "map/BackgroundAscii.h"

#include "gps/Utm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace z31 {
namespace {

// Feeds small texts and fixture files to the ASCII converter and compares the resulting records,
// extent, counters and notice. The settings built here put easting, northing and label in the
// first three columns, and each test varies the delimiter, file type or units. Column splitting
// and number reading are tested alone first, then whole lines, limits and conversions. Where
// records are compared through backgroundFileBytes(), they count as equal when they would be
// written to the point file identically.
AsciiSettings settings(int delimiter, int fileType = 2, int coordinates = 1, int mapUnits = 0)
{
    AsciiSettings s;
    s.fileType = fileType;
    s.coordinates = coordinates;
    s.eastingColumn = 0;
    s.northingColumn = 1;
    s.labelsColumn = 2;
    s.delimiter = delimiter;
    s.mapUnits = mapUnits;
    return s;
}

BackgroundConversion convertFixture(const std::string& name, const AsciiSettings& s)
{
    // Opened in binary so that the converter itself meets the file's carriage returns on every
    // platform.
    std::ifstream in(std::string(Z31_TEST_DATA) + "/background/" + name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return convertAsciiFile(in, s);
}

TEST(BackgroundAsciiTest, TheWorkedCommaLineGivesItsRecord)
{
    // Each coordinate is written with three decimals, right-aligned in 14 characters. Then come
    // the label's length, 3, and the label filled up with spaces to five.
    const BackgroundConversion r = convertAsciiText("  12.5 , 47.25,PT1\n", settings(1));
    EXPECT_EQ(backgroundFileBytes(r.records), "        12.500,        47.250,3,PT1  \n");
}

TEST(BackgroundAsciiTest, ColumnsFollowTheDelimiter)
{
    struct Case {
        const char* line; // already trimmed, space runs reduced where the delimiter is a space
        char delimiter;
        int column;
        const char* text; // nullptr: missing
    };
    const Case cases[] = {
        {"1.0 2.0 3.0", ' ', 3, "3.0"}, {"1.0 2.0 3.0", ' ', 4, nullptr},
        {"1.0\t\t3.0", '\t', 2, ""},    {"1.0\t\t3.0", '\t', 3, "3.0"},
        {"a,   b  ,c", ',', 2, "b  "}, // spaces after a passed column are dropped; the caller trims the rest
        {"a,b", ',', 0, nullptr},       {"a;b", ';', 1, "a"},
    };
    // Columns count from 1 here, so 0 is missing, unlike the column settings, which count from 0.
    // A missing column (no value) is kept apart from an empty one, such as the text between two
    // tabs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto text = asciiColumn(c.line, c.column, c.delimiter);
        ASSERT_EQ(text.has_value(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(*text, c.text);
        }
    }
}

TEST(BackgroundAsciiTest, CoordinateTextsAreCheckedAndRead)
{
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // Spaces around the number are dropped but a tab is not. A sign may stand only in front, and
    // exponents are refused. Reading stops at a second decimal point, so "1.2.3" gives 1.2, and a
    // lone "." or "-" counts as 0.
    const Case cases[] = {
        {" 12.5 ", true, 12.5}, {"-1.5", true, -1.5}, {"+4", true, 4.0},   {".5", true, 0.5},    {"1.2.3", true, 1.2},
        {"1..", true, 1.0},     {".", true, 0.0},     {"-", true, 0.0},    {"1.5-", false, 0.0}, {"1,5", false, 0.0},
        {"--1", false, 0.0},    {"", false, 0.0},     {"   ", false, 0.0}, {"1e5", false, 0.0},  {"1 2", false, 0.0},
        {"\t1", false, 0.0},    {"0x10", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = asciiNumber(c.text);
        // An ASSERT, because the value is read below and reading an empty optional is undefined.
        ASSERT_EQ(v.has_value(), c.valid);
        if (c.valid) {
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
}

TEST(BackgroundAsciiTest, LinesGiveBreaksPointsOrNothing)
{
    struct Case {
        const char* name;
        const char* text;
        int delimiter;
        std::vector<BackgroundPointRecord> records;
    };
    using P = BackgroundPointRecord;
    const P brk = P::breakRecord();
    // A line whose easting or northing is missing or unreadable gives no record at all. With two
    // tabs the northing is empty; in "1,5;2" the easting is "1,5", which is no number; in
    // "1,2\r,A" the northing keeps its carriage return and is refused.
    const Case cases[] = {
        {"space runs make one delimiter", "  1.0   2.0   3.0  \n", 0, {P::point(1.0, 2.0, "3.0")}},
        {"two tabs make an empty column", "1.0\t\t3.0\n", 2, {}},
        {"comma inside a semicolon column", "1,5;2\n", 3, {}},
        {"trailing minus sign", "1.5-,2\n", 1, {}},
        {"two decimal points", "1.2.3,4\n", 1, {P::point(1.2, 4.0)}},
        {"b and B lines are breaks", "b\nB whatever 1,2\n", 1, {brk, brk}},
        {"a space before the b makes a data line", " b\n", 1, {}},
        {"comments and empty lines", "/1,2\n\n\r\n", 1, {}},
        {"LF line ends", "1,2,A\n3,4,B\n", 1, {P::point(1, 2, "A"), P::point(3, 4, "B")}},
        {"CR LF line ends", "1,2,A\r\n3,4,B\r\n", 1, {P::point(1, 2, "A"), P::point(3, 4, "B")}},
        {"a last line without line feed is ignored", "1,2\n3,4", 1, {P::point(1, 2)}},
        {"a carriage return inside a line stays", "1,2\r,A\n", 1, {}},
        {"one column only", "1\n", 1, {}},
        {"label trimmed and cut to five", "1,2,  LONGLABEL  \n", 1, {P::point(1, 2, "LONGL")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackgroundConversion r = convertAsciiText(c.text, settings(c.delimiter));
        EXPECT_EQ(backgroundFileBytes(r.records), backgroundFileBytes(c.records));
        // Lines dropped for their content must not be counted as too long.
        EXPECT_EQ(r.linesTooLong, 0);
    }
}

TEST(BackgroundAsciiTest, TypeOneFilesCarryNoLabels)
{
    // The same line gives the label PT1 with file type 2. With type 1 the third column is ignored,
    // and the label is five spaces with length 0.
    const BackgroundConversion r = convertAsciiText("1,2,PT1\n", settings(1, 1));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.records[0].labelLength, 0);
    EXPECT_EQ(r.records[0].label, "     ");
}

TEST(BackgroundAsciiTest, OverlongDataLinesAreSkippedAndCounted)
{
    // Builds a valid data line of exactly the given length by filling its label with x.
    const auto line = [](std::size_t length) {
        std::string s = "1,2,";
        s.resize(length, 'x');
        return s;
    };
    // 255 characters still fit, and the carriage return of the first line is not counted. Of the
    // longer lines only the two data lines, 256 and 100000, are counted; the comment is passed
    // over and the break still gives its record. The short last line shows that reading finds the
    // next line again after a skipped one.
    const std::string text = line(255) + "\r\n" + line(256) + "\n" + "/" + std::string(1000, 'c') + "\n" + "b" +
                             std::string(1000, ' ') + "\n" + line(100000) + "\n" + "3,4\n";
    const BackgroundConversion r = convertAsciiText(text, settings(1));
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.records[0].label, "xxxxx");
    EXPECT_TRUE(r.records[1].isBreak());
    EXPECT_DOUBLE_EQ(r.records[2].easting, 3.0);
    EXPECT_EQ(r.linesTooLong, 2);
    EXPECT_EQ(backgroundConversionNotice(r), "Lines longer than 255 characters, not read: 2\r\n");
    EXPECT_EQ(backgroundConversionNotice(convertAsciiText("1,2\n", settings(1))), std::nullopt);
}

TEST(BackgroundAsciiTest, TheRecordLimitEndsTheConversion)
{
    std::string text;
    // The <= makes one break more than the limit, so the limit is truly exceeded and not just met.
    for (int i = 0; i <= MAX_BACKGROUND_RECORDS; ++i)
        text += "b\n";
    // This point lies past the limit. Were it read, the extent would no longer be empty, as breaks
    // carry no coordinates.
    text += "1,2\n";
    const BackgroundConversion r = convertAsciiText(text, settings(1));
    EXPECT_EQ(r.count(), MAX_BACKGROUND_RECORDS);
    EXPECT_TRUE(r.recordLimitReached);
    EXPECT_TRUE(r.extent.empty);
    EXPECT_EQ(backgroundConversionNotice(r), "Only the first 1000000 points of the file were read.\r\n");
}

TEST(BackgroundAsciiTest, CoordinatesTooWideForARecordAreLeftOut)
{
    // With three decimals 12345678901 takes 11 + 4 = 15 characters, one more than the 14 of a
    // coordinate field. The point is left out and counted, and the next line is still read.
    const BackgroundConversion r = convertAsciiText("12345678901,1\n1,2\n", settings(1, 1));
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.records[0].easting, 1.0);
    EXPECT_EQ(r.coordinatesTooWide, 1);
    EXPECT_EQ(backgroundConversionNotice(r), "Points with coordinates too large for the point file, not read: 1\r\n");
}

TEST(BackgroundAsciiTest, EveryDelimiterReadsTheSameMarks)
{
    using P = BackgroundPointRecord;
    const std::vector<P> expected{P::point(12.5, 47.25, "PT1"), P::point(100, 200, "CORNER-A"), P::breakRecord(),
                                  P::point(3.5, -4.25, "X"), P::point(300, 400)};
    // The delimiter setting is an index: 0 space, 1 comma, 2 tab, 3 semicolon.
    const struct {
        const char* file;
        int delimiter;
    } cases[] = {{"marks_space.xyz", 0}, {"marks_comma.txt", 1}, {"marks_tab.dat", 2}, {"marks_semicolon.asc", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const BackgroundConversion r = convertFixture(c.file, settings(c.delimiter));
        EXPECT_EQ(backgroundFileBytes(r.records), backgroundFileBytes(expected));
        EXPECT_FALSE(r.extent.empty);
        // The limits come from different points: 3.5 and -4.25 from the fourth record, 300 and 400
        // from the last. The break adds nothing, or it would pull the minimum easting down to 0.
        EXPECT_DOUBLE_EQ(r.extent.minEasting, 3.5);
        EXPECT_DOUBLE_EQ(r.extent.maxEasting, 300.0);
        EXPECT_DOUBLE_EQ(r.extent.minNorthing, -4.25);
        EXPECT_DOUBLE_EQ(r.extent.maxNorthing, 400.0);
    }
}

TEST(BackgroundAsciiTest, UtmPointsInEveryUnitGoToMapUnits)
{
    struct Case {
        int coordinates;
        int mapUnits;
        double factor; // map units per unit read
    };
    // Metres, international feet and US survey feet are 1, 2, 3 as coordinates but 0, 1, 2 as map
    // units, so equal units differ by one and give factor 1. Between the two feet the factor is
    // 0.3048 / 0.304800609601219 = 0.99999803149994.
    const Case cases[] = {
        {1, 0, 1.0}, {1, 1, 1.0 / 0.3048},     {1, 2, 1.0 / 0.304800609601219}, {2, 0, 0.3048},
        {2, 1, 1.0}, {2, 2, 0.99999803149994}, {3, 0, 0.304800609601219},       {3, 1, 1.0 / 0.99999803149994},
        {3, 2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "coordinates " << c.coordinates << " mapUnits " << c.mapUnits);
        const BackgroundConversion r = convertFixture("utm.txt", settings(1, 1, c.coordinates, c.mapUnits));
        ASSERT_EQ(r.count(), 1);
        // The fixture's one point is 1000, 2000 in whatever unit the settings name, so the result
        // is the factor times these.
        EXPECT_NEAR(r.records[0].easting, 1000.0 * c.factor, 1e-9);
        EXPECT_NEAR(r.records[0].northing, 2000.0 * c.factor, 1e-9);
    }
}

TEST(BackgroundAsciiTest, GeodeticPointsAreProjectedInTheirOwnZones)
{
    const BackgroundConversion r = convertFixture("geodetic.txt", settings(1, 1, 0, 0));
    ASSERT_EQ(r.count(), 3);
    struct Expected {
        double latitude, longitude;
        int zone;
    };
    // UTM zones are 6 degrees wide, counted from 180 west: (5.999 + 180) / 6 = 30.9998 falls in
    // zone 31, 6.001 in zone 32 and -0.5 in zone 30. One zone for the whole file would fail at
    // least two of these points.
    const Expected expected[] = {{50.0, 5.999, 31}, {50.0, 6.001, 32}, {-33.9, -0.5, 30}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int zone = expected[i].zone;
        const UtmPoint p = geodeticToUtm(expected[i].latitude, expected[i].longitude, zone, true);
        EXPECT_NEAR(r.records[i].easting, p.easting, 1e-6);
        EXPECT_NEAR(r.records[i].northing, p.northing, 1e-6);
    }
    // Either side of the boundary: the east edge of zone 31, the west edge of 32.
    EXPECT_GT(r.records[0].easting, 700000.0);
    // Eastings are counted from 500000 on a zone's central meridian, so the neighbouring points
    // jump from above 700000 to below 300000 although they lie close together.
    EXPECT_LT(r.records[1].easting, 300000.0);
    // South of the equator 10000000 is added to the northing. At 33.9 degrees south it stays above
    // 6000000 instead of turning negative.
    EXPECT_GT(r.records[2].northing, 6000000.0); // southern false northing

    // Feet go through the exact factor.
    const BackgroundConversion feet = convertFixture("geodetic.txt", settings(1, 1, 0, 1));
    ASSERT_EQ(feet.count(), 3);
    // The same point in metres divided by 0.3048, which shows that the unit change follows the
    // projection.
    EXPECT_NEAR(feet.records[0].easting, r.records[0].easting / 0.3048, 1e-6);
}

} // namespace
} // namespace z31
