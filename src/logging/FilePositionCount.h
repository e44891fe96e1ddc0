// The positions already in a survey file that is being continued, checked
// against the map: the file layer counts them and gives their extent, the map
// says whether that extent fits its tile slots.
#pragma once

#include "datafile/FilePositionScan.h"
#include "gps/GpsTrack.h"
#include "map/MapArea.h"
#include "platform/ShowMessage.h"
#include "platform/Ticks.h"

#include <filesystem>
#include <functional>

namespace z31 {

struct FilePositionCount {
    bool fits = false; // false: the file does not fit the map and must be closed
    FilePositionScan scan;
};

// After a successful append with GPS: scans the file, then either
//   "WARNING" / "Map Size too small to accommodate the data file." ... (fits false), or
//   "INFORMATION" / "Number of GPS Positions in the file has reached its maximum"
//     when the count has reached `maxPositions`, or
//   "INFORMATION" / "Total Number of GPS Positions:       <count>\r\n".
// On a fit the caller takes the count as the track's running position count and
// the extent as the track's extent.
FilePositionCount countFilePositions(const std::filesystem::path& path, double currentEasting, double currentNorthing,
                                     const MapArea& map, const ShowMessage& showMessage, const TickSource& ticks,
                                     const std::function<void()>& stepBusyMarker, int maxPositions = MAX_GPS_POSITIONS);

} // namespace z31
