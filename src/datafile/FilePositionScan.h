// The positions already in a survey file that is being continued: counted from
// its swath bars, with the extent they cover (map units). Whether that extent
// fits the map is decided above the file layer (logging/FilePositionCount).
#pragma once

#include "datafile/MapExtent.h"
#include "platform/Ticks.h"

#include <filesystem>
#include <functional>

namespace z31 {

// The busy marker of the map is stepped at most this often while a file is scanned.
constexpr Tick BUSY_MARKER_PERIOD_MS = 750;

struct FilePositionScan {
    int count = 0;    // one per bar: each "{d" and "{h" record
    MapExtent extent; // map units; starts at the current position
};

// Reads every whole record of the file. "{a" "{c" "{e" "{g" widen the easting
// range, "{b" "{d" "{f" "{h" the northing range; a damaged value widens
// nothing (its bar still counts). `stepBusyMarker` is called whenever more
// than BUSY_MARKER_PERIOD_MS have passed since the last call (or the start).
FilePositionScan scanFilePositions(const std::filesystem::path& path, double currentEasting, double currentNorthing,
                                   const TickSource& ticks, const std::function<void()>& stepBusyMarker);

} // namespace z31
