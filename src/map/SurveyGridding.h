// The readings of a survey data file as points for the gridder
// (grid/Gridding), placed by the export walk (map/SurveyExport): the
// antenna offsets are taken off, battery rows and readings without a place
// are left out, and each point carries its line for the line spacing.
//
// A survey line of a GPS run is often one long walk, back and forth over the
// block without a New Line: it is cut into passes, one each time the walk
// turns back along the survey's direction, and each pass counts as a line.
// Wheel and Manual runs keep their survey lines.
//
// Also what a grid writer needs for its coordinate system: UTM of the file's
// zone (EPSG 326zz north, 327zz south) for latitude/longitude fixes, none for
// a total station's local grid (metres) or for runs placed by line and
// station (the survey's station units). Runs on any one thread; keeps no
// state between calls.
#pragma once

#include "grid/GridTypes.h"
#include "map/SurveyExport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace z31 {

enum class GridChannel { Conductivity, Inphase };

enum class GridCrs {
    Utm,       // metres of UTM `zone`; `epsg` holds
    LocalGrid, // a total station's own grid, metres, no EPSG code
    Stations,  // line and station, in `units`, no EPSG code
};

struct SurveyGridOptions {
    GridChannel channel = GridChannel::Conductivity;
    Tick maxFixGapMs = DEFAULT_MAX_FIX_GAP_MS;
};

struct SurveyGridPoints {
    bool read = false; // false: `error` says why (unreadable or foreign file, no channel, mixed coordinates)
    std::string error;
    ExportSummary summary;
    std::vector<GridPoint> points;
    long withoutChannel = 0; // placed readings of a part that did not record the channel
    int lines = 0;           // lines (passes) the points lie on

    GridCrs crs = GridCrs::Utm;
    int zone = 0;
    bool south = false;
    int epsg = 0;            // 0: no EPSG code
    std::string units = "m"; // of the coordinates: "m", "ft" or "USft"
};

SurveyGridPoints surveyGridPoints(const std::filesystem::path& path, const SurveyGridOptions& options);

// The pass of each point of one walk, given in walk order: 0 for the first,
// one more each time the walk turns back along its main direction. Steps
// shorter than `minStep` (standing, the position's jitter) decide nothing.
std::vector<int> walkPasses(const std::vector<GridPoint>& walk, double minStep = 0.5);

} // namespace z31
