// The survey file summary behind `z31 info`: a file written with the
// program's own writers, appended once; and damaged, foreign and empty input.
#include "DataFileFixture.h"
#include "FileChoiceSupport.h"

#include "datafile/SurveyFileInfo.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

using namespace z31;
using ::testing::HasSubstr;
using z31::test::readBytes;
using z31::test::writeBytes;

namespace {

// Most tests here start from writeSurvey(), which produces Field7.T31; some then damage its bytes,
// and read() summarises whatever that file holds. The counts, ticks and positions in the tests
// come from the calls in writeSurvey(), so a change there must be carried into the expectations.
class SurveyInfo : public z31::test::DataFileTest {
protected:
    // Two parts: the first run and an appended one, with every kind of record.
    void writeSurvey()
    {
        // Settings that differ from the defaults, so that a summary that filled in defaults
        // instead of reading the records would fail. The offsets -0.25 and 0.125 also fit the
        // three decimals of their record exactly.
        SurveyConfig c;
        c.mapUnits = 1;
        c.nmeaData = 6;
        c.gpsOffsetX = -0.25;
        c.gpsOffsetY = 0.125;
        openNew("Field7.T31");
        // The time mark below takes this value from the clock and becomes the first tick of the
        // file. Readings and sentences get theirs as arguments.
        ticks.set(5000);
        ASSERT_TRUE(file.writeFileHeader(c, false, 1470661.25, 17755685.5, 31));
        ASSERT_TRUE(file.writeLineHeader("North edge", 10.0, 2, 1.0));
        ASSERT_TRUE(file.writeTimeMark());
        ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));
        ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 5100));
        // At 63 characters this sentence needs three records, one under @ and two under #,
        // followed by the ! trailer. It is the only group marked p, and the summary finds one
        // position group.
        ASSERT_TRUE(file.writeSentenceRecords("$GPGGA,090507.00,4851.000,N,00221.000,E,4,12,0.8,35.0,M,,M,,", 5150, '@',
                                              '#', '!', 'p'));
        ASSERT_TRUE(file.writeSentenceRecords("$GPGSA,A,3,1,2,3", 5160, '@', '#', '!', ' '));
        ASSERT_TRUE(file.writeSentenceRecords("$GPVTG,1,2", 5170, '?', '"', '!', ' '));
        ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
        // Neither bar holds the whole extent: this one gives the largest easting and smallest
        // northing, the following one the smallest easting and largest northing. Both must be read
        // to get the expected limits.
        ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {1470660.0, 17755685.0, 1470662.5, 17755686.0}));
        ASSERT_TRUE(file.writeReadingRecord("T$-4010-0121", 5200));
        ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, {1470659.0, 17755690.0, 1470661.5, 17755691.0}));
        // Two instrument breaks, one reconnection and one GPS break: different numbers, so
        // mixed-up counters show. The GPS text also contains CONN BRK and must not raise the
        // instrument count to three.
        ASSERT_TRUE(file.writeEventRecord("1CONN BRK 1", 'X'));
        ASSERT_TRUE(file.writeEventRecord("1CONN BRK 1", 'X'));
        ASSERT_TRUE(file.writeEventRecord("1CONN RECON", 'X'));
        ASSERT_TRUE(file.writeEventRecord("GPS CONN BRK", 'X'));
        ASSERT_TRUE(file.writeStationRecord(12.5));
        ASSERT_TRUE(file.writeEventRecord("gate post", 'C'));
        ticks.set(65000);
        ASSERT_TRUE(file.writeEventRecord("PAUSED", 'X'));
        ASSERT_TRUE(file.close());

        // The second part must go into the reopened file, so that its header, written with the
        // appended flag, follows the records of the first.
        ASSERT_TRUE(file.openForAppend(dir / "Field7.T31"));
        // Moving the clock to the next day gives the second line its own date, which tells the
        // first and last date of the summary apart.
        now = LocalTime{2024, 5, 18, 14, 0, 1, 0};
        c.gpsOffsetX = 0.0;
        // This run start lies east and north of both bars. The expected extent leaves it out,
        // because only bars count towards it.
        ASSERT_TRUE(file.writeFileHeader(c, true, 1470700.0, 17755700.0, 31));
        ASSERT_TRUE(file.writeLineHeader("2", -5.0, 3, -0.5));
        ticks.set(70000);
        ASSERT_TRUE(file.writeTimeMark());
        ASSERT_TRUE(file.writeReadingRecord("T$-4020-0122", 70100));
        ASSERT_TRUE(file.close());
    }

    // Returns nothing for a fatal input. The reason is handed over only to callers that pass a
    // string for it.
    std::optional<SurveyFileInfo> read(std::string* errorOut = nullptr)
    {
        std::string error;
        auto info = readSurveyFileInfo(dir / "Field7.T31", error);
        if (errorOut)
            *errorOut = error;
        return info;
    }
};

