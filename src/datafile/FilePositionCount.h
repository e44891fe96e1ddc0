// The positions already in a survey file that is being continued: counted from
// its swath bars, with the extent they cover, and checked against the map.
#pragma once

#include "gps/GpsTrack.h"
#include "map/MapArea.h"
#include "platform/ShowMessage.h"
#include "platform/Ticks.h"

#include <filesystem>
#include <functional>

namespace z31 {

// The busy marker of the map is stepped at most this often while a file is scanned.
constexpr Tick BUSY_MARKER_PERIOD_MS = 750;

struct FilePositionScan {
    int count = 0;      // one per bar: each "{d" and "{h" record
    MapExtent extent;   // map units; starts at the current position
};

// Reads every whole record of the file. "{a" "{c" "{e" "{g" widen the easting
// range, "{b" "{d" "{f" "{h" the northing range; a value that is not a number
// widens nothing (its bar still counts). `stepBusyMarker` is called whenever
// more than BUSY_MARKER_PERIOD_MS have passed since the last call (or the start).
FilePositionScan scanFilePositions(const std::filesystem::path& path, double currentEasting,
                                   double currentNorthing, const TickSource& ticks,
                                   const std::function<void()>& stepBusyMarker);

struct FilePositionCount {
    bool fits = false;  // false: the file does not fit the map and must be closed
    FilePositionScan scan;
};

// After a successful append with GPS: scans the file, then either
//   "WARNING" / "Map Size too small to accommodate the data file." ... (fits false), or
//   "INFORMATION" / "Number of GPS Positions in the file has reached its maximum"
//     when the count has reached `maxPositions`, or
//   "INFORMATION" / "Total Number of GPS Positions:       <count>\r\n".
// On a fit the caller takes the count as the track's running position count and
// the extent as the track's extent.
FilePositionCount countFilePositions(const std::filesystem::path& path, double currentEasting,
                                     double currentNorthing, const MapArea& map,
                                     const ShowMessage& showMessage, const TickSource& ticks,
                                     const std::function<void()>& stepBusyMarker,
                                     int maxPositions = MAX_GPS_POSITIONS);

} // namespace z31
