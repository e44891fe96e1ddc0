// Map pixels and tile slots. Map pixel (0, 0) is the survey origin, x grows
// eastward and y northward. Tiles are window-sized bitmaps in a 2000 x 2000
// grid of slots: column 1000 holds x from -(tileWidth - 1) to 0 and column 1001
// holds x from 1 to tileWidth (columns start at x = 1); row 1000 holds y from
// 0 to tileHeight - 1 and row 999 holds y from -1 to -tileHeight (rows start
// at y = 0). Inside a tile, tx counts from its left edge and ty from its top
// edge (the bitmap's own orientation, so north is up).
#pragma once

#include <optional>

namespace z31 {

inline constexpr int TILE_SLOTS = 2000;
inline constexpr int TILE_CENTRE = 1000;
// A run whose tiles leave slots 3..1996 has reached the edge of the map; the
// margin keeps a neighbour slot for every tile a view can show.
inline constexpr int TILE_LIMIT_LOW = 3;
inline constexpr int TILE_LIMIT_HIGH = 1996;

// Map pixels are kept within +-2^29 so that differences and sums of two of
// them, plus a tile size, stay inside int. A survey coordinate that far from
// the origin lies hundreds of thousands of tiles beyond any usable slot anyway.
inline constexpr int MAP_PIXEL_LIMIT = 1 << 29;

struct TileIndex {
    int column = TILE_CENTRE;
    int row = TILE_CENTRE;
    friend bool operator==(const TileIndex&, const TileIndex&) = default;
};

// A map pixel's tile and its place inside that tile.
struct TilePixel {
    int column = TILE_CENTRE;
    int row = TILE_CENTRE;
    int tx = 0;
    int ty = 0;
    TileIndex tile() const { return {column, row}; }
    friend bool operator==(const TilePixel&, const TilePixel&) = default;
};

// trunc((value - origin) * pixelsPerUnit + 0.5), cut toward zero, so a pixel
// 2.3 west of the origin is -1, not -2. Nothing when the result is not finite
// or lies beyond +-MAP_PIXEL_LIMIT.
std::optional<int> mapPixelExact(double value, double origin, double pixelsPerUnit);

// The same, saturated at +-MAP_PIXEL_LIMIT; a NaN gives 0. Used where a pixel
// must always come out (drawing); checks that decide use mapPixelExact.
int mapPixel(double value, double origin, double pixelsPerUnit);

// Tile column of map x and tile row of map y. tileWidth, tileHeight >= 1 and
// |x|, |y| <= MAP_PIXEL_LIMIT are the caller's promise (MapView keeps both).
int tileColumnOf(int x, int tileWidth);
int tileRowOf(int y, int tileHeight);

TilePixel pixelToTile(int x, int y, int tileWidth, int tileHeight);

// (tx, ty) of map pixel (x, y) relative to the tile the caller names; outside
// 0..tileWidth - 1 / 0..tileHeight - 1 when the pixel lies in another tile.
TilePixel pixelInTile(int x, int y, int column, int row, int tileWidth, int tileHeight);

// Map-pixel edges of a tile: x from tileLeft to tileLeft + tileWidth - 1, y
// from tileBottom to tileBottom + tileHeight - 1.
int tileLeft(int column, int tileWidth);
int tileBottom(int row, int tileHeight);

// Three-way compare of two tile indices (columns or rows): -1, 0 or 1.
constexpr int compareTileIndex(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A slot of the 2000 x 2000 store; anything else must never index it.
constexpr bool tileSlotValid(int column, int row)
{
    return column >= 0 && column < TILE_SLOTS && row >= 0 && row < TILE_SLOTS;
}

constexpr bool withinTileLimits(int index) { return index >= TILE_LIMIT_LOW && index <= TILE_LIMIT_HIGH; }

} // namespace z31
