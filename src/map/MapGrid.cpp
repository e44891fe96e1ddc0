#include "map/MapGrid.h"

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "map/TileMath.h"

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

// The angle conversions use this value of pi, so line positions agree to the
// last pixel with maps drawn before.
constexpr double GRID_PI = 3.14159265359;

// The smallest grid interval the dialogs allow, in map units.
constexpr double GRID_INTERVAL_FLOOR = 0.5;

// Tile-relative coordinates beyond this are pulled in along their line: the
// visible part does not change, and the drawing code never sees coordinates
// that its fixed-point rasteriser could overflow.
constexpr double FAR_COORDINATE = 1 << 20;

// Nearest pixel as the grid places it: v + 0.5 cut toward zero.
int nearestPixel(double v)
{
    const double r = std::trunc(v + 0.5);
    return static_cast<int>(std::clamp(r, -2.0 * FAR_COORDINATE, 2.0 * FAR_COORDINATE));
}

// Integers k with k * s + offset inside the interval from lo to hi (each end
// open or closed), as a first k and a count capped at the per-family guard.
// The estimate from ceil/floor is corrected against k * s + offset itself, as
// the drawing loop computes it.
struct KRange {
    double first = 0.0;
    int count = 0;
};

KRange multiplesWithin(double lo, bool loClosed, double hi, bool hiClosed, double s, double offset = 0.0)
{
    KRange r;
    if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(offset) || !(lo <= hi))
        return r;
    const auto aboveLo = [&](double k) { return loClosed ? k * s + offset >= lo : k * s + offset > lo; };
    const auto belowHi = [&](double k) { return hiClosed ? k * s + offset <= hi : k * s + offset < hi; };
    double k1 = std::ceil((lo - offset) / s) - 1.0;
    double k2 = std::floor((hi - offset) / s) + 1.0;
    if (!std::isfinite(k1) || !std::isfinite(k2))
        return r;
    for (int i = 0; i < 4 && !aboveLo(k1); ++i)
        k1 += 1.0;
    for (int i = 0; i < 4 && !belowHi(k2); ++i)
        k2 -= 1.0;
    if (k2 < k1 || !aboveLo(k1) || !belowHi(k2))
        return r;
    r.first = k1;
    r.count = static_cast<int>(std::min(k2 - k1 + 1.0, static_cast<double>(GRID_LINES_PER_FAMILY_MAX)));
    return r;
}

// A segment from tile x x1 to x2 (whole pixels) at heights y1, y2 that may lie
// far outside the tile: an end beyond FAR_COORDINATE is pulled in along the
// line to that height, and only then is its x taken to the nearest pixel.
GridSegment slantedSegment(int x1, double y1, int x2, double y2)
{
    GridSegment out{x1, 0, x2, 0};
    const auto pull = [](int& x, double& y, double xFar, double yFar, double xOther, double yOther) {
        if (std::fabs(yFar) <= FAR_COORDINATE)
            return;
        const double edge = yFar > 0 ? FAR_COORDINATE : -FAR_COORDINATE;
        const double t = (edge - yOther) / (yFar - yOther);
        x = nearestPixel(xOther + t * (xFar - xOther));
        y = edge;
    };
    double ya = y1, yb = y2;
    pull(out.x1, ya, x1, y1, x2, y2);
    pull(out.x2, yb, x2, y2, x1, y1);
    out.y1 = nearestPixel(ya);
    out.y2 = nearestPixel(yb);
    return out;
}

} // namespace

GridParameters computeGridParameters(int mapGridType, double gridInterval, double linesAngle, int mapSize,
                                     int tileWidth)
{
    const double interval =
        std::isfinite(gridInterval) && gridInterval >= GRID_INTERVAL_FLOOR ? gridInterval : GRID_INTERVAL_FLOOR;
    const double angle = std::isfinite(linesAngle) ? linesAngle : 0.0;
    const double pixelsPerUnit = static_cast<double>(tileWidth) / std::max(mapSize, 1);

    GridParameters g;
    if (mapGridType == GRID_TYPE_BASIC)
        g.gridMode = GRID_BASIC;
    else if (angle > 0.0)
        g.gridMode = GRID_LINES_RISING;
    else if (angle < 0.0)
        g.gridMode = GRID_LINES_FALLING;
    else
        g.gridMode = GRID_LINES_NORTH;

    double s = 0.0;
    if (g.gridMode == GRID_BASIC || g.gridMode == GRID_LINES_NORTH) {
        s = interval * pixelsPerUnit;
    } else {
        // s is the vertical distance between neighbouring lines, so that their
        // perpendicular distance is the grid interval.
        g.gridSlope = std::tan((90.0 - angle) * GRID_PI / 180.0);
        s = (interval / std::sin(angle * GRID_PI / 180.0)) * pixelsPerUnit;
    }
    g.gridSpacing = std::fabs(s);
    return g;
}

