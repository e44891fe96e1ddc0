// Temporary point records and temporary file names of background files.
#include "map/BackgroundPoints.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace z31 {
namespace {

// A record is two coordinates of 14 characters, a length digit and a label padded to 5, each
// followed by a comma but the label, which ends in a line feed: 14+1+14+1+1+1+5+1 = 38. The fixed
// size lets a file be split without looking for line ends.
TEST(BackgroundPointRecordTest, RecordsAreThirtyEightBytesAndReadBack)
{
    struct Case {
        const char* name;
        BackgroundPointRecord record;
        const char* bytes;
    };
    const Case cases[] = {
        {"labelled point", BackgroundPointRecord::point(12.5, 47.25, "PT1"), "        12.500,        47.250,3,PT1  \n"},
        {"label cut to five", BackgroundPointRecord::point(1.0, -2.0, "ABCDEFG"),
         "         1.000,        -2.000,5,ABCDE\n"},
        {"break", BackgroundPointRecord::breakRecord(), "    -99999.000,    -99999.000,0,     \n"},
        {"widest coordinate", BackgroundPointRecord::point(9999999999.999, -999999999.999),
         "9999999999.999,-999999999.999,0,     \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        ASSERT_TRUE(appendBackgroundRecord(out, c.record));
        EXPECT_EQ(out, c.bytes);
        ASSERT_EQ(out.size(), std::size_t(BACKGROUND_RECORD_LENGTH));
        const auto back = parseBackgroundRecord(out);
        ASSERT_TRUE(back);
        // The cases have no more than three decimals, the number a record holds, so the values
        // come back without loss.
        EXPECT_DOUBLE_EQ(back->easting, c.record.easting);
        EXPECT_DOUBLE_EQ(back->northing, c.record.northing);
        // point() has already cut ABCDEFG to ABCDE with length 5, so the record in memory and the
        // one read back agree.
        EXPECT_EQ(back->labelLength, c.record.labelLength);
        EXPECT_EQ(back->label, c.record.label);
        // In this table only the break has a negative easting; a negative northing alone does not
        // make one.
        EXPECT_EQ(back->isBreak(), c.record.easting < 0.0);
    }
}

TEST(BackgroundPointRecordTest, CoordinatesWiderThanFourteenCharactersAreRefused)
{
    // With three decimals, 10000000000.000 and -1000000000.000 both take 15 characters. The minus
    // sign uses one place, so negative values have one digit less to spend.
    const double wide[] = {10000000000.0, -1000000000.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
    for (const double v : wide) {
        SCOPED_TRACE(v);
        // Text already in the buffer shows that a refused record appends nothing, not even its
        // first field.
        std::string out = "kept";
        EXPECT_FALSE(appendBackgroundRecord(out, BackgroundPointRecord::point(v, 1.0)));
        EXPECT_FALSE(appendBackgroundRecord(out, BackgroundPointRecord::point(1.0, v)));
        EXPECT_EQ(out, "kept");
    }
    BackgroundPointRecord badLength = BackgroundPointRecord::point(1.0, 1.0);
    // Set by hand, because a label has room for five characters only.
    badLength.labelLength = 6;
    std::string out;
    EXPECT_FALSE(appendBackgroundRecord(out, badLength));
    EXPECT_TRUE(out.empty());
}

TEST(BackgroundPointRecordTest, DamagedRecordsDoNotRead)
{
    const std::string good = "         1.000,         2.000,0,     \n";
    // The undamaged record must read first; otherwise the refusals below would prove nothing about
    // the single change made in each.
    ASSERT_TRUE(parseBackgroundRecord(good));
    const auto damaged = [&](std::size_t at, char c) {
        std::string r = good;
        r[at] = c;
        return r;
    };
    // The positions follow the layout: easting at 0 to 13, commas at 14, 29 and 31, northing at 15
    // to 28, the length digit at 30, the label at 32 to 36 and the line feed at 37. A minus at 20
    // leaves three blanks between the sign and 2.000.
    const std::string cases[] = {
        good.substr(0, 37),                        // short
        good + "x",                                // long
        damaged(14, ' '),                          // separator
        damaged(29, ';'),                          // separator
        damaged(30, '6'),                          // length digit beyond 5
        damaged(30, 'x'),                          // length not a digit
        damaged(37, '\r'),                         // no line feed
        damaged(5, 'x'),                           // easting
        damaged(20, '-'),                          // northing with a sign inside
        "              ,         2.000,0,     \n", // blank easting
    };
    for (const std::string& r : cases) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(parseBackgroundRecord(r));
    }
}

TEST(BackgroundPointRecordTest, WholeFilesReadBackUpToADamagedRecord)
{
    using P = BackgroundPointRecord;
    const std::vector<P> records{P::point(1, 2, "A"), P::breakRecord(), P::point(3, 4)};
    const std::string bytes = backgroundFileBytes(records);
    ASSERT_EQ(bytes.size(), 3u * BACKGROUND_RECORD_LENGTH);

    const BackgroundFileRead whole = readBackgroundRecords(bytes);
    EXPECT_FALSE(whole.damaged);
    // Writing the records out again and comparing bytes covers all the fields at once, the break
    // included.
    EXPECT_EQ(backgroundFileBytes(whole.records), bytes);

    // One byte less leaves 113 = 2 * 38 + 37, so the last record is short while the two whole ones
    // before it are kept.
    const BackgroundFileRead cut = readBackgroundRecords(std::string_view(bytes).substr(0, bytes.size() - 1));
    EXPECT_TRUE(cut.damaged);
    EXPECT_EQ(cut.records.size(), 2u);

    EXPECT_FALSE(readBackgroundRecords("").damaged);
}

TEST(BackgroundTempNameTest, NamesStayOneSafeFileName)
{
    struct Case {
        const char* source;
        int slot;
        const char* name;
    };
    // The part after the last slash, backslash or colon loses its fourth character from the end
    // when it has more than three, usually the dot: LINE12.TXT gives LINE12TXT, but passwd gives
    // paswd. Reserved device names are looked for after that step, so LPT9 becomes the harmless
    // PT9, while "NxUL " turns into "NUL " and has its first letter replaced. The suffix holds two
    // digits, so 123 ends in 23.
    const Case cases[] = {
        {"LINE12.TXT", 0, "LINE12TXT.$00"},
        {"LINE12.TXT", 9, "LINE12TXT.$09"},
        {"C:\\Surveys\\2024\\LINE12.TXT", 3, "LINE12TXT.$03"},
        {"/home/op/points.xyz", 1, "pointsxyz.$01"},
        {"D:LINE12.TXT", 0, "LINE12TXT.$00"},
        {"..\\..\\Windows\\win.ini", 2, "winini.$02"},
        {"../../etc/passwd", 4, "paswd.$04"},
        {"ABCD", 0, "BCD.$00"},
        {"ABC", 0, "ABC.$00"},
        {"A", 5, "A.$05"},
        {"", 0, "_.$00"},
        {"C:\\data\\", 0, "_.$00"},
        {"...", 0, "_._.$00"},
        {"a..b.txt", 0, "a._btxt.$00"},
        {".hidden", 0, "_hiden.$00"},
        {"tab\there|<>*?\".txt", 0, "tab_here______txt.$00"},
        {"caf\xE9.txt", 0, "caf_txt.$00"},
        {"NUL", 0, "_UL.$00"},
        {"con", 1, "_on.$01"},
        {"COM1.TXT", 0, "COM1TXT.$00"},
        {"xCOM1", 0, "xOM1.$00"},
        {"LPT9", 0, "PT9.$00"},
        {"AUX", 0, "_UX.$00"},
        {"NxUL ", 0, "_UL .$00"}, // Windows ignores the trailing space
        {"ok.txt", 123, "oktxt.$23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(backgroundTempName(c.source, c.slot), c.name);
    }
}

TEST(BackgroundTempNameTest, LongNamesAreCutToTheLimit)
{
    const std::string longName = std::string(100, 'A') + ".TXT";
    const std::string name = backgroundTempName(longName, 7);
    EXPECT_EQ(name.size(), std::size_t(BACKGROUND_TEMP_NAME_LIMIT));
    // The suffix takes 4 of the 63 characters and must survive the cut, which leaves 59 for the
    // name.
    EXPECT_EQ(name, std::string(59, 'A') + ".$07");

    // Exactly at the limit nothing is cut.
    const std::string fits = std::string(56, 'B') + ".TXT";
    // 56 letters and TXT make 59, and the suffix brings the name to 63.
    EXPECT_EQ(backgroundTempName(fits, 7), std::string(56, 'B') + "TXT.$07");
    EXPECT_EQ(backgroundTempName(fits, 7).size(), std::size_t(BACKGROUND_TEMP_NAME_LIMIT));
}

} // namespace
} // namespace z31
