// A lattice of grid nodes and the values on it, with no knowledge of where
// the points came from. Nodes are registered on the lattice points (node (0,0)
// sits on the west-south corner of the region), as the standard gridding
// tools do by default; a raster writer shifts by half a cell for pixel-is-area
// files. Values are stored row by row from the south, NaN where there is no
// data. Plain values: safe to copy between threads.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace z31 {

// One positioned reading: map metres and the channel's value.
struct GridPoint {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
    int line = 0; // which survey line it was read on (for the line spacing)
};

struct GridNodes {
    double x0 = 0.0; // easting of node column 0 (the region's west)
    double y0 = 0.0; // northing of node row 0 (the region's south)
    double cell = 1.0;
    int columns = 0;
    int rows = 0;

    double x(int column) const { return x0 + column * cell; }
    double y(int row) const { return y0 + row * cell; }
    double east() const { return x(columns - 1); }
    double north() const { return y(rows - 1); }
    std::size_t count() const { return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows); }
    std::size_t index(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }
};

inline constexpr float NO_GRID_DATA = std::numeric_limits<float>::quiet_NaN();

struct Grid {
    GridNodes nodes;
    std::vector<float> values; // nodes.count() values, row 0 = south; NaN = no data

    float at(int column, int row) const { return values[nodes.index(column, row)]; }
    static bool hasData(float v) { return !std::isnan(v); }
};

} // namespace z31