GridParameters computeGridParameters(const SurveyConfig& config, int tileWidth)
{
    return computeGridParameters(config.mapGridType, config.gridInterval, config.linesAngle, config.mapSize, tileWidth);
}

std::vector<GridSegment> tileGridLines(const GridParameters& grid, int column, int row, int tileWidth, int tileHeight)
{
    std::vector<GridSegment> lines;
    if (tileWidth < 1 || tileHeight < 1)
        return lines;
    const double s = grid.gridSpacing;
    const double L = tileLeft(column, tileWidth);
    const double R = L + tileWidth - 1;
    const double B = tileBottom(row, tileHeight);
    const double T = B + tileHeight - 1;

    if (grid.gridMode == GRID_BASIC || grid.gridMode == GRID_LINES_NORTH) {
        // A line belongs to the tile whose pixel it rounds to. Taking only the
        // lines with L <= k s <= R would lose those that fall between one
        // tile's last pixel and the next one's first (k s = 2699.9 between
        // 2699 and 2700) whenever the spacing is not a whole number of pixels.
        const double px = grid.gridPhaseX, py = grid.gridPhaseY;
        const KRange v = multiplesWithin(L - 0.5, true, R + 0.5, false, s, px);
        for (int i = 0; i < v.count; ++i) {
            const int x = nearestPixel((v.first + i) * s + px - L);
            lines.push_back({x, -5, x, tileHeight + 5});
        }
        if (grid.gridMode == GRID_BASIC) {
            const KRange h = multiplesWithin(B - 0.5, false, T + 0.5, true, s, py);
            for (int i = 0; i < h.count; ++i) {
                const int y = nearestPixel(T - ((h.first + i) * s + py));
                lines.push_back({-5, y, tileWidth + 5, y});
            }
        }
        return lines;
    }

    if (grid.gridMode != GRID_LINES_RISING && grid.gridMode != GRID_LINES_FALLING)
        return lines;
    // Lines y = x * slope + k * s in map pixels, from tile x -5 to tileWidth + 4;
    // heights are measured above the tile's bottom row.
    const double slope = grid.gridSlope;
    const double leftTerm = (L - 5.0) * slope - B;
    const double rightTerm = (R + 5.0) * slope - B;
    if (!std::isfinite(leftTerm) || !std::isfinite(rightTerm))
        return lines;
    const double low = std::min(leftTerm, rightTerm);
    const double high = std::max(leftTerm, rightTerm);
    // The line crosses the tile while some height of the segment lies in 0..tileHeight.
    const KRange k = multiplesWithin(-high, true, tileHeight - low, true, s);
    for (int i = 0; i < k.count; ++i) {
        const double ks = (k.first + i) * s;
        const double y1 = ks + leftTerm;
        const double y2 = ks + rightTerm;
        lines.push_back(slantedSegment(-5, tileHeight - y1, tileWidth + 4, tileHeight - y2));
    }
    return lines;
}

WindowBox busyMarkerBox(int index, int tileWidth, int tileHeight)
{
    const int i = std::clamp(index, 0, BUSY_MARKER_BOXES - 1);
    WindowBox b;
    b.left = (tileWidth - 1) / 2 - 30 + 17 * i;
    b.right = b.left + 12;
    b.top = (tileHeight - 1) / 2 + 40;
    b.bottom = b.top + 13;
    return b;
}

WindowBox busyMarkerStrip(int tileWidth, int tileHeight)
{
    const WindowBox first = busyMarkerBox(0, tileWidth, tileHeight);
    const WindowBox last = busyMarkerBox(BUSY_MARKER_BOXES - 1, tileWidth, tileHeight);
    return {first.left, first.top, last.right, first.bottom};
}

WindowBox BusyMarker::step(int tileWidth, int tileHeight)
{
    const int current = ((busyStep % BUSY_MARKER_BOXES) + BUSY_MARKER_BOXES) % BUSY_MARKER_BOXES;
    const WindowBox b = busyMarkerBox(current, tileWidth, tileHeight);
    busyStep = (current + 1) % BUSY_MARKER_BOXES;
    return {b.left, b.top + 1, b.right, b.bottom};
}

MapTextAnchor mapTextAnchor(int tileWidth, int tileHeight) { return {(tileWidth - 1) / 2, (tileHeight - 1) / 2}; }

} // namespace z31
