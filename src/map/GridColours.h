// A grid's values on the map's colour scale, and their pixels on a tile: the
// one road from a grid (the live one under the swaths, or a finished one of
// the whole survey) to the colour classes and legend the swaths use.
#pragma once

#include "config/SurveyConfig.h"
#include "grid/GridTypes.h"
#include "map/MapArea.h"
#include "map/TileMath.h"

#include <cstdint>
#include <vector>

namespace z31 {

// A pixel of a class raster: 0 where no grid value lies, else 1 + the class.
inline constexpr std::uint8_t NO_GRID_CLASS = 0;
constexpr std::uint8_t gridPixelOf(int colourClass) { return static_cast<std::uint8_t>(colourClass + 1); }

// One entry per node: the node's colour class on the scale (scaleMin, width)
// as a reading of that value would get it, -1 where the grid has no data.
std::vector<int> gridColourClasses(const Grid& grid, double scaleMin, double width);
// The same on the scale of the view the settings choose (conductivity or
// inphase); all -1 for the positions view, which has no scale.
std::vector<int> gridColourClasses(const Grid& grid, const SurveyConfig& config);

// Paints the grid's nodes into a tile's class raster (area.tileWidth x
// area.tileHeight bytes, row 0 the tile's top): each pixel whose centre lies
// in a node's cell takes gridPixelOf(class) of that node (NO_GRID_CLASS for a
// node without data); pixels outside the grid's cells are left as they are.
// Returns the pixels written.
std::size_t paintGridClasses(const GridNodes& nodes, const std::vector<int>& classes, const MapArea& area,
                             TileIndex tile, std::uint8_t* pixels);

} // namespace z31
