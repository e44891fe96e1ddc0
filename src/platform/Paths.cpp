/*
 * Derives the program's folders from environment variables, with fallbacks, and converts paths to
 * and from text. The settings, temp and ports folders hang off root(), and each is created on the
 * way out. Nothing is cached: every call reads the environment and checks the folder again.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace z31::Paths {

namespace {

fs::path fromEnv(const char* name)
{
#ifdef _WIN32
    // The wide environment: a folder named outside the ANSI code page comes
    // through whole (getenv would hand it over with '?' in place).
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* v = _wgetenv(wideName.c_str());
#else
    const char* v = std::getenv(name);
#endif
    // A variable set to an empty string counts as unset, so callers only test empty().
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path ensure(const fs::path& folder)
{
    // With ec passed, a file system error does not throw; a folder that already exists is no
    // error.
    std::error_code ec;
    fs::create_directories(folder, ec); // a failure shows later, when a file cannot be created
    return folder;
}

} // namespace

fs::path home()
{
#ifdef _WIN32
    fs::path h = fromEnv("USERPROFILE");
#else
    fs::path h = fromEnv("HOME");
#endif
    return h.empty() ? fs::current_path() : h;
}

fs::path root()
{
    // This value is the root itself; "Quorvan" is appended only to the fallbacks below.
    fs::path r = fromEnv("ZANDOR31_HOME");
    if (r.empty()) {
#ifdef _WIN32
        fs::path base = fromEnv("ProgramData");
        r = (base.empty() ? fs::path("C:\\ProgramData") : base) / "Quorvan";
#else
        fs::path base = fromEnv("XDG_DATA_HOME");
        r = (base.empty() ? home() / ".local" / "share" : base) / "Quorvan";
#endif
    }
    return ensure(r);
}

std::string defaultDataFolder()
{
#ifdef _WIN32
    return "C:\\";
#else
    std::string h = home().string();
    // "/home/u" becomes "/home/u/", while "/" stays as it is, so a file name can be appended
    // directly.
    if (h.empty() || h.back() != '/')
        h += '/';
    return h;
#endif
}

std::string narrowText(const fs::path& path)
{
#ifdef _WIN32
    const std::wstring wide = path.wstring();
    std::string narrow;
    narrow.reserve(wide.size());
    // Lossy above U+00FF: U+00E9 becomes byte E9, but U+0141 becomes 41, the letter A. The result
    // cannot be turned back into the path.
    for (const wchar_t c : wide)
        narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
#else
    return path.string();
#endif
}

fs::path fromText(const std::string& text)
{
#ifdef _WIN32
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::path(text);
#endif
}

std::string toText(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

fs::path settingsFolder() { return ensure(root() / "Zandor31MK2"); }
fs::path settingsFile() { return settingsFolder() / "Zandor31MK2_230.INI"; }
fs::path tempFolder() { return ensure(root() / "Temp"); }
fs::path portsFolder() { return ensure(root() / "ports"); }

} // namespace z31::Paths
