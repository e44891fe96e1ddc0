// The system file calls the survey file is written with, run on each system's
// own branch: creation, append position, cutting a partial write back out,
// flushing, and names outside ASCII.
#include "platform/FileIo.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace z31;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long n = FileIo::writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override { dir = z31::testing::freshTestFolder("z31-fileio"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileIoTest, MissingFileIsOnlyMadeWhenAsked)
{
    const fs::path path = dir / "new.T31";
    errno = 0;
    EXPECT_EQ(FileIo::openReadWrite(path, false), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(path));

    const int fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileIo::seekEnd(fd), 0);
    EXPECT_EQ(FileIo::close(fd), 0);
    EXPECT_TRUE(fs::exists(path));
}

// Bytes go out unchanged (no CR added before LF on Windows), appends land at
// the end, and creating again empties the file.
TEST_F(FileIoTest, AppendsAtTheEndAndCreateEmptiesTheFile)
{
    const fs::path path = dir / "log.T31";
    int fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, std::string("ab\ncd\r\n\x1A\0z", 10)));
    EXPECT_EQ(FileIo::sync(fd), 0);
    ASSERT_EQ(FileIo::close(fd), 0);
    EXPECT_EQ(readAll(path), std::string("ab\ncd\r\n\x1A\0z", 10));

    fd = FileIo::openReadWrite(path, false);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileIo::seekEnd(fd), 10);
    ASSERT_TRUE(writeAll(fd, "XY"));
    ASSERT_EQ(FileIo::close(fd), 0);
    EXPECT_EQ(readAll(path), std::string("ab\ncd\r\n\x1A\0zXY", 12));

    fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileIo::seekEnd(fd), 0);
    ASSERT_EQ(FileIo::close(fd), 0);
    EXPECT_EQ(fs::file_size(path), 0u);
}

// What the writer does after a group went out only in part: cut back to the
// group's start and write on from there.
TEST_F(FileIoTest, PartialWriteIsCutBackOut)
{
    const fs::path path = dir / "cut.T31";
    const int fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "0123456789"));
    const FileIo::Offset start = FileIo::seekEnd(fd);
    ASSERT_EQ(start, 10);
    ASSERT_TRUE(writeAll(fd, "half"));
    EXPECT_TRUE(FileIo::cutTo(fd, start));
    EXPECT_TRUE(FileIo::seekTo(fd, start));
    EXPECT_EQ(FileIo::seekEnd(fd), 10);
    ASSERT_TRUE(writeAll(fd, "next"));
    EXPECT_EQ(FileIo::sync(fd), 0);
    ASSERT_EQ(FileIo::close(fd), 0);
    EXPECT_EQ(readAll(path), "0123456789next");
}

TEST_F(FileIoTest, NameOutsideAsciiIsKept)
{
    const fs::path path = dir / fs::path(u8"Ri\u00E8ge \u00FC\u0142 \u4E2D.T31");
    const int fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "x"));
    ASSERT_EQ(FileIo::close(fd), 0);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(readAll(path), "x");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), path.filename());
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

#ifdef _WIN32
// While we log, others may read the file but not write it.
TEST_F(FileIoTest, OthersMayReadButNotWriteWhileOpen)
{
    const fs::path path = dir / "shared.T31";
    const int fd = FileIo::openReadWrite(path, true);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "abc"));
    {
        std::ifstream reader(path, std::ios::binary);
        EXPECT_TRUE(reader.is_open());
    }
    {
        std::ofstream writer(path, std::ios::binary | std::ios::app);
        EXPECT_FALSE(writer.is_open());
    }
    ASSERT_EQ(FileIo::close(fd), 0);
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    EXPECT_TRUE(writer.is_open());
}
#endif

} // namespace
