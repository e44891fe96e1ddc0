#include "map/HoleOutlines.h"

#include "map/PictureGrid.h"

#include <algorithm>
#include <climits>

namespace z31 {

namespace {

// A hole far off the map may sit at the ends of the pixel range.
int clamped(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

} // namespace

std::vector<LayoutRect> holeWindowRects(const std::vector<CoverageHole>& holes, const MapView& map, MapViewKind kind)
{
    // The review view is composed from its anchor alone; its map pixel at
    // window (0, 0) is the anchor's corner.
    const MapPoint corner = viewCorner(map.reviewAnchor(), map.tileWidth(), map.tileHeight());
    const auto window = [&](MapPoint p) {
        return kind == MapViewKind::Live ? map.liveWindowPosition(p.x, p.y)
                                         : MapPoint{clamped(static_cast<long long>(p.x) - corner.x),
                                                    clamped(static_cast<long long>(corner.y) - p.y)};
    };
    std::vector<LayoutRect> rects;
    const int w = map.windowWidth();
    const int h = map.windowHeight();
    for (const CoverageHole& hole : holes) {
        const MapPoint wa = window(map.toMapPixel(hole.boxMin.easting, hole.boxMin.northing));
        const MapPoint wb = window(map.toMapPixel(hole.boxMax.easting, hole.boxMax.northing));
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
