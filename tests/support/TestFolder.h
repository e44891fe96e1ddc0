// An empty folder of its own for the running test, under the system's
// temporary folder; named after the process and the test so parallel test
// processes never share one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace z31::testing {

inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
#ifdef _WIN32
    const int pid = _getpid();
#else
    const int pid = static_cast<int>(::getpid());
#endif
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-a-test";
    for (char& c : name)
        if (c == '/')
            c = '_'; // parameterised tests carry '/' in their names
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(pid) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace z31::testing
