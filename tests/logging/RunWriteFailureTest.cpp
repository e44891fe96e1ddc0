// A data file that refuses a write: the operator is told at once, recording
// stops in Stand By, nothing written before is touched, no record is torn, and
// the run goes on into a new file.
#include "RunTestSupport.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>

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

// The disk refuses the periodic sync while logging (a card pulled, a failing
// medium): it is a write failure like any other, reported on the UI thread,
// and every record the file holds is whole.
TEST_F(RunWriteFailure, ARefusedSyncWhileLoggingStopsInStandByWithTheFileWhole)
{
    std::atomic<int> refused{0};
    file.setDataSync([&](int fd, std::error_code& error) {
        FileHandle::syncDataAndClose(fd, error); // the handle goes as it would
        ++refused;
        error = std::make_error_code(std::errc::io_error);
        return false;
    });
    make();
    startWithFrame();
    toStandBy();
    run->go();
    feedFrame("T$-4000-0120");
    feedFrame("T$-4000-0120");
    view.clear();
    ASSERT_TRUE(waitFor(
        [&] {
            queue.runPending();
            return !view.messages.empty();
        },
        std::chrono::seconds(10)));
    EXPECT_GE(refused.load(), 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_THAT(view.messages[0].text, StartsWith("Cannot write to the data file\r\n" + file.path().string()));
    EXPECT_THAT(view.messages[0].text, HasSubstr(std::make_error_code(std::errc::io_error).message()));
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_TRUE(data.status.dataFileFailed);
    EXPECT_FALSE(file.isOpen());
    const std::string bytes = readFile(file.path());
    EXPECT_EQ(bytes.size() % 27, 0u) << "no record torn";
    const auto recs = records(file.path());
    ASSERT_GE(recs.size(), 3u);
    EXPECT_THAT(recs[recs.size() - 3], StartsWith("X$STARTED"));
    EXPECT_THAT(recs.back(), StartsWith("T$-4000-0120"));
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
