// Append validation: an existing survey file may be continued only when it was
// written by this program with the instrument, units, geometry and GPS set-up
// now in force, and when the current position lies in the file's UTM zone or
// a neighbouring one. Nothing is written to the file before every check passed.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileCreation.h"
#include "gps/Utm.h"
#include "platform/ShowMessage.h"

#include <string>

namespace z31 {

constexpr int APPEND_ALLOWED = 0;
constexpr int APPEND_REFUSED = 1;

// What the GPS side knows when the operator picks the file.
struct AppendGpsState {
    bool validPositionReceived = false; // since start-up
    int currentZone = NO_UTM_ZONE;      // zone of the current position
    double latitude = 0.0;              // current position, degrees north
    double longitude = 0.0;             // degrees east
};

struct AppendCheckResult {
    int result = APPEND_REFUSED;
    std::string refusal; // the text shown under "WARNING"; empty on a pass
    int fileZone = 0;    // zone number in the file's header (0 when unreadable)
    // Set when the file lies in a neighbouring zone: that zone is now the zone
    // of every UTM conversion, and the positions below are re-projected into it
    // (map units) for the map to use in place of the old ones.
    bool zoneAdopted = false;
    double currentEasting = 0.0;
    double currentNorthing = 0.0;
    double originEasting = 0.0; // the fix that chose the zone (zoneLatitude/zoneLongitude)
    double originNorthing = 0.0;
};

// Zones share an edge: 1 and 60 meet at the antimeridian.
bool utmZonesAreNeighbours(int fileZone, int currentZone);

// The check on the open `file` (its first four records are read from the
// start; the write position is not used). On refusal the message is shown with
// the title "WARNING", the file is closed untouched and APPEND_REFUSED returned.
// On a neighbouring zone `zones` takes the file's zone (utmZone and fileZone).
AppendCheckResult checkAppend(const SurveyConfig& config, DataFile& file, const AppendGpsState& gps,
                              UtmZoneState& zones, const ShowMessage& showMessage);

// What follows a pass: the no-instrument rule, then at the end of the file an
// appended file header, a line header and a time mark, synced; the file is
// closed, the settings saved and the file opened again at its end. False (with
// a "WARNING" naming the file and the reason, and the file closed) when the
// records cannot be written or the file cannot be opened again.
bool startAppendedPart(SurveyConfig& config, SettingsFile& settings, DataFile& file, const RunStartPosition& runStart,
                       const ShowMessage& showMessage);

} // namespace z31
