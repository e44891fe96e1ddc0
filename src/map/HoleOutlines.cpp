#include "map/HoleOutlines.h"

#include <algorithm>

namespace z31 {

std::vector<LayoutRect> holeWindowRects(const std::vector<CoverageHole>& holes, const MapView& map)
{
    std::vector<LayoutRect> rects;
    const int w = map.windowWidth();
    const int h = map.windowHeight();
    for (const CoverageHole& hole : holes) {
        const MapPoint a = map.toMapPixel(hole.boxMin.easting, hole.boxMin.northing);
        const MapPoint b = map.toMapPixel(hole.boxMax.easting, hole.boxMax.northing);
        const MapPoint wa = map.liveWindowPosition(a.x, a.y);
        const MapPoint wb = map.liveWindowPosition(b.x, b.y);
        const int left = std::min(wa.x, wb.x);
        const int top = std::min(wa.y, wb.y);
        // At least a few pixels, so a narrow hole at a small scale still shows.
        const int width = std::max(std::max(wa.x, wb.x) - left + 1, 3);
        const int height = std::max(std::max(wa.y, wb.y) - top + 1, 3);
        if (left >= w || top >= h || left + width <= 0 || top + height <= 0)
            continue;
        rects.push_back({left, top, width, height});
    }
    return rects;
}

} // namespace z31
