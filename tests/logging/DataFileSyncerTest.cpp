// The periodic sync of the survey file: what is written gets on disk on the
// syncer's own thread, never on a writer's (the readers never wait on the
// disk), at most once a period, and only when something new was written.
#include "RunTestSupport.h"

#include "logging/DataFileSyncer.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace z31::testing {
namespace {

using namespace std::chrono_literals;

class DataFileSyncerTest : public ::testing::Test {
protected:
    DataFileSyncerTest() : folder_(makeTempFolder()), file(clock, fixedLocalTime)
    {
        file.setDataSync([this](int fd, std::error_code& error) {
            {
                std::lock_guard lock(mutex_);
                syncThreads_.insert(std::this_thread::get_id());
            }
            ++syncs;
            return FileHandle::syncDataAndClose(fd, error);
        });
    }
    ~DataFileSyncerTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::set<std::thread::id> syncThreads() const
    {
        std::lock_guard lock(mutex_);
        return syncThreads_;
    }

    std::filesystem::path folder_;
    ManualTicks clock{1'000'000};
    DataFile file;
    std::atomic<int> syncs{0};

private:
    mutable std::mutex mutex_;
    std::set<std::thread::id> syncThreads_;
};

TEST_F(DataFileSyncerTest, NothingWrittenNothingSynced)
{
    EXPECT_TRUE(file.syncWritten()) << "no file open";
    ASSERT_TRUE(file.create(folder_ / "A.T31"));
    EXPECT_FALSE(file.unsynced());
    EXPECT_TRUE(file.syncWritten());
    EXPECT_EQ(syncs.load(), 0);

    ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));
    EXPECT_TRUE(file.unsynced());
    EXPECT_TRUE(file.syncWritten());
    EXPECT_FALSE(file.unsynced());
    EXPECT_TRUE(file.syncWritten());
    EXPECT_EQ(syncs.load(), 1) << "a second sync with nothing new does not reach the disk";

    ASSERT_TRUE(file.writeEventRecord("PAUSED", 'X'));
    ASSERT_TRUE(file.flush());
    EXPECT_FALSE(file.unsynced()) << "the flush of a pause counts as a sync";
}

// Two writer threads, as the UI thread and the NMEA reader write: every sync
// runs on the syncer's thread, and what they wrote ends up synced.
TEST_F(DataFileSyncerTest, SyncsRunOnTheSyncersThreadOnlyAndCatchUp)
{
    ASSERT_TRUE(file.create(folder_ / "B.T31"));
    DataFileSyncer syncer([this] { return file.syncWritten(); }, [] { ADD_FAILURE() << "a sync failed"; }, 20);
    syncer.start();
    auto writer = [this](const char* text) {
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(file.writeEventRecord(text, 'X'));
            std::this_thread::sleep_for(1ms);
        }
    };
    std::thread ui(writer, "UI");
    std::thread reader(writer, "READER");
    const std::thread::id uiId = ui.get_id();
    const std::thread::id readerId = reader.get_id();
    ui.join();
    reader.join();
    EXPECT_TRUE(waitFor([&] { return !file.unsynced(); }, 10s));
    const std::thread::id syncerId = syncer.threadId();
    syncer.stop();

    EXPECT_GE(syncs.load(), 1);
    const auto threads = syncThreads();
    EXPECT_EQ(threads, std::set<std::thread::id>{syncerId});
    EXPECT_EQ(threads.count(uiId) + threads.count(readerId), 0u);
    EXPECT_EQ(records(folder_ / "B.T31").size(), 400u) << "every record whole, none lost to the syncs";
}

TEST_F(DataFileSyncerTest, AtMostOneSyncAPeriod)
{
    ASSERT_TRUE(file.create(folder_ / "C.T31"));
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        while (writing) {
            file.writeEventRecord("W", 'X');
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto begin = std::chrono::steady_clock::now();
    {
        DataFileSyncer syncer([this] { return file.syncWritten(); }, {}, 100);
        syncer.start();
        std::this_thread::sleep_for(550ms);
    }
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    writing = false;
    writer.join();
    // One a period however busy the writers are: never more than the periods
    // that passed (a slow machine may manage fewer).
    const auto periods = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100;
    EXPECT_GE(syncs.load(), 1);
    EXPECT_LE(syncs.load(), periods);
}

} // namespace
} // namespace z31::testing
