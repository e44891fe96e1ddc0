#include "map/MapArea.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace z31 {

namespace {

// trunc(offset * scale + 0.5): toward zero, so -1.8 becomes -1, as the map's
// own pixel transform does. Nothing when the pixel leaves the int range.
std::optional<std::int64_t> mapPixel(double value, double origin, double pixelsPerUnit)
{
    const double p = std::trunc((value - origin) * pixelsPerUnit + 0.5);
    if (!std::isfinite(p) || std::fabs(p) > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(p);
}

// Column 1000 holds x from -(w - 1) to 0, column 1001 from 1 to w.
std::int64_t tileColumn(std::int64_t x, std::int64_t w)
{
    return x > 0 ? 1001 + (x - 1) / w : 1000 + x / w;
}

// Row 1000 holds y from 0 to h - 1, row 999 from -1 to -h.
std::int64_t tileRow(std::int64_t y, std::int64_t h)
{
    return y >= 0 ? 1000 + y / h : 999 + (y + 1) / h;
}

} // namespace

MapArea MapArea::forMapSize(double originEasting, double originNorthing, int mapSize, int tileWidth,
                            int tileHeight)
{
    MapArea area;
    area.originEasting = originEasting;
    area.originNorthing = originNorthing;
    area.tileWidth = tileWidth;
    area.tileHeight = tileHeight;
    area.pixelsPerUnit = static_cast<double>(tileWidth) / (mapSize < 1 ? 1 : mapSize);
    return area;
}

bool extentFitsMap(const MapArea& area, const MapExtent& extent)
{
    if (area.tileWidth < 1 || area.tileHeight < 1)
        return false;
    const auto x1 = mapPixel(extent.minEasting, area.originEasting, area.pixelsPerUnit);
    const auto y1 = mapPixel(extent.minNorthing, area.originNorthing, area.pixelsPerUnit);
    const auto x2 = mapPixel(extent.maxEasting, area.originEasting, area.pixelsPerUnit);
    const auto y2 = mapPixel(extent.maxNorthing, area.originNorthing, area.pixelsPerUnit);
    if (!x1 || !y1 || !x2 || !y2)
        return false;
    const auto inside = [](std::int64_t slot) {
        return slot >= MapArea::FIRST_TILE && slot <= MapArea::LAST_TILE;
    };
    return inside(tileColumn(*x1, area.tileWidth)) && inside(tileRow(*y1, area.tileHeight)) &&
           inside(tileColumn(*x2, area.tileWidth)) && inside(tileRow(*y2, area.tileHeight));
}

} // namespace z31
