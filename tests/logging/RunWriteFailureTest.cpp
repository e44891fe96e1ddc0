// A data file that refuses a write: the operator is told at once, recording
// stops in Stand By, nothing written before is touched, no record is torn, and
// the run goes on into a new file.
#include "RunTestSupport.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using RunWriteFailure = RunFixture;

TEST_F(RunWriteFailure, FullDiskWhileLoggingStopsInStandByWithoutATornRecord)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: a per-process file size limit (setrlimit) stands in for the full disk";
#else
    make();
    startWithFrame();
    toStandBy();
    run->go();
    feedFrame("T$-4000-0120");
    feedFrame("T$-4000-0120");
    const auto path = file.path();
    const std::string before = readFile(path);
    ASSERT_EQ(before.size() % 27, 0u);
    view.clear();

    {
        // Room for half a record: the next reading's write is cut short by the system.
        FileSizeLimit limit(before.size() + 13);
        ASSERT_TRUE(limit.ok());
        feedFrame("T$-4000-0120");
    }

    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_THAT(view.messages[0].text, StartsWith("Cannot write to the data file\r\n" + path.string() + "\r\n"));
    EXPECT_THAT(view.messages[0].text, HasSubstr("Press File for a new file."));
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_EQ(view.status, "Stand By (Auto)");
    EXPECT_TRUE(data.status.dataFileFailed);
    EXPECT_TRUE(view.has("buttons", "Monitoring 0")) << "\"&File\" is the first button";
    EXPECT_EQ(data.status.totalReadingCount, 2);
    EXPECT_FALSE(file.isOpen());
    // Everything before is intact and nothing of the refused record is left.
    EXPECT_EQ(readFile(path), before);

    // Readings go on being shown, and Go is not offered for the broken file.
    feedFrame("T$-4000-0120");
    EXPECT_EQ(readFile(path), before);
    run->go();
    EXPECT_EQ(data.status.runState, RunState::StandBy);

    // File again: a new file, and recording continues there.
    files.newFile = folder() / "240517_001.T31";
    run->firstButton();
    EXPECT_EQ(files.calls.size(), 2u);
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_FALSE(data.status.dataFileFailed);
    EXPECT_TRUE(view.has("buttons", "StandBy 0"));
    run->firstButton(); // Go
    EXPECT_EQ(data.status.runState, RunState::Logging);
    feedFrame("T$-4000-0120");
    const auto recs = records(files.newFile);
    ASSERT_GE(recs.size(), 2u);
    EXPECT_THAT(recs[recs.size() - 2], StartsWith("X$STARTED"));
    EXPECT_THAT(recs.back(), StartsWith("T$-4000-0120"));
    EXPECT_EQ(readFile(path), before) << "the first file stays as it was";
    EXPECT_EQ(view.messages.size(), 1u);
#endif
}

TEST_F(RunWriteFailure, DeviceWithoutSpaceRefusesGo)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: needs the /dev/full device";
#endif
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    files.newFile = "/dev/full"; // opens fine, every write fails with "no space left"
    make();
    startWithFrame();
    toStandBy();
    view.clear();
    run->go();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_THAT(view.messages[0].text, HasSubstr("/dev/full"));
    EXPECT_THAT(view.messages[0].text, HasSubstr(std::error_code(ENOSPC, std::generic_category()).message()));
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_TRUE(view.has("buttons", "Monitoring 0"));
}

TEST_F(RunWriteFailure, RefusedPauseRecordIsReportedAfterTheStandByTransition)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX-only: a per-process file size limit (setrlimit) stands in for the full disk";
#else
    make();
    startWithFrame();
    toStandBy();
    run->go();
    const std::string before = readFile(file.path());
    {
        FileSizeLimit limit(before.size()); // no room for "PAUSED"
        ASSERT_TRUE(limit.ok());
        run->pause();
    }
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_EQ(readFile(file.path()), before);
    EXPECT_TRUE(data.status.dataFileFailed);
#endif
}

TEST_F(RunWriteFailure, ReportedOncePerFile)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    file.close(); // every write now fails
    run->onDataFileWriteFailed();
    run->onDataFileWriteFailed();
    run->onSupervisionTimer();
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_FALSE(run->writeLineHeader());
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(RunWriteFailure, LineHeaderIsWrittenAndOnDisk)
{
    make();
    startWithFrame();
    toStandBy();
    const auto length = std::filesystem::file_size(file.path());
    config.surveyLine = "7";
    EXPECT_TRUE(run->writeLineHeader());
    EXPECT_EQ(std::filesystem::file_size(file.path()), length + 5 * 27) << "L, B, A, Z, *";
    EXPECT_THAT(records(file.path())[length / 27], StartsWith("L7"));
}

} // namespace
} // namespace z31::testing
