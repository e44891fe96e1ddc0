// The parts of "z31 ports" that need no serial library: COM names, the links
// of the ports folder, the stable /dev/serial/by-id/ names, and the text of a
// listed port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31::ports {

// Where udev puts a name per USB serial adapter that survives re-plugging.
inline const std::filesystem::path BY_ID_FOLDER = "/dev/serial/by-id";

// The number of a port name "COM1".."COM99", spelled as the program names its
// links (capitals, no leading zero); 0 for anything else.
int comNumber(std::string_view name);

// One entry of the by-id folder: the stable name and the device it resolves
// to (empty when it resolves to nothing).
struct ByIdEntry {
    std::filesystem::path path;
    std::filesystem::path device;
};
// The links of `folder` with their resolved devices; none when there is no
// such folder (no USB serial adapter plugged in).
std::vector<ByIdEntry> readByIdEntries(const std::filesystem::path& folder = BY_ID_FOLDER);
// The stable name of `device` (a resolved path) among `entries`: the first by
// name when an adapter has several; empty when it has none.
std::filesystem::path stablePathFor(const std::filesystem::path& device, const std::vector<ByIdEntry>& entries);

// One COMn entry of the ports folder.
struct PortLink {
    int com = 0;
    std::filesystem::path target; // what the link says (empty: not a link)
    std::filesystem::path device; // where it leads, resolved; empty when missing
    bool isLink = true;
};
// The COM1..COM99 entries of the ports folder, by COM number.
std::vector<PortLink> readPortLinks(const std::filesystem::path& folder);
// "COM4", "COM6" for the links that lead to `device` (a resolved path).
std::vector<std::string> linksTo(const std::filesystem::path& device, const std::vector<PortLink>& links);

// A serial device as the serial library lists it.
struct SerialDevice {
    std::string portName;
    std::string systemLocation;
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
};
// One line for a device: name, location, then each field it has, then the
// COM names linked to it.
std::string formatDeviceRow(const SerialDevice& device, const std::vector<std::string>& comNames);
// One line for a link that leads to no listed device: "COM7 -> /dev/ttyUSB3 (missing)".
std::string formatStrayLink(const PortLink& link);

// The device a user typed: a bare name such as "ttyUSB0" (as the listing shows
// it) means /dev/ttyUSB0 when there is nothing of that name here.
std::filesystem::path deviceArgument(const std::string& text);

// What "z31 ports link" made.
struct LinkMade {
    std::filesystem::path link;
    std::filesystem::path target; // what the link points at
    std::filesystem::path device; // the device it resolves to
    bool byId = false;            // target is the stable by-id name of the device
};
// Links <folder>/COM<com> to `device`, by its stable by-id name among `byId`
// when it has one. The device must exist and be a character device; an
// existing COMn link is replaced in one step (a new link renamed over it),
// anything else of that name is left alone. The folder is created if missing.
// False with the reason in `error`.
bool linkComPort(const std::filesystem::path& folder, int com, const std::filesystem::path& device,
                 const std::vector<ByIdEntry>& byId, LinkMade& made, std::string& error);
// Removes the link <folder>/COM<com>; `removed` says whether there was one.
// Anything there that is not a link is left alone: false with the reason.
bool unlinkComPort(const std::filesystem::path& folder, int com, bool& removed, std::string& error);

} // namespace z31::ports
