// A grid from positioned readings: the region and cell size, block-median
// reduction, the interpolation (splines in tension or inverse distance),
// then blanking of the nodes far from any reading.
//
// Defaults, each overridable:
// - cell: a quarter of the median line spacing (the usual rule is a quarter
//   to an eighth), rounded down to 1, 2, 2.5 or 5 times a power of ten so
//   the nodes fall on round coordinates (an eighth of the spacing or more);
// - blanking distance: the median line spacing, so the ground between two
//   walked lines keeps its values and the ground beyond the survey's edge
//   and in its holes goes empty; with the readings on one line only (no
//   spacing), two cells, a strip along the line. A node is blanked when no
//   reading lies within the distance of it, measured to the readings
//   themselves, not to their block medians;
// - region: the points' extent, rounded out to whole cells. A given region
//   keeps its west and south; its east and north move out to whole cells.
//   Readings outside the region's node cells are left out.
// - inverse-distance radius: the blanking distance (without blanking, the
//   line spacing or two cells).
//
// The line spacing comes from the readings' lines (GridPoint::line): each
// line's direction and its median place across the survey's direction;
// lines more than 30 degrees off that direction (tie lines) are left out,
// and lines walked again (gaps across far smaller than the others, seen
// three times or more) count once. The spacing is the median of the
// neighbouring gaps taken in pairs, so lines walked there and back with the
// antenna beside the track, alternately nearer and farther, give the
// spacing walked.
//
// Runs on the calling thread; keeps no state.
#pragma once

#include "grid/GridTypes.h"
#include "grid/SurfaceSpline.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

enum class GridMethod { Surface, Idw };

struct GridRegion {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
};

struct GridOptions {
    GridMethod method = GridMethod::Surface;
    double cell = 0.0;                // metres; 0: a quarter of the median line spacing, rounded down
    std::optional<GridRegion> region; // none: the points' extent in whole cells
    SurfaceOptions surface;           // for GridMethod::Surface
    double idwRadius = 0.0;           // metres; 0: the blanking distance
    double idwPower = 2.0;
    double blank = 0.0;                     // metres; 0: the default above, below 0: none
    std::uint64_t memoryLimit = 4ull << 30; // bytes the grid may take while it is made
};

struct GridOutcome {
    bool made = false;
    std::string error; // why not, for the operator (no positions, too large, ...)
    Grid grid;
    double lineSpacing = 0.0;       // the median line spacing found, metres (0: fewer than two lines)
    double blank = 0.0;             // the blanking distance used (infinity: none)
    long points = 0;                // readings given
    long blocks = 0;                // after block-median reduction
    long blankNodes = 0;            // nodes without a value (blanked, or no block median in the radius)
    std::uint64_t memoryNeeded = 0; // bytes, also when refused
    SurfaceOutcome surface;         // for GridMethod::Surface
    double idwRadius = 0.0;         // for GridMethod::Idw: the radius used
};

// The median distance between neighbouring survey lines, from each line's
// points (GridPoint::line); 0 with fewer than two lines.
double medianLineSpacing(const std::vector<GridPoint>& points);

// One value per cell: the median of the points nearest each node, placed at
// the median of their positions, as the standard block-median step does.
std::vector<GridPoint> blockMedians(const GridNodes& nodes, const std::vector<GridPoint>& points);

// What making a grid of `nodes` by `method` takes at its peak, in bytes: the
// values, the blanking's and the method's working lattices and the readings.
std::uint64_t gridMemoryNeeded(const GridNodes& nodes, GridMethod method, std::size_t points);

// `progress` (may be empty) is told the share done, 0 to 1; false stops it.
GridOutcome makeGrid(const std::vector<GridPoint>& points, const GridOptions& options,
                     const std::function<bool(double)>& progress);

} // namespace z31
