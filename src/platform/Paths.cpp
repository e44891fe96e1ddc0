#include "platform/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace z31::Paths {

namespace {

fs::path fromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path ensure(const fs::path& folder)
{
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
    for (const wchar_t c : wide)
        narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
#else
    return path.string();
#endif
}

fs::path settingsFolder() { return ensure(root() / "Zandor31MK2"); }
fs::path settingsFile() { return settingsFolder() / "Zandor31MK2_230.INI"; }
fs::path tempFolder() { return ensure(root() / "Temp"); }
fs::path portsFolder() { return ensure(root() / "ports"); }

} // namespace z31::Paths
