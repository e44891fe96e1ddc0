// Field maps of the nine NMEA data kinds and the fix time of day.
#include "gps/NmeaFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace z31 {
namespace {

using Map = std::vector<std::pair<int, int>>; // field code <- token

// Turns the used part of the field array into a vector, so that one comparison covers the number
// of fields, their order and their tokens. Entries from fieldCount on are left out.
Map fieldMap(const NmeaFormat& f)
{
    Map map;
    for (int i = 0; i < f.fieldCount; ++i)
        map.emplace_back(static_cast<int>(f.fields[static_cast<std::size_t>(i)].field),
                         f.fields[static_cast<std::size_t>(i)].token);
    return map;
}

// Expected format for one data kind with the SLAM option on or off.
struct KindCase {
    int nmeaData;
    bool slam;
    const char* name;
    const char* sentenceId;
    bool verifyChecksum;
    int timeToken;
    Map fields;
};

TEST(NmeaFormat, EveryKindHasItsFieldMap)
{
    // Tokens are counted from 1, and the sentence name is token 1, so time token 2 is the first
    // value after it. For kind 7 the SLAM option turns the checksum test on and adds field codes
    // 12 to 15.
    const std::vector<KindCase> cases = {
        {0, false, "GGA/GSA", "GGA", true, 2, {{0, 8}, {1, 7}, {2, 4}, {3, 3}, {4, 6}, {5, 5}}},
        {1, false, "GGA", "GGA", true, 2, {{0, 8}, {1, 7}, {2, 4}, {3, 3}, {4, 6}, {5, 5}, {7, 9}}},
        {2, false, "POS", "POS", true, 5, {{0, 4}, {1, 3}, {2, 7}, {3, 6}, {4, 9}, {5, 8}, {6, 15}}},
        {3, false, "LLK", "LLK", true, 2, {{0, 9}, {1, 8}, {8, 6}, {9, 4}, {10, 10}}},
        {4, false, "LLQ", "LLQ", true, 2, {{0, 9}, {1, 8}, {8, 6}, {9, 4}, {10, 10}}},
        {5, false, "GLL", "GLL", true, 6, {{2, 3}, {3, 2}, {4, 5}, {5, 4}}},
        {6, false, "GGK", "GGK", true, 3, {{0, 10}, {1, 9}, {2, 6}, {3, 5}, {4, 8}, {5, 7}, {6, 11}}},
        {7, false, "RTS pseudo-GGA", "GGA", false, 2, {{8, 3}, {9, 5}}},
        {7, true, "RTS pseudo-GGA", "GGA", true, 2, {{8, 3}, {9, 5}, {12, 8}, {13, 9}, {14, 12}, {15, 14}}},
        {8, false, "pseudo-GLL", "GLL", false, 6, {{2, 3}, {3, 2}, {4, 5}, {5, 4}}},
        // SLAM changes nothing outside kind 7.
        {8, true, "pseudo-GLL", "GLL", false, 6, {{2, 3}, {3, 2}, {4, 5}, {5, 4}}},
        {1, true, "GGA", "GGA", true, 2, {{0, 8}, {1, 7}, {2, 4}, {3, 3}, {4, 6}, {5, 5}, {7, 9}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "nmeaData " << c.nmeaData << " slam " << c.slam);
        const NmeaFormat f = nmeaFormatFor(c.nmeaData, c.slam);
        EXPECT_EQ(f.kind, c.nmeaData);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.sentenceId, c.sentenceId);
        EXPECT_EQ(f.verifyChecksum, c.verifyChecksum);
        EXPECT_EQ(f.timeToken, c.timeToken);
        EXPECT_EQ(fieldMap(f), c.fields);
        // A count above the array size would make a loop over the fields run past its end.
        EXPECT_LE(f.fieldCount, MAX_FIX_FIELDS);
    }
}

TEST(NmeaFormat, OutOfRangeKindFallsBackToGga)
{
    const NmeaFormat gga = nmeaFormatFor(1, false);
    // The values lie just outside both ends of the range and far from it. SLAM is passed as true
    // to show that the fallback to kind 1 ignores it.
    for (int nmeaData : {-1, 9, 1000, INT32_MIN}) {
        const NmeaFormat f = nmeaFormatFor(nmeaData, true);
        EXPECT_EQ(f.kind, 1) << nmeaData;
        EXPECT_EQ(f.name, "GGA");
        EXPECT_EQ(fieldMap(f), fieldMap(gga));
    }
}

// The token is read as hours, minutes and seconds: 133524 gives 13 * 3600 + 35 * 60 + 24 = 48924.
// A `*` ends the token like a comma does, so 120502*00 is read as 12:05:02. Missing digits count
// as zero, and an absent or empty token gives 0, which can't be told from midnight.
TEST(FixTimeOfDay, ReadsHhmmssFromTheTimeToken)
{
    struct Case {
        const char* sentence;
        int timeToken;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70", 2, 48924.0},
        {"$GNGGA,152310.40,4134.49795459,N", 2, 55390.4},
        {"$PASHR,POS,1,09,140512.00,4336.59401,N", 5, 50712.0},
        {"$PTNL,GGK,172814.00,071296,3723.46587704,N", 3, 62894.0},
        {"$GPGLL,4336.5940,N,07936.6403,W,235959.99,A,D*7C", 6, 86399.99},
        {"$GPGLL,4336.5940,N,07936.6403,W,000000.00*00", 6, 0.0}, // time token is last
        {"$GPGLL,4336.5940,N,07936.6403,W,120502*00", 6, 43502.0},
        {"$GPGGA,12,", 2, 43200.0},    // hours only
        {"$GPGGA,,4336.5940", 2, 0.0}, // empty
        {"$GPGGA", 2, 0.0},            // no such token
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fixTimeOfDay(c.sentence, c.timeToken), c.seconds, 1e-9) << c.sentence;

    // This overload takes the token from the format; kind 2 has its time in token 5.
    EXPECT_DOUBLE_EQ(fixTimeOfDay("$PASHR,POS,1,09,140512.00,4336.59401,N", nmeaFormatFor(2, false)), 50712.0);
}

} // namespace
} // namespace z31
