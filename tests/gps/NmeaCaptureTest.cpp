// Real receiver captures run through the reader byte by byte; the expected
// counts are those of tests/data/nmea/README.md, worked out independently of
// this reader.
#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

using namespace z31;

namespace {

// Expected tally for one capture read as one data kind. The completed lines are the sum of the
// accepted ones and the three rejection counts, for example 279 + 34 + 124 + 35 = 472.
struct CaptureCase {
    const char* file;
    int nmeaData;
    std::uint64_t linesCompleted;
    std::uint64_t accepted;
    std::uint64_t notDollar;
    std::uint64_t noStar;
    std::uint64_t badChecksum;
    std::uint64_t positions;
};

// Reads in binary mode so that carriage returns and bytes above 127 reach the reader unchanged. A
// file that can't be opened gives an empty string, which the test turns into a failure.
std::string readCapture(const std::string& name)
{
    std::ifstream in(std::string(Z31_TEST_DATA) + "/nmea/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NmeaCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(NmeaCapture, CountsMatchTheIndependentTally)
{
    const CaptureCase& c = GetParam();
    const std::string bytes = readCapture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;

    GpsLink link;
    std::atomic<RunMode> runMode{RunMode::Auto};
    // Counted in the handler, apart from the reader's own statistics, so that the two can be
    // compared at the end.
    std::uint64_t handedOn = 0;
    NmeaReaderSettings settings;
    settings.nmeaData = c.nmeaData;
    NmeaReaderHooks hooks;
    hooks.positionHandler = [&](std::string s, Tick) {
        ++handedOn;
        // The shared copy in the link must be written before the handler runs, since a handler may
        // read it from there.
        EXPECT_EQ(s, link.lastSentence());
    };
    // The hooks capture locals by reference. Those locals are declared before the reader and so
    // outlive it.
    NmeaReader reader(link, runMode, settings, std::move(hooks));
    reader.start(0);
    // A millisecond a byte, so that every position sentence is more than
    // 910 ms after the previous one only when the stream says so.
    Tick tick = 1000;
    for (char b : bytes)
        reader.feed(static_cast<std::uint8_t>(b), tick++);

    const NmeaReaderStats s = reader.stats();
    EXPECT_EQ(s.linesCompleted, c.linesCompleted);
    EXPECT_EQ(s.accepted, c.accepted);
    EXPECT_EQ(s.rejectedNotDollar, c.notDollar);
    EXPECT_EQ(s.rejectedNoStar, c.noStar);
    EXPECT_EQ(s.rejectedBadChecksum, c.badChecksum);
    EXPECT_EQ(s.positionSentences, c.positions);
    // A completed line gets exactly one verdict, so none may be lost or counted twice.
    EXPECT_EQ(s.linesCompleted, s.accepted + s.rejected());
    EXPECT_EQ(s.positionsHandedOn, handedOn);
    // Positions that follow the previous one too closely are counted but held back, hence less or
    // equal.
    EXPECT_LE(handedOn, s.positionSentences);
}

// Two captures are run as two kinds. In the sounder file no sentence is a position for kind 1, but
// 122 are for kind 5, while the line counts stay the same.
INSTANTIATE_TEST_SUITE_P(Captures, NmeaCapture,
                         testing::Values(CaptureCase{"gpsd_nmea-rtk.log", 1, 244, 244, 0, 0, 0, 122},
                                         CaptureCase{"gpsd_ublox-zed-f9p-nmea.log", 1, 1015, 1015, 0, 0, 0, 29},
                                         CaptureCase{"gpsd_ac12_binary.log", 1, 472, 279, 34, 124, 35, 31},
                                         CaptureCase{"gpsd_ac12_binary.log", 2, 472, 279, 34, 124, 35, 31},
                                         CaptureCase{"gpsd_gp-320fw-2019-04-07-coldboot.log", 1, 134, 92, 2, 5, 35, 10},
                                         CaptureCase{"gpsd_quectel-l76k-dual.log", 1, 2638, 1950, 380, 171, 137, 130},
                                         CaptureCase{"gpsd_sounder.log", 1, 244, 244, 0, 0, 0, 0},
                                         CaptureCase{"gpsd_sounder.log", 5, 244, 244, 0, 0, 0, 122}),
                         [](const testing::TestParamInfo<CaptureCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. "gpsd_nmea-rtk.log" has its dot at 13, so 8 characters
                             // are kept and the name becomes "nmea_rtk_kind1". The kind suffix
                             // separates two runs of the same file.
                             std::string name = info.param.file;
                             name = name.substr(5, name.find('.') - 5); // drop "gpsd_" and ".log"
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + "_kind" + std::to_string(info.param.nmeaData);
                         });

} // namespace
