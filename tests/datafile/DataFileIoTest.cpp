// Opening, appending, flushing, failing and writing from two threads.
#include "DataFileFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#endif

using namespace z31;
using ::testing::HasSubstr;
using z31::test::rec;

namespace {

// Checks how a data file behaves around its records: reopened at its end, refusing writes while
// nothing is open, hitting a full device or a size limit, and taking groups from two threads at
// once. The tests drive the fixture's DataFile and read the result back by path, so they judge
// what reached the file. Tests that need Linux devices or limits skip themselves elsewhere. The
// last test stands apart and compares localTimeNow with the C library.
class DataFileIo : public z31::test::DataFileTest {};

TEST_F(DataFileIo, AppendOpensAnExistingFileAtItsEnd)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 0.0, 0.0, 0));
    ASSERT_TRUE(file.close());
    EXPECT_FALSE(file.isOpen());

    // The header just closed is five records, so the event appended here must become the sixth,
    // r[5], with r[0] still in front.
    ASSERT_TRUE(file.openForAppend(dir / "240517_000.T31")) << file.lastError();
    ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));
    ASSERT_TRUE(file.flush()) << file.lastError();
    const auto r = records();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], rec("ZNR31   W230GPS00000 1    "));
    EXPECT_EQ(r[5], rec("X$STARTED           123456"));

    // Creating the same name again starts an empty file.
    openNew();
    EXPECT_EQ(fileSize(), 0u);
}

TEST_F(DataFileIo, AppendToAMissingFileFailsWithTheReason)
{
    EXPECT_FALSE(file.openForAppend(dir / "missing.T31"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_THAT(file.lastError(), HasSubstr("No such file"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.T31"));
}

TEST_F(DataFileIo, WritesWithoutAnOpenFileFailSafely)
{
    EXPECT_FALSE(file.writeTimeMark());
    EXPECT_EQ(file.lastError(), "no data file is open");
    EXPECT_FALSE(file.writeSentenceRecords("$GPGGA", 1, '@', '#', '!', 'p'));
    EXPECT_FALSE(file.flush());
    EXPECT_TRUE(file.close()); // closing nothing is no error

    openNew();
    EXPECT_TRUE(file.writeTimeMark());
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(DataFileIo, WriteToAFullDeviceReportsTheReason)
{
#ifndef __linux__
    GTEST_SKIP() << "POSIX-only: needs the /dev/full device";
#else
    // On Linux /dev/full opens normally but fails writes for lack of space. The reason must come
    // from the write call itself, not from a later flush or close.
    if (!file.create("/dev/full"))
        GTEST_SKIP() << "/dev/full cannot be opened: " << file.lastError();
    EXPECT_FALSE(file.writeReadingRecord("T$-4000-0120", 1));
    EXPECT_THAT(file.lastError(), HasSubstr("No space left"));
    // The object stays usable: later writes fail the same way, then a real
    // file takes records again.
    EXPECT_FALSE(file.writeBarRecords(BarTags::FirstBar, {1, 2, 3, 4}));
    EXPECT_FALSE(file.writeSentenceRecords("$GPGGA", 1, '@', '#', '!', 'p'));
    EXPECT_THAT(file.lastError(), HasSubstr("No space left"));
    openNew();
    EXPECT_TRUE(file.writeReadingRecord("T$-4000-0120", 1));
    EXPECT_EQ(records().size(), 1u);
#endif
}

// A group the system takes only in part (here a file size limit, in the field
// a full disk) is taken back out, so the file stays whole records.
TEST_F(DataFileIo, PartlyWrittenGroupIsCutBackOut)
{
#ifndef __linux__
    GTEST_SKIP() << "POSIX-only: a per-process file size limit (setrlimit) cuts the write short";
#else
    openNew();
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 1));
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 2));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A soft limit cannot go above the hard one, so a hard limit under 64 bytes (2 * 27 + 10)
    // rules the test out.
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 2 * recordLength + 10)
        GTEST_SKIP() << "file size limit too low to test";
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 2 * recordLength + 10; // room for 10 bytes of the next group
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    // FirstBar is four records, 108 bytes, of which 10 fit after the 54 already there. Results go
    // into locals because a failed ASSERT returns from the test, which here would leave the limit
    // and signal setting in place for later tests.
    const bool written = file.writeBarRecords(BarTags::FirstBar, {1, 2, 3, 4});
    const std::string reason = file.lastError();
    const auto sizeAfterFailure = fileSize();

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(written);
    EXPECT_THAT(reason, HasSubstr("too large"));
    // 54 bytes: the 10 that got in are gone, so the next record starts at a multiple of 27 and
    // brings the file to 81.
    EXPECT_EQ(sizeAfterFailure, 2 * recordLength);
    ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 3));
    const auto r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(fileSize(), 3 * recordLength);
    EXPECT_EQ(r[2], rec("T$-4000-0120             3"));
