// Every reading of a survey data file with the place it was taken: what an
// export to gridding or GIS software needs, by the logger's own rules.
//
// - GPS runs (survey mode Auto with GPS input): each reading is placed on the
//   line's antenna track by its arrival tick (map/ReadingPositions), with the
//   antenna offsets of the header in force. The track is every verified
//   position sentence of the line ("@" groups of the header's data kind)
//   that decodes to a valid fix, decoded as the logger decodes it; rejected
//   sentences ("?" groups) never count. Geographic fixes are projected into
//   the file's one UTM zone; a total station's grid coordinates are taken as
//   they come. Positions are in metres either way.
// - Wheel and Manual runs, and files without GPS: the line and station
//   coordinates of the line headers. A line's name is its position across
//   the lines and the station its position along them: lines running north
//   or south give (x = line, y = station), east or west (x = station,
//   y = line), in the survey's own station units. A line whose name is not a
//   number has no such place.
// - Battery frames (status bit 0) are never readings: they come out as
//   battery rows with their two levels.
// - Stations follow the logging rule: the first reading after a line header
//   or a New Station takes the station as written, each further one adds the
//   line's increment.
//
// A damaged record is skipped and counted; a cut file ends at its last whole
// record. Runs on any one thread; keeps no state between calls.
#pragma once

#include "map/ReadingPositions.h"
#include "platform/Ticks.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace z31 {

enum class RowPlace {
    Gps,  // easting/northing from the GPS track (metres)
    Grid, // from the line and the station
    None, // no place: `outcome` or `noGrid` says why
};

struct ExportRow {
    long record = 0;          // index of the reading record in the file
    Tick tick = 0;            // arrival of the frame
    bool tickMissing = false; // the record's tick field is damaged: no time, no GPS place
    std::string line;
    std::optional<double> station;

    RowPlace place = RowPlace::None;
    PlaceOutcome outcome = PlaceOutcome::NoFixes; // GPS runs
    bool gridLineNotNumber = false;               // grid runs: the line name is no number
    double easting = 0.0;                         // metres (Gps) or station units (Grid)
    double northing = 0.0;
    bool geographic = false; // from latitude/longitude fixes: zone and latitude/longitude below hold
    int zone = 0;
    bool south = false;
    double latitude = 0.0; // degrees, WGS 84
    double longitude = 0.0;

    bool battery = false;             // the two values are battery levels (volts)
    bool conductivityRecorded = true; // false when the survey recorded the inphase only
    double conductivity = 0.0;        // mS/m; first battery level in a battery row
    double inphase = 0.0;             // ppt; second battery level in a battery row
    char dipole = 'V';
    int range = 0;
    bool marker = false; // the instrument's trigger was pressed (status 64 and up)
};

// One position sentence of the header's data kind, as the logger decoded it,
// valid or not (a rejected "?" group is never decoded). The GGA/GSA kind's
// dilution comes from the GSA sentences recorded before it, as live.
struct ExportSentence {
    Tick tick = 0;         // arrival, from the group's trailer
    bool valid = false;    // the fix would go to the track
    int quality = 0;       // fix quality code
    int satellites = 0;    // in use
    double dilution = 0.0; // as the data kind gives it; NO_DILUTION before any
    int kind = 0;          // the header's data kind (nmeaData), as the mask takes it
    bool handedOn = false; // the trailer's "p": the run's map and checks took this fix
};

struct ExportOptions {
    Tick maxFixGapMs = DEFAULT_MAX_FIX_GAP_MS;
    // Optional, for a reader that wants more of the file in the same pass:
    // every whole record before the export walks it, and every position
    // sentence as decoded.
    std::function<void(long index, std::string_view record)> recordSink;
    std::function<void(const ExportSentence&)> sentenceSink;
};

struct ExportSummary {
    bool opened = false;
    bool foreign = false; // no survey data file: nothing was exported
    std::string error;    // why the file could not be read at all

    long readings = 0; // rows, battery rows included
    long batteryRows = 0;
    long positioned = 0; // rows with a place (GPS or grid)
    long gridPlaced = 0;
    long beforeFirstFix = 0;
    long afterLastFix = 0;
    long inGpsGap = 0;
    long noDirection = 0;
    long noFixes = 0;
    long gridLineNotNumber = 0;

    long fixes = 0;        // valid fixes on the tracks
    Tick longestGapMs = 0; // between consecutive fixes of one line
    std::string longestGapLine;
    Tick longestGapStart = 0; // tick of the fix the gap began at

    bool geographic = false; // some fix was latitude/longitude
    bool gridFixes = false;  // some fix was a local grid coordinate
    int zone = 0;            // of the geographic fixes
    bool south = false;      // of the first geographic fix

    long records = 0;        // whole records walked
    long damagedRecords = 0; // skipped: no line feed in the last column
    long firstDamagedRecord = -1;
    std::size_t trailingBytes = 0; // a partial record ended the file
    bool readError = false;        // reading stopped on an error before the end
};

using ExportSink = std::function<void(const ExportRow&)>;

// Walks `path` and hands every reading to `sink`, line by line in file
// order. A file that does not begin with a survey file header is foreign.
ExportSummary exportSurvey(const std::filesystem::path& path, const ExportOptions& options, const ExportSink& sink);

} // namespace z31
