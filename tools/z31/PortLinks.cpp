/*
 * Reads, makes and removes the COMn symbolic links of a folder and words the rows that describe
 * serial devices. Matching rests on resolved paths: links and by-id entries are followed to the
 * device they reach, and linksTo and stablePathFor compare those paths for equality, so callers
 * must pass a resolved device too. linkComPort and unlinkComPort report failure as false with a
 * text, and neither replaces nor removes an entry that is not a symbolic link.
 */
#include "PortLinks.h"

#include "ScratchFile.h"

#include "platform/PortNames.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace z31::ports {

namespace {

std::string comName(int com) { return "COM" + std::to_string(com); }

// Where a path finally leads; empty when it leads nowhere.
fs::path resolved(const fs::path& path)
{
    std::error_code ec;
    fs::path device = fs::canonical(path, ec);
    return ec ? fs::path() : device;
}

} // namespace

int comNumber(std::string_view name)
{
    // The length test comes first, so name[3] exists when it is read. It leaves one or two
    // characters after "COM"; a leading 0 rules out both "COM0" and "COM04".
    if (name.size() < 4 || name.size() > 5 || name.substr(0, 3) != "COM" || name[3] == '0')
        return 0;
    int n = 0;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    // The index is one less than the COM number: "COM12" gives n = 12 and index 11.
    return isValidComIndex(n - 1) ? n : 0;
}

std::vector<ByIdEntry> readByIdEntries(const fs::path& folder)
{
    std::vector<ByIdEntry> entries;
    std::error_code ec;
    // A folder that cannot be opened sets `ec` and gives an empty list; an error on the way ends
    // the loop and keeps what was read.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back({it->path(), resolved(it->path())});
    std::sort(entries.begin(), entries.end(), [](const ByIdEntry& a, const ByIdEntry& b) { return a.path < b.path; });
    return entries;
}

fs::path stablePathFor(const fs::path& device, const std::vector<ByIdEntry>& entries)
{
    const ByIdEntry* best = nullptr;
    // The smallest path wins whatever the order of `entries`. The empty test matters because
    // dangling entries have an empty device and would otherwise match an empty argument.
    for (const ByIdEntry& e : entries)
        if (!device.empty() && e.device == device && (!best || e.path < best->path))
            best = &e;
    return best ? best->path : fs::path();
}

std::vector<PortLink> readPortLinks(const fs::path& folder)
{
    std::vector<PortLink> links;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int com = comNumber(it->path().filename().string());
        if (!com)
            continue;
        PortLink link;
        link.com = com;
        // Kept apart from `ec`, which controls the loop: trouble with one entry must not end the
        // scan.
        std::error_code statusError;
        link.isLink = it->is_symlink(statusError);
        if (link.isLink) {
            // `target` keeps the text of the link, which may be relative or dangling; only
            // `device` is resolved.
            link.target = fs::read_symlink(it->path(), statusError);
            link.device = resolved(it->path());
        }
        links.push_back(link);
    }
    std::sort(links.begin(), links.end(), [](const PortLink& a, const PortLink& b) { return a.com < b.com; });
    return links;
}

std::vector<std::string> linksTo(const fs::path& device, const std::vector<PortLink>& links)
{
    std::vector<std::string> names;
    for (const PortLink& l : links)
        if (!device.empty() && l.device == device)
            names.push_back(comName(l.com));
    return names;
}

std::string formatDeviceRow(const SerialDevice& device, const std::vector<std::string>& comNames)
{
    std::string row = device.portName + "  " + device.systemLocation;
    // Empty values are skipped together with their label.
    const auto add = [&row](const std::string& label, const std::string& value) {
        if (!value.empty())
            row += "  " + label + value;
    };
    const auto hex = [](std::uint16_t id) {
        char text[8];
        // Padded to four digits, so 0x1a prints as "001a"; a 16-bit id needs five bytes at most
        // with the terminator.
        std::snprintf(text, sizeof text, "%04x", id);
        return std::string(text);
    };
    add("", device.description);
    add("manufacturer ", device.manufacturer);
    if (device.vendorId && device.productId)
        add("USB ", hex(*device.vendorId) + ":" + hex(*device.productId));
    else if (device.vendorId)
        add("USB vendor ", hex(*device.vendorId));
    else if (device.productId)
        add("USB product ", hex(*device.productId));
    add("serial ", device.serialNumber);
    if (comNames.empty()) {
        row += "  no COM link";
    } else {
        row += "  linked as ";
        for (std::size_t i = 0; i < comNames.size(); ++i)
            row += (i ? ", " : "") + comNames[i];
    }
    return row;
}

