/*
 * Sets up the map's scale and tests whether a box of survey coordinates can be drawn within the
 * usable tile slots, by turning two opposite corners into map pixels and those into tile columns
 * and rows.
 */
#include "map/MapArea.h"

#include "map/TileMath.h"

namespace z31 {

MapArea MapArea::forMapSize(double originEasting, double originNorthing, int mapSize, int tileWidth, int tileHeight)
{
    MapArea area;
    area.originEasting = originEasting;
    area.originNorthing = originNorthing;
    area.tileWidth = tileWidth;
    area.tileHeight = tileHeight;
    // The cast keeps the fraction: 750 pixels over 100 units give 7.5, not 7.
    area.pixelsPerUnit = static_cast<double>(tileWidth) / (mapSize < 1 ? 1 : mapSize);
    return area;
}

bool extentFitsMap(const MapArea& area, const MapExtent& extent)
{
    if (area.tileWidth < 1 || area.tileHeight < 1)
        return false;
    // The map's own pixel transform; a pixel it cannot represent is far beyond
    // every usable slot.
    const auto x1 = mapPixelExact(extent.minEasting, area.originEasting, area.pixelsPerUnit);
    const auto y1 = mapPixelExact(extent.minNorthing, area.originNorthing, area.pixelsPerUnit);
    const auto x2 = mapPixelExact(extent.maxEasting, area.originEasting, area.pixelsPerUnit);
    const auto y2 = mapPixelExact(extent.maxNorthing, area.originNorthing, area.pixelsPerUnit);
    // Must come before the dereferences below, as an empty optional has no value to read.
    if (!x1 || !y1 || !x2 || !y2)
        return false;
    return withinTileLimits(tileColumnOf(*x1, area.tileWidth)) && withinTileLimits(tileRowOf(*y1, area.tileHeight)) &&
           withinTileLimits(tileColumnOf(*x2, area.tileWidth)) && withinTileLimits(tileRowOf(*y2, area.tileHeight));
}

} // namespace z31
