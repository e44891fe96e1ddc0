// Setting and clearing environment variables in tests, on POSIX and Windows
// alike (Windows has neither setenv nor unsetenv).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace z31::testing {

inline void setEnv(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// A path as the variable's value, the whole name kept: Windows sets it through
// the wide call, so names outside the ANSI code page survive.
inline void setEnvPath(const char* name, const std::filesystem::path& value)
{
#ifdef _WIN32
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    _wputenv_s(wideName.c_str(), value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void unsetEnv(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, ""); // an empty value removes the variable
#else
    ::unsetenv(name);
#endif
}

} // namespace z31::testing
