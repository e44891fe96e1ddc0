#include "map/PictureGrid.h"

#include "map/TileMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31 {

namespace {

// Decades of the series tried above 0.5 before giving up: 10^12 map units
// lie far beyond any map size an int can hold.
constexpr int SERIES_DECADES = 13;

// The coordinate of the first grid line at or past `origin` (a whole multiple
// of the interval) and its distance from the origin in map pixels.
double phaseOf(double origin, double interval, double pixelsPerUnit, double& coordinate)
{
    coordinate = std::ceil(origin / interval) * interval;
    return (coordinate - origin) * pixelsPerUnit;
}

} // namespace

double readableGridInterval(int mapSize, int tileWidth)
{
    // Lines v map units apart lie v * tileWidth / mapSize pixels apart; the
    // products are compared, so the series' values meet the bound exactly.
    const double units = std::max(mapSize, 1);
    const double pixels = std::max(tileWidth, 1);
    const double needed = PICTURE_GRID_MIN_PIXELS * units;
    if (GRID_INTERVAL_MIN * pixels >= needed)
        return GRID_INTERVAL_MIN;
    double decade = 1.0;
    for (int d = 0; d < SERIES_DECADES; ++d, decade *= 10.0)
        for (const double step : {1.0, 2.0, 5.0})
            if (step * decade * pixels >= needed)
                return step * decade;
    return decade;
}

PictureGrid pictureGrid(int mapGridType, double interval, double linesAngle, int mapSize, int tileWidth,
                        double originEasting, double originNorthing)
{
    PictureGrid g;
    g.interval = std::isfinite(interval) && interval >= GRID_INTERVAL_MIN ? interval : GRID_INTERVAL_MIN;
    g.lines = computeGridParameters(mapGridType, g.interval, linesAngle, mapSize, tileWidth);
    g.labelled = (g.lines.gridMode == GRID_BASIC || g.lines.gridMode == GRID_LINES_NORTH) &&
                 std::isfinite(originEasting) && std::isfinite(originNorthing);
    if (!g.labelled)
        return g;
    const double pixelsPerUnit = scaleFor(tileWidth, mapSize);
    g.lines.gridPhaseX = phaseOf(originEasting, g.interval, pixelsPerUnit, g.phaseEasting);
    g.lines.gridPhaseY = phaseOf(originNorthing, g.interval, pixelsPerUnit, g.phaseNorthing);
    return g;
}

MapPoint viewCorner(const MapAnchor& anchor, int tileWidth, int tileHeight)
{
    return {tileLeft(anchor.anchorColumn, tileWidth) + anchor.anchorOffsetX,
            tileBottom(anchor.anchorRow, tileHeight) + tileHeight - 1 - anchor.anchorOffsetY};
}

std::string gridCoordinateText(double value, double interval)
{
    int decimals = 0;
    for (double scaled = std::fabs(interval); decimals < 3; ++decimals, scaled *= 10.0)
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(scaled, 1.0))
            break;
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    // -0.2 at one decimal is "-0.2", but -0.0001 is "-0.0": a zero has no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::vector<GridLabel> pictureGridLabels(const PictureGrid& grid, MapPoint corner, int windowWidth, int windowHeight,
                                         const LabelWidth& width, int textHeight)
{
    std::vector<GridLabel> labels;
    const double s = grid.lines.gridSpacing;
    if (!grid.labelled || !(s > 0.0) || !std::isfinite(s) || windowWidth < 1 || windowHeight < 1 || !width)
        return labels;
    const int boxHeight = std::max(textHeight, 1) + 2 * GRID_LABEL_PADDING;

    // Left out when it leaves the window or crowds a label placed before.
    const auto place = [&](bool easting, const std::string& text, int boxWidth, int left, int top) {
        const WindowBox box{left, top, left + boxWidth, top + boxHeight};
        if (box.left < 0 || box.top < 0 || box.right > windowWidth || box.bottom > windowHeight)
            return;
        for (const GridLabel& l : labels)
            if (box.left < l.box.right + GRID_LABEL_GAP && l.box.left < box.right + GRID_LABEL_GAP &&
                box.top < l.box.bottom + GRID_LABEL_GAP && l.box.top < box.bottom + GRID_LABEL_GAP)
                return;
        labels.push_back({easting, box, box.left + GRID_LABEL_PADDING, box.top + GRID_LABEL_PADDING, text});
    };

    // Each line's window pixel as the tile grid rounds it: column
    // floor(x + 0.5) of map x, row ceil(y - 0.5) of map y.
    if (grid.lines.gridMode == GRID_BASIC) {
        const double py = grid.lines.gridPhaseY;
        double k = std::floor((corner.y + 0.5 - py) / s) + 1.0;
        for (int n = 0; n < GRID_LINES_PER_FAMILY_MAX; ++n, k -= 1.0) {
            const double row = std::floor(corner.y - (k * s + py) + 0.5);
            if (row < 0.0)
                continue;
            if (row >= windowHeight)
                break;
            const std::string text = gridCoordinateText(grid.phaseNorthing + k * grid.interval, grid.interval);
            place(false, text, width(text) + 2 * GRID_LABEL_PADDING, GRID_LABEL_PADDING,
                  static_cast<int>(row) - boxHeight / 2);
        }
    }
    const double px = grid.lines.gridPhaseX;
    double k = std::floor((corner.x - 0.5 - px) / s) - 1.0;
    for (int n = 0; n < GRID_LINES_PER_FAMILY_MAX; ++n, k += 1.0) {
        const double column = std::floor(k * s + px + 0.5) - corner.x;
        if (column < 0.0)
            continue;
        if (column >= windowWidth)
            break;
        const std::string text = gridCoordinateText(grid.phaseEasting + k * grid.interval, grid.interval);
        const int boxWidth = width(text) + 2 * GRID_LABEL_PADDING;
        place(true, text, boxWidth, static_cast<int>(column) - boxWidth / 2,
              windowHeight - GRID_LABEL_PADDING - boxHeight);
    }
    return labels;
}

} // namespace z31
