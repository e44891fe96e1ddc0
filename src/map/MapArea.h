// Whether a box of survey coordinates fits the tile slots the map may use.
// The map places map pixel (0, 0) at the survey origin, in tile column 1000 /
// row 1000, and keeps every tile of a run within slots 3..1996 so the view can
// always show a neighbour; a track that would need a tile beyond those needs a
// larger map size.
#pragma once

#include "datafile/MapExtent.h"
#include "map/TileMath.h"

namespace z31 {

struct MapArea {
    static constexpr int FIRST_TILE = TILE_LIMIT_LOW;
    static constexpr int LAST_TILE = TILE_LIMIT_HIGH;

    double originEasting = 0.0; // map units: map pixel (0, 0)
    double originNorthing = 0.0;
    double pixelsPerUnit = 1.0; // tileWidth / mapSize
    int tileWidth = 1;          // pixels: the map window's client size minus 2
    int tileHeight = 1;

    // The scale of a map `mapSize` units wide (at least 1) on tiles of the given size.
    static MapArea forMapSize(double originEasting, double originNorthing, int mapSize, int tileWidth, int tileHeight);
};

// Both corners of the box lie in tile slots FIRST_TILE..LAST_TILE. False for a
// non-finite coordinate, a tile size below 1 or a pixel beyond MAP_PIXEL_LIMIT.
bool extentFitsMap(const MapArea& area, const MapExtent& extent);

} // namespace z31
