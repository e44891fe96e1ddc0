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

#include "TestFolder.h"

namespace z31::test {

// A whole record from its 26 text columns.
inline std::string rec(std::string_view text) { return std::string(text) + '\n'; }

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = z31::testing::freshTestFolder("z31-datafile"); }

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
