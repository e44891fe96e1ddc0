// The record layout: the one rule for a damaged field, over a table of sound
// and damaged records of every kind with number fields; and the readers that
// share it agreeing on a damaged file.
#include "DataFileFixture.h"

#include "datafile/FilePositionScan.h"
#include "datafile/RecordLayout.h"
#include "datafile/SurveyFileInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using namespace z31;
using z31::test::rec;

namespace {

// Turns integer fields into doubles so that one Field type serves for the whole table. A double
// holds any 32-bit tick exactly, so 4294967295 is compared without loss; an absent value stays
// absent.
template <typename T>
std::optional<double> asReal(const std::optional<T>& v)
{
    return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
}

using Field = std::function<std::optional<double>(std::string_view)>;

// These wrappers each run a whole record parser and pick one field from its result, so the table
// below tests the parsers that the file readers call and not a number routine on its own.
const Field barValue = [](std::string_view r) { return parseBarRecord(r).value; };
const Field offsetX = [](std::string_view r) { return parseGeometryRecord(r).gpsOffsetX; };
const Field offsetY = [](std::string_view r) { return parseGeometryRecord(r).gpsOffsetY; };
const Field nmeaData = [](std::string_view r) { return asReal(parseGeometryRecord(r).nmeaData); };
const Field gpsInput = [](std::string_view r) { return asReal(parseGeometryRecord(r).gpsInput); };
const Field easting = [](std::string_view r) { return parseRunStartEastingRecord(r).easting; };
const Field fileZone = [](std::string_view r) { return asReal(parseRunStartEastingRecord(r).fileZone); };
const Field northing = [](std::string_view r) { return parseRunStartNorthingRecord(r).northing; };
// B and S records both carry a station but go through separate parsers, so each has its own
// wrapper and its own sound and damaged rows.
const Field startStation = [](std::string_view r) { return parseLineBeginRecord(r).startStation; };
const Field station = [](std::string_view r) { return parseStationRecord(r).station; };
const Field increment = [](std::string_view r) { return parseLineDirectionRecord(r).stationIncrement; };
const Field readingTick = [](std::string_view r) { return asReal(parseReadingRecord(r).tick); };
const Field eventTick = [](std::string_view r) { return asReal(parseEventRecord(r).tick); };
const Field trailerTick = [](std::string_view r) { return asReal(parseSentenceTrailerRecord(r).tick); };
const Field markTick = [](std::string_view r) { return asReal(parseTimeMarkRecord(r).tick); };
// The identification parser returns an optional itself. A record it refuses and a damaged digit in
// one it accepts therefore both come out here as nothing.
const Field units = [](std::string_view r) {
    const auto id = parseIdentificationRecord(r);
    return id ? asReal(id->mapUnits) : std::nullopt;
};
// The field is wider than its digit: it takes in the blank column before it. That is why x1 counts
// as damaged in the table although the 1 is intact.
const Field instrument = [](std::string_view r) {
    const auto id = parseIdentificationRecord(r);
    return id ? asReal(id->instrumentEnabled) : std::nullopt;
};

// A field gives either the number made from its full columns or nothing. Blanks around the number
// and one leading sign are accepted; a stray character, an inner blank or a value out of range
// makes the field absent, never a shortened number.
TEST(RecordLayout, ANumberFieldIsWholeOrAbsent)
{
    struct Case {
        const char* name;
        // The view carries its own length, and two rows are shorter than 26 columns. The parsers
        // must therefore check the length before they take a field's columns.
        std::string_view record; // the 26 text columns
        Field field;
        std::optional<double> expected; // nothing: the field is damaged
    };
    // Two rows mark limits. In {d1234567890123499 the columns 2 to 15 hold 12345678901234, and the
    // closing 99 lies outside the field, so it neither adds to the value nor damages it. For
    // ticks, 4294967295 is the largest unsigned 32-bit value and is accepted, while 4294967296 is
    // damage and must not wrap round to 0.
    const Case cases[] = {
        // Sound fields, as the writers put them.
        {"bar easting", "{a    500001.250          ", barValue, 500001.25},
        {"bar northing below zero, ending a column early", "{h      -12.500          ", barValue, -12.5},
        {"sequence start", "{0         0.000          ", barValue, 0.0},
        {"bar value wider than its columns: only columns 2..15 count", "{d1234567890123499        ", barValue,
         12345678901234.0},
        {"plus sign", "{e   +500001.250          ", barValue, 500001.25},
        {"antenna offset X", "G -0.300  0.125 70011     ", offsetX, -0.3},
        {"antenna offset Y", "G -0.300  0.125 70011     ", offsetY, 0.125},
        {"NMEA data digit", "G -0.300  0.000 70061     ", nmeaData, 6.0},
        {"an A among the option digits is data kind 8", "G -0.300  0.000 7A001     ", nmeaData, 8.0},
        {"run start easting", "G    500123.456 33        ", easting, 500123.456},
        {"zone", "G    500123.456 33        ", fileZone, 33.0},
        {"zone before any fix", "G         0.000 -9        ", fileZone, -9.0},
        {"run start northing", "G   5123456.789           ", northing, 5123456.789},
        {"start station", "B      -5.00              ", startStation, -5.0},
        {"new station", "S      12.50  09:05:07.125", station, 12.5},
        {"station increment", "AE           -0.500       ", increment, -0.5},
        {"map units digit", "ZNR31   W230GPS20000 1    ", units, 2.0},
        {"instrument enabled", "ZNR31   W230GPS00000 1    ", instrument, 1.0},
        {"appended header", "zNR31   W230GPS00000 0    ", instrument, 0.0},
        {"reading tick", "T$-4000-0120    4294967295", readingTick, 4294967295.0},
        {"event tick", "X$STARTED           829366", eventTick, 829366.0},
        {"trailer tick", "!000001p            830299", trailerTick, 830299.0},
        {"time mark tick", "*11:41:11.002            0", markTick, 0.0},

        // Damaged fields.
        {"bar of words", "{b  rubbish               ", barValue, std::nullopt},
        {"letter inside the digits", "{a    5000X1.250          ", barValue, std::nullopt},
        {"stray character after the digits", "{c    500001.25x          ", barValue, std::nullopt},
        {"two numbers", "{a    500 01.250          ", barValue, std::nullopt},
        {"blank value", "{d                        ", barValue, std::nullopt},
        {"overflow", "{g         1e999          ", barValue, std::nullopt},
        {"not a number spelt out", "{e           nan          ", barValue, std::nullopt},
        {"hexadecimal", "{a         0x1A0          ", barValue, std::nullopt},
        {"two signs", "{a       +-5.000          ", barValue, std::nullopt},
        {"record cut short", "{c", barValue, std::nullopt},
        {"record cut inside the field", "{c    5000", barValue, std::nullopt},
        {"offset of stars", "G  *.***  0.000 70011     ", offsetX, std::nullopt},
        {"option digit not a digit", "G -0.300  0.000 7001x     ", gpsInput, std::nullopt},
        {"easting with a letter", "G    5001e3.456 33        ", easting, std::nullopt},
        {"zone with a letter", "G    500123.456 3x        ", fileZone, std::nullopt},
        {"zone blank", "G    500123.456           ", fileZone, std::nullopt},
        {"northing with a comma", "G   5123456,789           ", northing, std::nullopt},
        {"start station with a letter", "B      -5.x0              ", startStation, std::nullopt},
        {"station of words", "S    rubbish  09:05:07.125", station, std::nullopt},
        {"increment blank", "AE                        ", increment, std::nullopt},
        {"map units digit not a digit", "ZNR31   W230GPSx0000 1    ", units, std::nullopt},
        {"instrument with a letter before it", "ZNR31   W230GPS00000x1    ", instrument, std::nullopt},
        {"tick with a letter", "T$-4000-0120      12x45678", readingTick, std::nullopt},
        {"tick beyond 32 bits", "T$-4000-0120    4294967296", readingTick, std::nullopt},
        {"tick below zero", "X$STARTED               -1", eventTick, std::nullopt},
        {"tick blank", "!000001p                  ", trailerTick, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> got = c.field(c.record);
        // Must be an ASSERT: it proves that got and expected are both present or both absent, so
        // the dereference below cannot touch an empty optional. On failure it prints the value
        // that was wrongly read.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << (got ? *got : 0.0);
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

// The table above works on strings in memory; this suite needs the fixture because both readers
// take the path of a file on disk.
class DamagedFileReaders : public z31::test::DataFileTest {};

// The survey summary and the position count of an appended file read their
// bars through the same parser: a damaged value is left out by both, where
// the count once took the digits before a stray character.
TEST_F(DamagedFileReaders, SummaryAndPositionScanAgreeOnTheExtent)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 1000.0, 2000.0, 31));
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    // The four values are easting, northing, easting, northing, one record each. This bar sets two
    // of the expected limits, the largest easting 1001.0 and the smallest northing 2000.0.
    ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {1000.0, 2000.0, 1001.0, 2000.5}));
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, {1000.0 - i, 2000.0 + 3 * i, 1001.0 - i, 2000.5 + 3 * i}));
    // The writer must be done with the file before the test appends to it through a stream of its
    // own, so that the raw records land after the last written one.
    ASSERT_TRUE(file.close());
    {
        // The third following bar, its westmost easting and northmost northing damaged.
        std::ofstream out(file.path(), std::ios::binary | std::ios::app);
        // Without the damage this bar would widen the extent to 997.0 in the west and 2009.5 in
        // the north. Its two sound values, 2009.000 and 998.000, still count. The enclosing block
        // closes the stream, so the bytes are in the file before the readers open it.
        out << rec("{e       997.0x0          ") << rec("{f      2009.000          ")
            << rec("{g       998.000          ") << rec("{h      2009.5q0          ");
    }

    std::string error;
    const auto info = readSurveyFileInfo(file.path(), error);
    ASSERT_TRUE(info) << error;
    // A clock that stands at 0 throughout, since nothing here moves it; the scan's result cannot
    // depend on how long the test takes.
    ManualTicks still{0};
    const FilePositionScan scan = scanFilePositions(file.path(), 1000.0, 2000.0, still, nullptr);

    // First bar, two following ones and the damaged one make four: a bar is counted even when two
    // of its values are absent.
    EXPECT_EQ(info->bars, 4);
    EXPECT_EQ(scan.count, 4);
    ASSERT_TRUE(info->hasExtent);
    // Both readers are held to the same literals, not just to each other, so a mistake they shared
    // would show too. A reader that kept the digits before the stray character would give 997.0
    // and 2009.5 here.
    for (const MapExtent& e : {info->extent, scan.extent}) {
        EXPECT_DOUBLE_EQ(e.minEasting, 998.0);
        EXPECT_DOUBLE_EQ(e.maxEasting, 1001.0);
        EXPECT_DOUBLE_EQ(e.minNorthing, 2000.0);
        EXPECT_DOUBLE_EQ(e.maxNorthing, 2009.0);
    }
}

} // namespace
