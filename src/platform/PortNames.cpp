/*
 * Maps a port index to the names by which it is shown and opened. Outside Windows the links in the
 * ports folder are looked up on each call, so a changed link counts from the next one.
 */
#include "platform/PortNames.h"

#include "platform/Paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace z31 {

std::string portName(int comIndex)
{
    if (!isValidComIndex(comIndex))
        return {};
    const int n = comIndex + 1;
    char name[16];
    std::snprintf(name, sizeof name, n < 10 ? "COM%d:" : "\\\\.\\COM%d", n);
    return name;
}

std::string systemPortName(int comIndex)
{
    if (!isValidComIndex(comIndex))
        return {};
    const std::string com = "COM" + std::to_string(comIndex + 1);
#ifdef _WIN32
    return com;
#else
    const fs::path link = Paths::portsFolder() / com;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as present; only a
    // missing one falls back, COM1 to /dev/ttyS0.
    if (fs::symlink_status(link, ec).type() == fs::file_type::not_found)
        return "/dev/ttyS" + std::to_string(comIndex);
    const fs::path device = fs::canonical(link, ec);
    if (!ec)
        return device.string();
    // Dangling link: name its target so the open reports the device as missing.
    const fs::path target = fs::read_symlink(link, ec);
    if (ec)
        return link.string();
    // A relative target is meant from the link's own folder, not from the current one.
    return (target.is_absolute() ? target : link.parent_path() / target).lexically_normal().string();
#endif
}

} // namespace z31