#endif
}

// The NMEA reader writes sentence groups while the UI thread writes readings:
// the file must hold every group whole, each thread's records in its order.
TEST_F(DataFileIo, TwoThreadsNeverInterleaveRecords)
{
    openNew();
    constexpr int COUNT = 3000;
    // Sentence 1 is "$GPGGA,000001," filled up with '1' to 60 characters, so text from another
    // sentence shows in the comparison. The 60 split into 25 + 25 + 10.
    const auto sentence = [](int i) {
        char head[32];
        std::snprintf(head, sizeof head, "$GPGGA,%06d,", i);
        std::string s(head);
        s.resize(60, '0' + i % 10); // three text records and a trailer
        return s;
    };
    // Both threads spin until this is set, so neither gets far ahead while the other is still
    // being created.
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::thread gps([&] {
        while (!go.load()) {
        }
        // Only this thread counts sentences, once before each write, so the trailer of sentence i
        // must carry i.
        for (int i = 1; i <= COUNT; ++i) {
            file.countNmeaSentence();
            if (!file.writeSentenceRecords(sentence(i), static_cast<Tick>(i), '@', '#', '!', 'p'))
                ++failures;
        }
    });
    std::thread ui([&] {
        while (!go.load()) {
        }
        for (int i = 1; i <= COUNT; ++i)
            if (!file.writeReadingRecord("T$-4000-0120", static_cast<Tick>(i)))
                ++failures;
    });
    go.store(true);
    gps.join();
    ui.join();
    ASSERT_EQ(failures.load(), 0);

    const auto r = records();
    ASSERT_EQ(fileSize(), r.size() * recordLength);
    // Each round gives four records for the sentence and one for the reading: 3000 * 5 = 15000.
    ASSERT_EQ(r.size(), static_cast<std::size_t>(COUNT * 5));
    int readings = 0;
    int groups = 0;
    bool interleaved = false;
    for (std::size_t i = 0; i < r.size();) {
        if (r[i][0] == 'T') {
            ++readings;
            // Readings were stamped 1, 2, 3 and so on, so the tick in the last ten columns must
            // equal the number of readings seen so far.
            EXPECT_EQ(std::stoul(r[i].substr(16, 10)), static_cast<unsigned long>(readings));
            ++i;
            continue;
        }
        ASSERT_EQ(r[i][0], '@') << "record " << i;
        ASSERT_LE(i + 4, r.size());
        ++groups;
        std::string text;
        for (std::size_t k = 0; k < 3; ++k) {
            if (r[i + k][0] != (k == 0 ? '@' : '#'))
                interleaved = true;
            text += r[i + k].substr(1, 25);
        }
        if (r[i + 3][0] != '!')
            interleaved = true;
        EXPECT_EQ(text.substr(0, 60), sentence(groups));
        EXPECT_EQ(std::stoi(r[i + 3].substr(1, 6)), groups);
        i += 4;
    }
    EXPECT_FALSE(interleaved);
    EXPECT_EQ(readings, COUNT);
    EXPECT_EQ(groups, COUNT);
}

TEST(LocalTimeNow, AgreesWithTheCLibrary)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Two clock readings bracket the call: if both give the same second, t was taken in it too
        // and its fields can be compared exactly.
        const std::time_t before = std::time(nullptr);
        const LocalTime t = localTimeNow();
        const std::time_t after = std::time(nullptr);
        if (before != after)
            continue; // a second boundary passed; try again
        const std::tm* tm = std::localtime(&before);
        ASSERT_NE(tm, nullptr);
        // The C library counts years from 1900 and months from 0: May 2024 is tm_year 124 and
        // tm_mon 4.
        EXPECT_EQ(t.year, tm->tm_year + 1900);
        EXPECT_EQ(t.month, tm->tm_mon + 1);
        EXPECT_EQ(t.day, tm->tm_mday);
        EXPECT_EQ(t.hour, tm->tm_hour);
        EXPECT_EQ(t.minute, tm->tm_min);
        EXPECT_EQ(t.second, tm->tm_sec);
        EXPECT_GE(t.millisecond, 0);
        EXPECT_LE(t.millisecond, 999);
        return;
    }
    FAIL() << "no quiet second in five attempts";
}

} // namespace
