#include "map/MapPreview.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"
#include "map/DisplayOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace z31 {

namespace {

// The basic grid's first lines and its spacing, in box pixels.
constexpr int GRID_FIRST_ROW = 30;
constexpr int GRID_FIRST_COLUMN = 40;
constexpr int GRID_STEP = 50;
// Guard for slopes so close to vertical that the loop would run away.
constexpr int MAX_PREVIEW_LINES = 2000;

void basicGrid(std::vector<PreviewLine>& out, int width, int height, bool rows)
{
    if (rows)
        for (int y = GRID_FIRST_ROW; y < height; y += GRID_STEP)
            out.push_back({0, y, width, y});
    for (int x = GRID_FIRST_COLUMN; x < width; x += GRID_STEP)
        out.push_back({x, 0, x, height});
}

// Lines y = b + slope * x with b = GRID_FIRST_ROW + k * spacing, each cut to the
// part inside the box.
void parallelLines(std::vector<PreviewLine>& out, int width, int height, double slope, double spacing)
{
    const double rise = slope * width;
    const double bLow = -std::max(0.0, rise);
    const double bHigh = height - std::min(0.0, rise);
    const double kLow = std::ceil((bLow - GRID_FIRST_ROW) / spacing);
    const double kHigh = std::floor((bHigh - GRID_FIRST_ROW) / spacing);
    if (!(kHigh - kLow < MAX_PREVIEW_LINES))
        return;
    for (double k = kLow; k <= kHigh; k += 1.0) {
        const double b = GRID_FIRST_ROW + k * spacing;
        double xLow = 0.0, xHigh = width;
        if (slope != 0.0) {
            const double xTop = -b / slope;
            const double xBottom = (height - b) / slope;
            xLow = std::max(xLow, std::min(xTop, xBottom));
            xHigh = std::min(xHigh, std::max(xTop, xBottom));
        } else if (b < 0.0 || b > height) {
            continue;
        }
        if (xLow > xHigh)
            continue;
        out.push_back({static_cast<int>(std::lround(xLow)), static_cast<int>(std::lround(b + slope * xLow)),
                       static_cast<int>(std::lround(xHigh)), static_cast<int>(std::lround(b + slope * xHigh))});
    }
}

void track(std::vector<PreviewMark>& out, int x0, int y0, bool halfStep, int maxMarks, int width, int height)
{
    const double stepX = halfStep ? 1.5 : 3.0;
    const int stepY = halfStep ? 7 : 14;
    for (int n = 0; n < maxMarks; ++n) {
        const int x = x0 + static_cast<int>(n * stepX);
        const int y = y0 + n * stepY;
        if (x >= width || y >= height)
            break;
        out.push_back({x, y});
    }
}

} // namespace

double previewLineSpacing(double linesAngle)
{
    const double a = std::fabs(linesAngle);
    if (!(a > 0.0))
        return 0.0;
    if (a <= 5.0)
        return std::trunc(1000.0 / a);
    if (a <= 15.0)
        return std::trunc(1200.0 / a);
    return 40.0;
}

MapPreview mapPreview(int width, int height, int mapGridType, double linesAngle, int cursorSize, int positionSize)
{
    MapPreview p;
    width = std::max(width, 1);
    height = std::max(height, 1);

    if (mapGridType != GRID_TYPE_PARALLEL_LINES) {
        basicGrid(p.gridLines, width, height, true);
    } else {
        // The angle as OK will store it, so the preview shows what the map will draw.
        const double angle = foldLinesAngle(linesAngle);
        const double spacing = previewLineSpacing(angle);
        if (spacing <= 0.0) {
            basicGrid(p.gridLines, width, height, false);
        } else {
            // Screen y grows downwards: 90 + angle turns the survey bearing into a
            // slope, so 45 rises to the north-east and 90 lies east-west.
            const double slope = std::tan((90.0 + angle) * std::numbers::pi / 180.0);
            parallelLines(p.gridLines, width, height, std::fabs(slope) < 1e-9 ? 0.0 : slope, spacing);
        }
    }

    p.cursor = cursorLines(PREVIEW_CURSOR_X, PREVIEW_CURSOR_Y, cursorSize);

    p.positionSize = clampCursorSize(positionSize);
    const bool halfStep = p.positionSize < 3;
    const int unlimited = height + 1; // the box ends every track before this
    track(p.marks, -1, 112, halfStep, unlimited, width, height);
    for (int j = 0; j < 4; ++j)
        track(p.marks, 10 + 40 * j, 5, halfStep, j == 3 ? (halfStep ? 10 : 5) : unlimited, width, height);
    return p;
}

} // namespace z31
