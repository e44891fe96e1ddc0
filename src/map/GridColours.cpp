/*
 * Gives each grid node a colour class and paints those classes into a map tile of one byte per
 * pixel. The class vector runs parallel to the grid's values, with -1 for nothing to colour, and
 * painting looks up the nearest node for each pixel.
 */
#include "map/GridColours.h"

#include "config/SettingValues.h"
#include "map/ColourScale.h"

#include <algorithm>
#include <cmath>

namespace z31 {

std::vector<int> gridColourClasses(const Grid& grid, double scaleMin, double width)
{
    std::vector<int> classes(grid.values.size(), -1);
    for (std::size_t i = 0; i < grid.values.size(); ++i)
        if (Grid::hasData(grid.values[i]))
            classes[i] = colourClass(grid.values[i], scaleMin, width);
    return classes;
}

std::vector<int> gridColourClasses(const Grid& grid, const SurveyConfig& config)
{
    // Other views have no scale to class by; the vector keeps its full length because
    // paintGridClasses refuses a shorter one.
    if (config.colourMapView != VIEW_CONDUCTIVITY && config.colourMapView != VIEW_INPHASE)
        return std::vector<int>(grid.values.size(), -1);
    return gridColourClasses(grid, colourScaleLimits(config).minimum, classWidth(config));
}

std::size_t paintGridClasses(const GridNodes& nodes, const std::vector<int>& classes, const MapArea& area,
                             TileIndex tile, std::uint8_t* pixels)
{
    const int w = area.tileWidth, h = area.tileHeight;
    // The negated comparisons also turn away NaN. Nothing has been written to the pixels at this
    // point.
    if (nodes.columns <= 0 || nodes.rows <= 0 || classes.size() < nodes.count() || w < 1 || h < 1 ||
        !(area.pixelsPerUnit > 0.0) || !(nodes.cell > 0.0))
        return 0;
    // The node of each pixel column and row (-1: outside the grid). Map
    // pixel x shows the survey coordinate origin + x / pixelsPerUnit.
    const auto nodeOf = [&](int mapPixel, double origin, double x0, int count) {
        const double at = origin + mapPixel / area.pixelsPerUnit;
        // Rounds to the nearest node: with x0 = 0 and cell = 2, 2.9 gives node 1 and 3.0 gives
        // node 2.
        const double k = std::floor((at - x0) / nodes.cell + 0.5);
        // The range is tested on the double, so only a value that fits is cast.
        return k >= 0.0 && k < count ? static_cast<int>(k) : -1;
    };
    const int left = tileLeft(tile.column, w), bottom = tileBottom(tile.row, h);
    std::vector<int> column(static_cast<std::size_t>(w));
    int tx0 = w, tx1 = -1;
    for (int tx = 0; tx < w; ++tx) {
        column[static_cast<std::size_t>(tx)] = nodeOf(left + tx, area.originEasting, nodes.x0, nodes.columns);
        if (column[static_cast<std::size_t>(tx)] >= 0) {
            tx0 = std::min(tx0, tx);
            tx1 = tx;
        }
    }
    if (tx1 < 0)
        return 0;
    std::size_t written = 0;
    for (int ty = 0; ty < h; ++ty) {
        // Pixel rows run downwards but northings upwards: with h = 256, ty 0 reads map row bottom
        // + 255 and ty 255 reads bottom.
        const int row = nodeOf(bottom + h - 1 - ty, area.originNorthing, nodes.y0, nodes.rows);
        if (row < 0)
            continue;
        std::uint8_t* line = pixels + static_cast<std::size_t>(ty) * static_cast<std::size_t>(w);
        const int* classRow = classes.data() + nodes.index(0, row);
        for (int tx = tx0; tx <= tx1; ++tx) {
            const int c = column[static_cast<std::size_t>(tx)];
            if (c < 0)
                continue;
            const int k = classRow[c];
            // A node without a class is still written and counted, while pixels outside the grid
            // keep what they held.
            line[tx] = k < 0 ? NO_GRID_CLASS : gridPixelOf(std::clamp(k, 0, LAST_COLOUR_CLASS));
            ++written;
        }
    }
    return written;
}

} // namespace z31
