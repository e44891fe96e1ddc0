// What the reader leaves in a real survey data file while logging: sentence
// groups with their marks, counters and `$` ticks, rejected lines and the
// connection-break event, byte for byte.
#include "NmeaTestSupport.h"

#include "datafile/DataFile.h"
#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"
#include "logging/RunNmeaRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace z31;
using namespace z31::test;

namespace {

// Binary mode keeps line ends as they are on disk, which a comparison byte for byte needs.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NmeaDataFile, RecordsOfALoggingRun)
{
    // The random suffix keeps test runs in parallel from sharing a directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("z31-nmea-datafile-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    ManualTicks clock(9000);
    DataFile file(clock, [] { return LocalTime{2024, 5, 17, 9, 5, 7, 42}; });
    ASSERT_TRUE(file.create(dir / "240517_000.T31")) << file.lastError();
    GpsLink link;
    std::atomic<RunState> runState{RunState::Logging};
    std::atomic<RunMode> runMode{RunMode::Auto};
    // Reports pass from the reader to the recorder, which looks at run state and mode, and through
    // the sink into the file.
    DataFileNmeaSink sink(file);
    RunNmeaRecorder recorder(sink, runState, runMode);
    NmeaReaderSettings settings; // kind 1, "GGA"
    NmeaReaderHooks hooks;
    hooks.recorder = &recorder;
    hooks.clock = &clock;
    NmeaReader reader(link, runMode, settings, std::move(hooks));
    reader.start(clock.now());

    reader.feed(GGA_SENTENCE, 10000);
    reader.feed("\r\n", 10060);
    // This `$` comes 500 ms after the first, so the sentence is recorded but not handed on, and
    // its group lacks the `p` mark.
    reader.feed(GGA_SENTENCE, 10500);
    reader.feed("\r\n", 10560);
    reader.feed("GARBLED\r\n", 10840);
    clock.set(20000);
    // The last good line ended at 10560, more than 3000 ms ago, so this poll records the
    // connection break.
    reader.poll(20000);
    file.close();

    // A text line holds one mark and 25 characters. The 74 characters of the sentence fill two
    // lines and leave 24 for a third, padded with one space. The rejected line does not raise the
    // counter, so 000002 appears twice.
    const std::string expected =
        "@$GPGGA,183530.00,2037.760\n"
        "#12,N,08704.07373,W,1,03,2\n"
        "#.2,072.35,M,-13.9,M,,*6B \n"
        "!000001p             10000\n"
        "@$GPGGA,183530.00,2037.760\n"
        "#12,N,08704.07373,W,1,03,2\n"
        "#.2,072.35,M,-13.9,M,,*6B \n"
        "!000002              10500\n"
        "?GARBLED                  \n"
        "!000002              10840\n"
        "XGPS CONN BR         20000\n"; // the event text is cut to 11 characters
    EXPECT_EQ(fileBytes(dir / "240517_000.T31"), expected);
    EXPECT_EQ(file.nmeaSentenceCounter(), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
