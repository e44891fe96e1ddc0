// Names of the COM ports. Settings hold a port as an index (COM1 = 0); the
// operator sees and the reports use the COM number, index + 1.
#pragma once

#include <string>

namespace z31 {

// COM1..COM99 are offered; an index outside 0..98 names no port.
constexpr int COM_INDEX_MIN = 0;
constexpr int COM_INDEX_MAX = 98;

constexpr bool isValidComIndex(int comIndex) { return comIndex >= COM_INDEX_MIN && comIndex <= COM_INDEX_MAX; }

// The Windows device name of the port: "COM9:" below 10, "\\.\COM10" from 10
// on (the short form only reaches COM1..COM9). Empty for an invalid index.
std::string portName(int comIndex);

// The name the serial library of this OS opens. Windows: "COMn" (the library
// adds the "\\.\" prefix itself). Elsewhere: the link <ports folder>/COMn,
// resolved to the device it points to (so every name of one device shares one
// lock), else /dev/ttyS<n-1>. A dangling link gives its missing target, so an
// unplugged adapter reads as "not found" and never falls back to another
// device. Empty for an invalid index: nothing is opened.
std::string systemPortName(int comIndex);

} // namespace z31
