// The one current GPS fix, updated in place by each position sentence.
#pragma once

#include "gps/Utm.h"

namespace z31 {

// Dilution before the first DOP value of a logging run: passes any mask.
constexpr double NO_DILUTION = -2.0;

struct GpsFix {
    bool valid = false;            // set per sentence, cleared by any failed token check
    int satellites = 0;            // satellites in use, as decoded
    int quality = 0;               // fix quality code ("POS": received value + 1)
    double dilution = NO_DILUTION; // PDOP, HDOP or GDOP as the data kind delivers it
    bool geographic = false;       // latitude/longitude fix (false: grid coordinates)
    double latitude = 0.0;         // degrees, north positive
    double longitude = 0.0;        // degrees, east positive
    double northing = 0.0;         // mapUnits
    double easting = 0.0;          // mapUnits
    // Zone of every geographic fix; chosen by the first one of the program's lifetime
    // so the whole map stays in one plane.
    int utmZone = NO_UTM_ZONE;
    int fileZone = NO_UTM_ZONE; // copy for the data file header
    double zoneLatitude = 0.0;  // degrees, of the fix that chose utmZone
    double zoneLongitude = 0.0;
};

} // namespace z31
