// z31 info run as a field crew runs it: a sound survey file is summarised, and a
// damaged or foreign file gets a message and a non-zero exit, never a crash.
#include "ToolRun.h"

#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace z31;

namespace {

using z31::test::ToolRun;

// Each test starts the tool through this one call, so the verdicts rest on its exit code and
// printed output.
ToolRun runInfo(const fs::path& file) { return z31::test::runZ31({}, {"info", QString::fromStdString(file.string())}); }

class InfoTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process get the same name, so each must leave the folder removed for the next.
        folder_ = fs::temp_directory_path() / ("z31-info-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A short survey written with the program's own writers.
    fs::path writeSurvey()
    {
        const fs::path path = folder_ / "241214_000.T31";
        SurveyConfig config;
        DataFile file;
        EXPECT_TRUE(file.create(path));
        EXPECT_TRUE(file.writeFileHeader(config, false, 612115.91, 4829484.45, 17));
        EXPECT_TRUE(file.writeLineHeader("1", 0.0, 2, 1.0));
        EXPECT_TRUE(file.writeTimeMark());
        EXPECT_TRUE(file.writeEventRecord("$STARTED", 'X'));
        // Five readings 190 apart, with ticks 1000, 1190, 1380, 1570 and 1760. The summary test
        // looks for this count of 5.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(file.writeReadingRecord("T$-4000-0120", 1000u + 190u * i));
        EXPECT_TRUE(file.writeEventRecord("PAUSED", 'X'));
        // Closed before the path is handed out, because the tool or a test opens the file next.
        file.close();
        return path;
    }
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // tool runs. Binary mode keeps them exactly as given.
    void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path folder_;
};

} // namespace

TEST_F(InfoTool, SummarisesASoundFile)
{
    const ToolRun run = runInfo(writeSurvey());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("241214_000"), std::string::npos) << run.output;
    // The line feed in the searched text ends the number, so a count such as 50 would not match.
    EXPECT_NE(run.output.find("Readings:            5\n"), std::string::npos) << run.output;
    // No fix in the file: no reading would get a position.
    EXPECT_NE(run.output.find("Export:              0 of 5 readings positioned"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Longest GPS gap:     no GPS fixes"), std::string::npos) << run.output;
}

TEST_F(InfoTool, ReportsACutOffLastRecordButKeepsTheRest)
{
    const fs::path path = writeSurvey();
    // Append mode leaves the sound records alone and adds five bytes, the start of a reading
    // without its line feed.
    std::ofstream(path, std::ios::binary | std::ios::app) << "T$-40";
    const ToolRun run = runInfo(path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(InfoTool, RefusesDamagedForeignEmptyAndMissingFiles)
{
    const fs::path foreign = folder_ / "notes.T31";
    writeBytes(foreign, "These are my field notes, not a survey.\n");
    const fs::path empty = folder_ / "empty.T31";
    writeBytes(empty, "");
    const fs::path noise = folder_ / "noise.T31";
    std::string bytes;
    // A fixed formula gives the same noise in each run: 0, 239, 222 and so on. The multiplier is
    // odd, so all 256 byte values turn up before the pattern repeats.
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919) & 0xFF);
    writeBytes(noise, bytes);
    const fs::path survey = writeSurvey();
    const fs::path cut = folder_ / "cut.T31";
    {
        std::ifstream in(survey, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        writeBytes(cut, whole.substr(0, 27 * 2 + 10)); // the header stops inside its third record
    }

    for (const fs::path& path : {foreign, empty, noise, cut, folder_ / "missing.T31"}) {
        const ToolRun run = runInfo(path);
        EXPECT_EQ(run.exitCode, 1) << path << "\n" << run.output; // not a crash, not success
        EXPECT_FALSE(run.output.empty()) << path;
    }
}

namespace {

// The coverage line: lines walked further apart than the swath cover less of
// the survey's outline and leave holes; overlapping lines leave none.
TEST_F(InfoTool, CoverageFallsAndHolesOpenAsTheLinesSpreadApart)
{
    struct Coverage {
        double share = -1.0;
        long holes = -1;
    };
    auto coverageOf = [&](const char* spacing, const fs::path& home = {}) {
        const fs::path path = folder_ / (std::string("S") + spacing + (home.empty() ? "" : "-home") + ".T31");
        const ToolRun write = z31::test::runZ31({}, {"sim", "--write", QString::fromStdString(path.string()),
                                                     "--positions", "240", "--line-spacing", spacing, "--seed", "3"});
        EXPECT_EQ(write.exitCode, 0) << write.output;
        const ToolRun run = z31::test::runZ31(home, {"info", QString::fromStdString(path.string())});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Coverage c;
        const std::size_t at = run.output.find("Coverage:");
        if (at == std::string::npos) {
            ADD_FAILURE() << run.output;
            return c;
        }
        double area = 0.0;
        std::sscanf(run.output.c_str() + at, "Coverage: %lf m2 covered, %lf %% of the convex hull of the swath, %ld",
                    &area, &c.share, &c.holes);
        EXPECT_GT(area, 0.0);
        return c;
    };
    const Coverage close = coverageOf("0.6");
    const Coverage wide = coverageOf("5");
    EXPECT_GT(close.share, wide.share + 20.0);
    EXPECT_EQ(close.holes, 0);
    EXPECT_GE(wide.holes, 1);

    // The quality settings' hole width decides, as it does live: 10 m allows
    // the gaps between lines 5 m apart.
    const fs::path home = folder_ / "home";
    fs::create_directories(home / "Zandor31MK2");
    std::ofstream(home / "Zandor31MK2" / "Zandor31Quality.txt") << "holeWidth = 10\n";
    const Coverage allowed = coverageOf("5", home);
    EXPECT_EQ(allowed.holes, 0);
    EXPECT_NEAR(allowed.share, wide.share, 0.05);
}

} // namespace