TEST_F(SurveyInfo, SummarisesAFileWrittenByTheProgram)
{
    writeSurvey();
    const auto info = read();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->damaged());
    EXPECT_EQ(info->trailingBytes, 0u);
    // With no trailing bytes the file is exactly its records, so the two counts check each other.
    EXPECT_EQ(info->fileSize, static_cast<std::uintmax_t>(info->records) * recordLength);

    ASSERT_EQ(info->headers.size(), 2u);
    const SurveyHeader& h = info->headers[0];
    EXPECT_TRUE(h.complete);
    EXPECT_FALSE(h.appended);
    EXPECT_EQ(h.version, "230");
    EXPECT_EQ(h.input, "GPS");
    EXPECT_EQ(h.instrumentEnabled, 1);
    // The field is an optional: if the digit could not be read, it would be empty and compare
    // unequal to 1, and the test would fail without a separate check.
    EXPECT_EQ(h.mapUnits, 1);
    EXPECT_EQ(h.component, 0);
    EXPECT_EQ(h.dipoleMode, 0);
    EXPECT_EQ(h.baseName, "Field7");
    EXPECT_EQ(h.rate, "0.200");
    EXPECT_DOUBLE_EQ(h.gpsOffsetX, -0.25);
    EXPECT_DOUBLE_EQ(h.gpsOffsetY, 0.125);
    EXPECT_EQ(h.nmeaData, 6);
    EXPECT_EQ(h.gpsInput, 1);
    EXPECT_EQ(h.fileZone, 31);
    EXPECT_DOUBLE_EQ(h.runStartEasting, 1470661.25);
    EXPECT_DOUBLE_EQ(h.runStartNorthing, 17755685.5);
    const SurveyHeader& a = info->headers[1];
    EXPECT_TRUE(a.appended);
    EXPECT_TRUE(a.complete);
    EXPECT_DOUBLE_EQ(a.gpsOffsetX, 0.0);
    EXPECT_DOUBLE_EQ(a.runStartEasting, 1470700.0);

    ASSERT_EQ(info->lines.size(), 2u);
    EXPECT_EQ(info->lines[0].name, "North edge");
    EXPECT_DOUBLE_EQ(info->lines[0].startStation, 10.0);
    EXPECT_EQ(info->lines[0].direction, 'N');
    EXPECT_DOUBLE_EQ(info->lines[0].stationIncrement, 1.0);
    // The Z record holds 17052024 without separators; the summary puts in the dots.
    EXPECT_EQ(info->lines[0].date, "17.05.2024 09:05:07");
    EXPECT_EQ(info->lines[1].name, "2");
    EXPECT_DOUBLE_EQ(info->lines[1].startStation, -5.0);
    EXPECT_EQ(info->lines[1].direction, 'E');
    EXPECT_DOUBLE_EQ(info->lines[1].stationIncrement, -0.5);
    EXPECT_EQ(info->lines[1].date, "18.05.2024 14:00:01");

    EXPECT_EQ(info->readings, 3);
    EXPECT_EQ(info->count('T'), 3);
    EXPECT_EQ(info->count('H'), 2);
    // Three G records in each of the two headers: geometry, run start easting, run start northing.
    EXPECT_EQ(info->count('G'), 6);
    EXPECT_EQ(info->count('Z'), 2); // dates only: identifications are headers
    EXPECT_EQ(info->count('@'), 2);
    EXPECT_EQ(info->count('#'), 2); // the 63-character GGA: a first record and two more
    EXPECT_EQ(info->count('?'), 1);
    EXPECT_EQ(info->count('!'), 3);
    // One record for the sequence start and four for each of the two bars: 1 + 4 + 4.
    EXPECT_EQ(info->count('{'), 9);
    EXPECT_EQ(info->count('S'), 1);
    EXPECT_EQ(info->count('C'), 1);
    EXPECT_EQ(info->count('*'), 2);
    EXPECT_EQ(info->sentenceGroups, 3);
    EXPECT_EQ(info->positionGroups, 1);
    EXPECT_EQ(info->barSequences, 1);
    EXPECT_EQ(info->bars, 2);
    EXPECT_EQ(info->instrumentBreaks, 2);
    EXPECT_EQ(info->instrumentReconnections, 1);
    EXPECT_EQ(info->gpsBreaks, 1);
    EXPECT_EQ(info->events.at("$STARTED"), 1);
    EXPECT_EQ(info->events.at("PAUSED"), 1);

    ASSERT_TRUE(info->hasTicks);
    // The extremes come from different kinds of record and from both parts: a time mark in the
    // first, a reading in the appended one.
    EXPECT_EQ(info->firstTick, 5000u); // the first time mark
    EXPECT_EQ(info->lastTick, 70100u);
    EXPECT_EQ(info->firstDate, "17.05.2024 09:05:07");
    EXPECT_EQ(info->lastDate, "18.05.2024 14:00:01");

    ASSERT_TRUE(info->hasExtent);
    EXPECT_DOUBLE_EQ(info->extent.minEasting, 1470659.0);
    EXPECT_DOUBLE_EQ(info->extent.maxEasting, 1470662.5);
    EXPECT_DOUBLE_EQ(info->extent.minNorthing, 17755685.0);
    EXPECT_DOUBLE_EQ(info->extent.maxNorthing, 17755691.0);
}

