#include "map/TileMath.h"

#include <cmath>

namespace z31 {

std::optional<int> mapPixelExact(double value, double origin, double pixelsPerUnit)
{
    const double p = std::trunc((value - origin) * pixelsPerUnit + 0.5);
    if (!std::isfinite(p) || std::fabs(p) > MAP_PIXEL_LIMIT)
        return std::nullopt;
    return static_cast<int>(p);
}

int mapPixel(double value, double origin, double pixelsPerUnit)
{
    const double p = std::trunc((value - origin) * pixelsPerUnit + 0.5);
    if (std::isnan(p))
        return 0;
    if (p > MAP_PIXEL_LIMIT)
        return MAP_PIXEL_LIMIT;
    if (p < -MAP_PIXEL_LIMIT)
        return -MAP_PIXEL_LIMIT;
    return static_cast<int>(p);
}

// Integer division cuts toward zero in C++, which is what the slot rules want.
int tileColumnOf(int x, int tileWidth)
{
    return x > 0 ? TILE_CENTRE + 1 + (x - 1) / tileWidth : TILE_CENTRE + x / tileWidth;
}

int tileRowOf(int y, int tileHeight)
{
    return y >= 0 ? TILE_CENTRE + y / tileHeight : TILE_CENTRE - 1 + (y + 1) / tileHeight;
}

// The two branches of each rule (x > 0 and x <= 0, y >= 0 and y < 0) come to
// the same expression once the column or row is fixed, which is why one
// formula serves any tile the caller names.
TilePixel pixelInTile(int x, int y, int column, int row, int tileWidth, int tileHeight)
{
    TilePixel p;
    p.column = column;
    p.row = row;
    p.tx = x - tileLeft(column, tileWidth);
    p.ty = tileBottom(row, tileHeight) + tileHeight - 1 - y;
    return p;
}

TilePixel pixelToTile(int x, int y, int tileWidth, int tileHeight)
{
    return pixelInTile(x, y, tileColumnOf(x, tileWidth), tileRowOf(y, tileHeight), tileWidth, tileHeight);
}

int tileLeft(int column, int tileWidth) { return (column - TILE_CENTRE) * tileWidth - (tileWidth - 1); }

int tileBottom(int row, int tileHeight) { return (row - TILE_CENTRE) * tileHeight; }

} // namespace z31