std::string formatStrayLink(const PortLink& link)
{
    const std::string name = comName(link.com);
    if (!link.isLink)
        return name + " is not a link (left alone)";
    const std::string line = name + " -> " + link.target.string();
    if (link.device.empty())
        return line + " (missing)";
    // The resolved device is added only when it differs from the link text, as with a link through
    // a by-id name.
    if (link.device != link.target)
        return line + " (" + link.device.string() + ", not a listed serial port)";
    return line + " (not a listed serial port)";
}

fs::path deviceArgument(const std::string& text)
{
    std::error_code ec;
    // symlink_status looks at the name itself, so a dangling link here still counts as present. If
    // /dev has no such name either, the text is returned unchanged and a later error shows what
    // was typed.
    if (text.empty() || text.find('/') != std::string::npos || fs::exists(fs::symlink_status(text, ec)))
        return text;
    const fs::path inDev = fs::path("/dev") / text;
    return fs::exists(fs::symlink_status(inDev, ec)) ? inDev : fs::path(text);
}

bool linkComPort(const fs::path& folder, int com, const fs::path& device, const std::vector<ByIdEntry>& byId,
                 LinkMade& made, std::string& error)
{
    if (!isValidComIndex(com - 1)) {
        error = "COM" + std::to_string(com) + " is not a port name; COM1 to COM99 are";
        return false;
    }
    std::error_code ec;
    const fs::path real = fs::canonical(device, ec);
    if (ec) {
        error = ec == std::errc::no_such_file_or_directory ? "there is no device " + device.string()
                                                           : device.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_character_file(real, ec)) {
        error = device.string() + (real != device ? " (" + real.string() + ")" : std::string()) +
                " is not a character device, so not a serial port";
        return false;
    }

    // All checks of the number and the device lie above, so a refusal there leaves the disk
    // untouched. `made` is filled before the link exists and describes a real link only when the
    // function returns true.
    made.link = folder / comName(com);
    made.device = real;
    made.target = stablePathFor(real, byId);
    made.byId = !made.target.empty();
    // The path is made absolute because a relative link target is looked up from the folder of the
    // link, not from the working directory. Symbolic links in it are kept as typed.
    if (!made.byId)
        made.target = fs::absolute(device, ec).lexically_normal();

    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the ports folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // Looks at the entry itself, so a dangling COMn link is recognised as a link and can be
    // replaced.
    const fs::file_status old = fs::symlink_status(made.link, ec);
    if (fs::exists(old) && !fs::is_symlink(old)) {
        error = made.link.string() + " exists and is not a link; it is left alone";
        return false;
    }
    // Made under a temporary name and renamed over the old link, so the name
    // never points nowhere for a program that is just opening it.
    tool::ScratchFile temp(folder / ("." + comName(com) + ".new" + std::to_string(::getpid())));
    // create_symlink fails on a name that exists, so a leftover is cleared first. The temporary
    // name lies in the same folder because a rename cannot cross file systems.
    temp.remove();
    fs::create_symlink(made.target, temp.path(), ec);
    if (ec) {
        error = "cannot create " + temp.path().string() + ": " + ec.message();
        return false;
    }
    if (!temp.moveTo(made.link, ec)) {
        error = "cannot create " + made.link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool unlinkComPort(const fs::path& folder, int com, bool& removed, std::string& error)
{
    removed = false;
    const fs::path link = folder / comName(com);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(link, ec);
    // Having nothing to remove is a success, told apart by `removed` staying false.
    if (!fs::exists(st))
        return true;
    if (!fs::is_symlink(st)) {
        error = link.string() + " is not a link; it is left alone";
        return false;
    }
    // Removes the link itself; the device it leads to is not touched.
    removed = fs::remove(link, ec);
    if (ec) {
        error = "cannot remove " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace z31::ports
