// Data records, GPS sentence groups and swath bars, compared whole against
// literal records; and the 27-byte frame of everything written.
#include "DataFileFixture.h"

#include <algorithm>

using namespace z31;
using z31::test::rec;

namespace {

// Compares written records with literal ones column by column, so a shifted field or a wrong cut
// shows at once. SetUp opens an empty file, and the tests write to it and read it back. The
// fixture's clocks stamp time marks, stations and events, while readings and sentences carry the
// tick passed in. The sentence counter and run start tick are state of the DataFile and outlast a
// single write. The last test checks only the 27-byte frame, using values far too wide for their
// fields.
class DataRecords : public z31::test::DataFileTest {
protected:
    void SetUp() override
    {
        // The base SetUp makes the folder that openNew puts the file in, so it must run first.
        DataFileTest::SetUp();
        openNew();
    }
};

TEST_F(DataRecords, TimeMarkStationEventCommentAndReading)
{
    ASSERT_TRUE(file.writeTimeMark());
    ASSERT_TRUE(file.writeStationRecord(12.5));
    ASSERT_TRUE(file.writeEventRecord("", 'X'));
    ASSERT_TRUE(file.writeEventRecord("PAUSED BMP", 'X'));
    // Event text has 11 columns after the mark: the K of "GPS CONN BRK" is the twelfth character
    // and is dropped.
    ASSERT_TRUE(file.writeEventRecord("GPS CONN BRK", 'X'));
    ASSERT_TRUE(file.writeEventRecord("comment", 'C'));
    ASSERT_TRUE(file.writeEventRecord("caf\xE9", 'C')); // bytes go through unchanged
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 98765));
    // The largest 32-bit tick has ten digits and still leaves three blanks after the time.
    ticks.set(4294967295u);
    now = LocalTime{2024, 12, 31, 23, 59, 59, 999};
    ASSERT_TRUE(file.writeTimeMark());
    ASSERT_TRUE(file.writeStationRecord(-1234567.891));

    const std::vector<std::string> expected{
        rec("*09:05:07.042       123456"),    rec("S      12.50  09:05:07.042"), rec("X                   123456"),
        rec("XPAUSED BMP         123456"),    rec("XGPS CONN BR        123456"), rec("Ccomment            123456"),
        rec("Ccaf\xE9               123456"), rec("T$-4000-0120         98765"), rec("*23:59:59.999   4294967295"),
        rec("S-1234567.89  23:59:59.999"),
    };
    EXPECT_EQ(records(), expected);
}

TEST_F(DataRecords, ReadingFrameOfTheWrongLengthKeepsTheTickInPlace)
{
    // Twelve columns stand before the tick field: five characters are padded, fifteen are cut to
    // twelve, and the tick still ends in the last column.
    ASSERT_TRUE(file.writeReadingRecord("T$-40", 7));
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120XYZ", 8));
    const std::vector<std::string> expected{
        rec("T$-40                    7"),
        rec("T$-4000-0120             8"),
    };
    EXPECT_EQ(records(), expected);
}

// 25 upper-case letters, 25 lower-case letters, then digits: each block of
// 25 characters is easy to see in a record.
constexpr std::string_view SENTENCE = "ABCDEFGHIJKLMNOPQRSTUVWXYabcdefghijklmnopqrstuvwxy0123456789";

TEST_F(DataRecords, SentenceGroupsSplitEveryTwentyFiveCharacters)
{
    struct Case {
        std::size_t length;
        std::vector<const char*> text;
    };
    // Lengths lie on both sides of a split. An empty sentence still gets one text record, and
    // exactly 25 or 50 characters add no blank continuation.
    const Case cases[] = {
        {0, {"@                         "}},
        {24, {"@ABCDEFGHIJKLMNOPQRSTUVWX "}},
        {25, {"@ABCDEFGHIJKLMNOPQRSTUVWXY"}},
        {26, {"@ABCDEFGHIJKLMNOPQRSTUVWXY", "#a                        "}},
        {50, {"@ABCDEFGHIJKLMNOPQRSTUVWXY", "#abcdefghijklmnopqrstuvwxy"}},
        {51, {"@ABCDEFGHIJKLMNOPQRSTUVWXY", "#abcdefghijklmnopqrstuvwxy", "#0                        "}},
    };
    file.setRunStartTick(1000);
    // These seven counts show as 000007 in each trailer below: neither writing a group nor
    // creating a new file changes the counter.
    for (int i = 0; i < 7; ++i)
        file.countNmeaSentence();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        openNew();
        ASSERT_TRUE(file.writeSentenceRecords(SENTENCE.substr(0, c.length), 5000, '@', '#', '!', 'p'));
        std::vector<std::string> expected;
        for (const char* t : c.text)
            expected.push_back(rec(t));
        // The trailer shows the stamp as passed, 5000; the run start tick of 1000 is not
        // subtracted.
        expected.push_back(rec("!000007p              5000"));
        EXPECT_EQ(records(), expected);
    }
}

