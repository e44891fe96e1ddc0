// What z31 sim --replay takes from a recorded file: the frames and sentences
// with their times, in the order they arrived, from a file written with the
// program's own record writers.
#include "SimReplayScript.h"

#include "TestFolder.h"

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using namespace z31::sim;

namespace {

constexpr double FRAME_MS = 1000.0 / 10.5;
const std::string GGA = "$GPGGA,120000.00,4523.2560,N,07541.7600,W,4,12,0.8,80.0,M,-34.0,M,1.0,0001*5C";

struct Expected {
    double ms;
    ReplayItem::Port port;
    std::string bytes;
};

TEST(SimReplayScript, FramesAndSentencesInTickOrderEachHeaderOnItsOwnClock)
{
    const fs::path dir = z31::testing::freshTestFolder("z31-replay-script");
    SurveyConfig auto02;
    setDefaults(auto02);
    auto02.surveyMode = SURVEY_MODE_AUTO;
    auto02.readingPeriod = 0.2; // two frames a reading
    recomputeDerived(auto02);
    SurveyConfig wheel = auto02;
    wheel.surveyMode = SURVEY_MODE_WHEEL;

    std::string out;
    appendFileHeader(out, auto02, false, "DAY", 0.0, 0.0, -9);
    appendLineHeader(out, "1", "", 0.0, 2, 1.0, LocalTime{2024, 5, 17, 9, 0, 0, 0});
    appendReadingRecord(out, "T$-0100-0010", 10000);
    // Written after the reading by the other thread, though it arrived first.
    appendSentenceRecords(out, GGA, 9990, '@', '#', '!', 'p', 1);
    appendReadingRecord(out, "T$-0101-0010", 10190);
    appendEventRecord(out, "PAUSED", 'X', 10200);
    // After Go: a gap of fifty seconds; the next reading close behind.
    appendReadingRecord(out, "T$-0102-0010", 60000);
    appendReadingRecord(out, "T$-0103-0010", 60050);
    // An appended run in Wheel mode, its ticks wrapping past 2^32.
    appendFileHeader(out, wheel, true, "DAY", 0.0, 0.0, -9);
    appendReadingRecord(out, "T$-0104-0010", 0xFFFFFF00u);
    appendReadingRecord(out, "T$-0105-0010", 0x00000010u);
    std::ofstream(dir / "DAY.T31", std::ios::binary) << out;

    std::string error;
    const auto script = loadReplayScript(dir / "DAY.T31", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->headers, 2);
    EXPECT_EQ(script->readingRecords, 6);
    EXPECT_EQ(script->frames, 4 * 2 + 2);
    EXPECT_EQ(script->sentences, 1);
    EXPECT_EQ(script->framesPerReading, 2);
    EXPECT_FALSE(script->damagedRecord);

    using P = ReplayItem::Port;
    // Times from the first frame's first copy, one frame period before its record.
    const double t0 = FRAME_MS;
    const double endOfFirstRun = t0 + 50050.0;
    const std::vector<Expected> expected = {
        {0.0, P::Instrument, "T$-0100-0010\r"},
        {t0 - 10.0, P::Gps, GGA + "\r\n"},
        {t0, P::Instrument, "T$-0100-0010\r"},
        {t0 + 190.0 - FRAME_MS, P::Instrument, "T$-0101-0010\r"},
        {t0 + 190.0, P::Instrument, "T$-0101-0010\r"},
        {t0 + 50000.0 - FRAME_MS, P::Instrument, "T$-0102-0010\r"},
        {t0 + 50000.0, P::Instrument, "T$-0102-0010\r"},
        // Its first copy would come before the previous reading: held at it.
        {t0 + 50000.0, P::Instrument, "T$-0103-0010\r"},
        {t0 + 50050.0, P::Instrument, "T$-0103-0010\r"},
        {endOfFirstRun + 1000.0, P::Instrument, "T$-0104-0010\r"},
        {endOfFirstRun + 1000.0 + 272.0, P::Instrument, "T$-0105-0010\r"},
    };
    ASSERT_EQ(script->items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(script->items[i].ms, expected[i].ms, 1e-6);
        EXPECT_EQ(script->items[i].port, expected[i].port);
        EXPECT_EQ(script->items[i].bytes, expected[i].bytes);
    }
    fs::remove_all(dir);
}

TEST(SimReplayScript, FramesPerReadingFollowTheHeadersModeAndRate)
{
    struct Case {
        std::optional<int> mode;
        const char* rate;
        int copies;
    };
    const Case cases[] = {
        {SURVEY_MODE_AUTO, "  0.200", 2},  {SURVEY_MODE_AUTO, "  1.000", 11},  {SURVEY_MODE_AUTO, "  0.050", 1},
        {SURVEY_MODE_WHEEL, "  0.500", 1}, {SURVEY_MODE_MANUAL, "     10", 1}, {std::nullopt, "  0.500", 5},
        {SURVEY_MODE_AUTO, "damaged", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(replayFramesPerReading(c.mode, c.rate), c.copies);
    }
}

} // namespace