TEST_F(SurveyInfo, TrailingPartialRecordIsReportedNotFatal)
{
    writeSurvey();
    const auto whole = read();
    ASSERT_TRUE(whole);
    std::string bytes = readBytes(dir / "Field7.T31");
    writeBytes(dir / "Field7.T31", bytes + "T$-4030-01");
    const auto info = read();
    ASSERT_TRUE(info);
    // The ten characters begin like a reading but are no whole record, so they count only as
    // trailing bytes and leave the number of readings as it was.
    EXPECT_EQ(info->trailingBytes, 10u);
    EXPECT_EQ(info->records, whole->records);
    EXPECT_EQ(info->readings, whole->readings);
    EXPECT_FALSE(info->damaged());
}

TEST_F(SurveyInfo, FatalInputGivesAReason)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Two sound records, identification and name, of the five a file header needs. The cases below
    // go on from here to break off or replace the third.
    const std::string header = "ZNR31   W230GPS00000 1    \nHField7    0.200     0  \n";
    // ZNR is too short to be recognised at all, while ZNR31 with a few more characters is
    // recognised but fills no record, hence the different reasons. In the last case an X stands
    // where the line feed of the first record belongs.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"foreign text", "Survey notes\r\nsecond line of the notes, long enough\r\n", "not a Zandor31 survey file"},
        {"too short to identify", "ZNR", "not a Zandor31 survey file"},
        {"one partial record", "ZNR31   W230GPS", "no whole record"},
        {"cut inside the header", header + "G -0.300", "damaged file header"},
        {"header record missing", header + "L1                        \n", "damaged file header"},
        {"first record without line feed", "ZNR31   W230GPS00000 1    X" + header, "line feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "Field7.T31", c.bytes);
        // Declared inside the loop, so a reason left from the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(read(&error));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
    std::string error;
    EXPECT_FALSE(readSurveyFileInfo(dir / "missing.T31", error));
    EXPECT_THAT(error, HasSubstr("no such file"));
    EXPECT_FALSE(readSurveyFileInfo(dir, error));
    EXPECT_THAT(error, HasSubstr("folder"));
}