TEST_F(DataRecords, RejectedLineMarksAndPlainFlag)
{
    file.countNmeaSentence();
    // The marks come from the caller: the first opens the group, the second continues it, the
    // third starts the trailer, and the last argument fills the column after the count.
    ASSERT_TRUE(file.writeSentenceRecords(SENTENCE.substr(0, 26), 4294967295u, '?', '"', '!', ' '));
    ASSERT_TRUE(file.writeSentenceRecords(SENTENCE.substr(0, 3), 42, '@', '#', '!', ' '));
    const std::vector<std::string> expected{
        rec("?ABCDEFGHIJKLMNOPQRSTUVWXY"), rec("\"a                        "), rec("!000001         4294967295"),
        rec("@ABC                      "), rec("!000001                 42"),
    };
    EXPECT_EQ(records(), expected);
}

TEST_F(DataRecords, SentencesStampedBeforeTheLastGoAreNotWritten)
{
    file.setRunStartTick(1000);
    // Holding a sentence back counts as success: 999 lies before the run start, so the call
    // returns true and writes nothing. A stamp equal to the run start is written.
    EXPECT_TRUE(file.writeSentenceRecords("$GPGGA,early", 999, '@', '#', '!', 'p'));
    EXPECT_EQ(fileSize(), 0u);
    EXPECT_TRUE(file.writeSentenceRecords("$GPGGA,on time", 1000, '@', '#', '!', 'p'));
    file.setRunStartTick(0); // Pause clears it: nothing is held back
    EXPECT_TRUE(file.writeSentenceRecords("$GPGGA,paused", 0, '@', '#', '!', ' '));
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], rec("@$GPGGA,on time           "));
    EXPECT_EQ(r[2], rec("@$GPGGA,paused            "));
}

TEST_F(DataRecords, CounterBeyondSixDigitsShiftsTheTrailerAndIsCut)
{
    EXPECT_EQ(file.countNmeaSentence(), 1);
    file.resetNmeaSentenceCounter();
    EXPECT_EQ(file.nmeaSentenceCounter(), 0);
    for (int i = 0; i < 1234567; ++i)
        file.countNmeaSentence();
    // A seven-digit count pushes flag and tick one column to the right, and the cut at 26 columns
    // drops the last digit: 5000 reads 500.
    ASSERT_TRUE(file.writeSentenceRecords("$X", 5000, '@', '#', '!', 'p'));
    EXPECT_EQ(records().at(1), rec("!1234567p              500"));
}

TEST_F(DataRecords, SwathBarRecords)
{
    const BarEnds ends{500123.456, 5123456.789, 500124.5, -0.25};
    // SequenceStart needs no ends and writes one record. The other two tags write four each, 4 *
    // 27 = 108 bytes, in the order of the BarEnds values.
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    EXPECT_EQ(fileSize(), recordLength);
    ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, ends));
    EXPECT_EQ(fileSize(), recordLength + 108);
    ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, ends));
    const std::vector<std::string> expected{
        rec("{0         0.000          "), rec("{a    500123.456          "), rec("{b   5123456.789          "),
        rec("{c    500124.500          "), rec("{d        -0.250          "), rec("{e    500123.456          "),
        rec("{f   5123456.789          "), rec("{g    500124.500          "), rec("{h        -0.250          "),
    };
    EXPECT_EQ(records(), expected);
}

TEST_F(DataRecords, EveryRecordIsTwentySevenBytesEndingInOneLineFeed)
{
    // Numbers such as 1e300, with 301 digits before the point, must be cut inside their record
    // instead of lengthening it.
    SurveyConfig wide;
    wide.readingPeriod = 1e300;
    wide.gpsOffsetX = -1e12;
    wide.gpsOffsetY = 1e12;
    wide.mapUnits = 123456;
    wide.instrumentEnabled = -100;
    ASSERT_TRUE(file.writeFileHeader(wide, false, -1e300, 1e300, -123456789));
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, true, 0.0, 0.0, 31));
    ASSERT_TRUE(file.writeLineHeader(std::string(40, 'L'), 1e200, 9, -1e200));
    ASSERT_TRUE(file.writeTimeMark());
    ASSERT_TRUE(file.writeStationRecord(-1e100));
    ASSERT_TRUE(file.writeEventRecord(std::string(100, 'x'), 'X'));
    ASSERT_TRUE(file.writeReadingRecord("", 0));
    ASSERT_TRUE(file.writeReadingRecord(std::string(40, 'T'), 0));
    // Most lengths lie around multiples of 25, where the split changes; 300 gives twelve text
    // records and a trailer.
    for (std::size_t n : {0u, 1u, 24u, 25u, 26u, 49u, 50u, 51u, 82u, 300u})
        ASSERT_TRUE(file.writeSentenceRecords(std::string(n, 's'), 1, '@', '#', '!', 'p'));
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, {1e20, -1e20, 1e300, -1e300}));

    const auto size = fileSize();
    ASSERT_EQ(size % recordLength, 0u);
    const auto r = records();
    // All bytes must belong to a record read back, or a tail could escape the checks below.
    ASSERT_EQ(r.size() * recordLength, size);
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].back(), '\n');
        EXPECT_EQ(std::count(r[i].begin(), r[i].end(), '\n'), 1);
        // A carriage return would point to line-end translation, which makes a record 28 bytes
        // long.
        EXPECT_EQ(std::count(r[i].begin(), r[i].end(), '\r'), 0);
    }
}

} // namespace
