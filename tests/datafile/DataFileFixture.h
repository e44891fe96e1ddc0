// A data file in a fresh temporary folder, with a tick clock and a local
// clock that move only when a test moves them.
#pragma once

#include "datafile/DataFile.h"
#include "datafile/RecordReader.h"
#include "platform/LocalTime.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define Z31_GETPID _getpid
#else
#include <unistd.h>
#define Z31_GETPID ::getpid
#endif

namespace z31::test {

// A whole record from its 26 text columns.
inline std::string rec(std::string_view text) { return std::string(text) + '\n'; }

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("z31-datafile-" + std::to_string(Z31_GETPID()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override
    {
        file.close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void openNew(const std::string& name = "240517_000.T31")
    {
        ASSERT_TRUE(file.create(dir / name)) << file.lastError();
    }

    std::vector<std::string> records() const { return RecordReader::readAll(file.path()); }
    std::uintmax_t fileSize() const { return std::filesystem::file_size(file.path()); }

    std::filesystem::path dir;
    ManualTicks ticks{123456};
    LocalTime now{2024, 5, 17, 9, 5, 7, 42};
    DataFile file{ticks, [this] { return now; }};
};

} // namespace z31::test