TEST_F(SurveyInfo, MisalignedRecordsAndABrokenAppendedHeaderAreDamage)
{
    writeSurvey();
    std::string bytes = readBytes(dir / "Field7.T31");
    // A record that lost a byte shifts everything after it.
    const std::size_t at = 10 * recordLength;
    // Records 0 to 4 are the file header, 5 to 8 the line header and 9 the time mark, so the byte
    // goes from the $STARTED event. The reader counts records from 0 too, and reports 10 as the
    // first damaged one. The last record ends up one byte short, which makes it the trailing
    // bytes.
    bytes.erase(at + 5, 1);
    writeBytes(dir / "Field7.T31", bytes);
    const auto info = read();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->damaged());
    EXPECT_GT(info->damagedRecords, 0);
    EXPECT_EQ(info->firstDamagedRecord, 10);
    EXPECT_EQ(info->trailingBytes, recordLength - 1);

    writeSurvey();
    bytes = readBytes(dir / "Field7.T31");
    // The small z occurs in this spelling only in an appended header, so the search passes over
    // the file's first identification.
    const auto appended = bytes.find("zNR31");
    ASSERT_NE(appended, std::string::npos);
    bytes[appended + 2 * recordLength] = 'Q'; // its first "G" record
    writeBytes(dir / "Field7.T31", bytes);
    const auto broken = read();
    ASSERT_TRUE(broken);
    ASSERT_EQ(broken->problems.size(), 1u);
    EXPECT_THAT(broken->problems[0], HasSubstr("is incomplete"));
    // The broken header stays in the list, marked incomplete, so the second entry can still be
    // looked up.
    EXPECT_FALSE(broken->headers[1].complete);
}

// Damaged fields are absent in the summary, never a value made from what is
// left of them; the records around them still count.
TEST_F(SurveyInfo, DamagedFieldsAreAbsent)
{
    writeSurvey();
    std::string bytes = readBytes(dir / "Field7.T31");
    // The edits in this test keep the length of the file, so the records stay aligned and only the
    // fields suffer. Column 15 of the first record is the first digit after GPS.
    bytes[15] = 'x';                                   // map units digit
    bytes.replace(2 * recordLength + 1, 7, " -0.2x0"); // antenna offset X
    bytes[3 * recordLength + 17] = '?';                // zone
    // The line feed in the pattern ties the match to the start of a record. The first bar uses
    // other letters, so this finds the following bar; the + 3 below skips the line feed and the
    // two tag characters to reach the fourteen value columns.
    const auto bar = bytes.find("\n{h");
    ASSERT_NE(bar, std::string::npos);
    bytes.replace(bar + 3, 14, "  17755691.0z0"); // the northmost northing
    writeBytes(dir / "Field7.T31", bytes);

    const auto info = read();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->damaged()); // every record whole: the damage is in fields only
    const SurveyHeader& h = info->headers[0];
    EXPECT_FALSE(h.mapUnits);
    // Absence takes two forms in the summary: plain doubles such as the offsets become NaN, while
    // whole-number fields such as the zone are empty optionals.
    EXPECT_TRUE(std::isnan(h.gpsOffsetX));
    EXPECT_DOUBLE_EQ(h.gpsOffsetY, 0.125);
    EXPECT_FALSE(h.fileZone);
    EXPECT_EQ(h.nmeaData, 6);
    EXPECT_EQ(info->bars, 2);
    ASSERT_TRUE(info->hasExtent);
    // With 17755691.0 gone, the largest northing left is the same bar's other one, 17755690.0.
    // Reading the digits before the z would have given 17755691.0 again.
    EXPECT_DOUBLE_EQ(info->extent.maxNorthing, 17755690.0);
    EXPECT_DOUBLE_EQ(info->extent.maxEasting, 1470662.5);
}

// Random damage anywhere in a real file never crashes the reader, and every
// answer accounts for the whole file.
TEST_F(SurveyInfo, RandomDamageIsNeverFatalToTheReader)
{
    writeSurvey();
    const std::string original = readBytes(dir / "Field7.T31");
    // The fixed seed repeats the same damage on each run of a build, so a failing round can be
    // reproduced.
    std::mt19937 random(20240517);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = original;
        // One to eight edits a round. Each overwrites a byte, removes up to 40 or inserts up to 30
        // equal ones, so a single edit can take out more than a whole record or shift the rest of
        // the file.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] = static_cast<char>(random() & 0xFF); break;
            case 1: bytes.erase(at, 1 + random() % 40); break;
            default: bytes.insert(at, std::string(1 + random() % 30, static_cast<char>(random() & 0xFF))); break;
            }
            // An erase may remove the last byte left. The next edit takes its position modulo the
            // size, which must not be zero.
            if (bytes.empty())
                bytes = "x";
        }
        writeBytes(dir / "Field7.T31", bytes);
        std::string error;
        const auto info = read(&error);
        // Two outcomes are allowed: a summary whose records and trailing bytes add up to the file
        // size, or no summary and a reason.
        if (info)
            EXPECT_EQ(info->fileSize, static_cast<std::uintmax_t>(info->records) * recordLength + info->trailingBytes);
        else
            EXPECT_FALSE(error.empty());
    }
}

} // namespace
