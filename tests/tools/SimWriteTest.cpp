// z31 sim --write run as a tester runs it: the file it writes at once is read
// back with the program's own readers and must look like a logging run's file
// of the same length, and `z31 render` must draw it.
#include "SimProcess.h"
#include "ToolRun.h"

#include "config/SurveyConfig.h"
#include "datafile/RecordReader.h"
#include "datafile/SurveyFileInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace z31;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The spacing of the walk's lines from "the walk: N lines of S m, D m apart"; 0 if not said.
double walkSpacing(const std::string& output)
{
    const std::size_t at = output.find(" m apart");
    if (at == std::string::npos)
        return 0.0;
    const std::size_t from = output.rfind(' ', at - 1);
    return from == std::string::npos ? 0.0 : std::stod(output.substr(from + 1, at - from - 1));
}

class SimWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("z31-simwrite-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
    }
    void TearDown() override { fs::remove_all(home_); }

    fs::path home_;
};

struct WriteCase {
    const char* name;
    QStringList extra; // besides --write, --positions 200, --area 100
    double gpsRate;
    long sentencesPerEpoch;
    long handedOn; // position groups flagged "p": the reader hands on one position about a second
};

} // namespace

TEST_F(SimWrite, WritesTheRecordsOfALoggingRunOfThatLength)
{
    constexpr long POSITIONS = 200;
    constexpr double AREA = 100.0;
    SurveyConfig defaults;
    setDefaults(defaults);
    const int framesPerReading = framesPerReadingFor(defaults.readingPeriod);

    const WriteCase cases[] = {
        {"the settings' kind at 1 Hz", {}, 1.0, 1, POSITIONS},
        {"GGA and GSA at 5 Hz", {"--gps-kind", "0", "--gps-rate", "5"}, 5.0, 2, POSITIONS / 5},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home_ / (std::string("run") + (c.gpsRate > 1.0 ? "5" : "1") + ".T31");
        const ToolRun run =
            runZ31(home_, QStringList{"sim", "--write", QString::fromStdString(file.string()), "--positions",
                                      QString::number(POSITIONS), "--area", QString::number(AREA), "--seed", "3"} +
                              c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        std::string error;
        const std::optional<SurveyFileInfo> info = readSurveyFileInfo(file, error);
        ASSERT_TRUE(info) << error;
        EXPECT_FALSE(info->damaged());
        EXPECT_EQ(info->trailingBytes, 0u);
        ASSERT_EQ(info->headers.size(), 1u);
        EXPECT_TRUE(info->headers[0].complete);
        EXPECT_EQ(info->lines.size(), 1u);

        EXPECT_EQ(info->positionGroups, c.handedOn);
        // Every sentence of every recorded epoch, and at most the rest of the
        // epoch whose first fix started the recording.
        EXPECT_GE(info->sentenceGroups, POSITIONS * c.sentencesPerEpoch);
        EXPECT_LT(info->sentenceGroups, (POSITIONS + 1) * c.sentencesPerEpoch);
        const double readings = POSITIONS * 10.5 / framesPerReading / c.gpsRate;
        EXPECT_NEAR(static_cast<double>(info->readings), readings, 0.02 * readings + 2);
        EXPECT_GT(info->bars, 0);

        // Ticks follow the simulated time, not the machine's.
        ASSERT_TRUE(info->hasTicks);
        EXPECT_NEAR((info->lastTick - info->firstTick) / 1000.0, POSITIONS / c.gpsRate, 1.5);

        EXPECT_EQ(info->events.count("$STARTED") ? info->events.at("$STARTED") : 0, 1);
        EXPECT_EQ(info->events.count("PAUSED") ? info->events.at("PAUSED") : 0, 1);
        const std::vector<std::string> records = RecordReader::readAll(file);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().rfind("XPAUSED", 0), 0u) << records.back();

        // The lines fill the square asked for; the turns reach up to half a
        // spacing beyond their ends.
        ASSERT_TRUE(info->hasExtent);
        const double spacing = walkSpacing(run.output);
        ASSERT_GT(spacing, 0.0) << run.output;
        const double width = info->extent.maxEasting - info->extent.minEasting;
        const double height = info->extent.maxNorthing - info->extent.minNorthing;
        EXPECT_GT(width, 0.85 * AREA);
        EXPECT_LT(width, 1.15 * AREA);
        EXPECT_GT(height, 0.85 * AREA);
        EXPECT_LT(height, 1.15 * AREA + spacing);

        const fs::path png = home_ / "map.png";
        fs::remove(png);
        const ToolRun render = runZ31(home_, {"render", QString::fromStdString(file.string()), "--png",
                                              QString::fromStdString(png.string())});
        EXPECT_EQ(render.exitCode, 0) << render.output;
        EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
    }
}

TEST_F(SimWrite, TheSentencesFollowTheAntennaOffset)
{
    // An antenna 10 m ahead of the instrument: where the turns' half circles
    // (radius r) end the lines, it reaches hypot(r, 10) past the line ends
    // instead of r, at both ends (the settings' own offset, the same in both
    // runs, does not move it back).
    double heights[2] = {0.0, 0.0};
    double spacing = 0.0;
    for (int ahead : {0, 1}) {
        const fs::path file = home_ / (ahead ? "ahead.T31" : "plain.T31");
        QStringList args{"sim",         "--write", QString::fromStdString(file.string()),
                         "--positions", "200",     "--area",
                         "100",         "--seed",  "3"};
        if (ahead)
            args << "--antenna-offset"
                 << "0:10";
        const ToolRun run = runZ31(home_, args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("this run's antenna is at 0:10 m") != std::string::npos, ahead == 1) << run.output;
        spacing = walkSpacing(run.output);
        std::string error;
        const std::optional<SurveyFileInfo> info = readSurveyFileInfo(file, error);
        ASSERT_TRUE(info && info->hasExtent) << error;
        heights[ahead] = info->extent.maxNorthing - info->extent.minNorthing;
    }
    ASSERT_GT(spacing, 0.0);
    const double r = spacing / 2.0;
    EXPECT_NEAR(heights[1] - heights[0], 2.0 * (std::hypot(r, 10.0) - r), 1.5) << heights[0] << " " << heights[1];
}

TEST_F(SimWrite, LeavesAnExistingFileAlone)
{
    const fs::path file = home_ / "DAY1.T31";
    std::ofstream(file, std::ios::binary) << "a day's survey";
    for (const char* name : {"DAY1.T31", "DAY1"}) {
        SCOPED_TRACE(name);
        const ToolRun run =
            runZ31(home_, {"sim", "--write", QString::fromStdString((home_ / name).string()), "--positions", "10"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find("exists"), std::string::npos) << run.output;
        EXPECT_EQ(fileBytes(file), "a day's survey");
    }
}
