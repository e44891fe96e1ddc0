// What the "Map Preview" box of the Map Display Options dialog shows: the grid
// or guide lines, a sample cursor and sample position marks, in the box's own
// pixels, from the settings as they stand while the dialog is open. The lines
// are clipped to the box; marks may reach past its edges (the drawing clips).
#pragma once

#include "map/TrackDrawing.h"

#include <vector>

namespace z31 {

// A line in box pixels, drawn as a GDI line (the end point is not drawn).
struct PreviewLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const PreviewLine&, const PreviewLine&) = default;
};

// A sample position mark centred at (x, y), drawn as the map draws it for the
// position size: sizes 0..3 a dot of that radius (ellipse box x - r - 1 ..
// x + r + 1), 4 a short bar across the track with the 1-pixel pen, 5 with the
// 2-pixel pen.
struct PreviewMark {
    int x = 0, y = 0;
    friend bool operator==(const PreviewMark&, const PreviewMark&) = default;
};

struct MapPreview {
    std::vector<PreviewLine> gridLines; // grid pen
    std::array<WindowLine, 2> cursor{}; // cursor pen
    std::vector<PreviewMark> marks;     // position pen and brush
    int positionSize = 0;               // clamped 0..5
};

// The sample cursor's centre and the start of the sample tracks.
inline constexpr int PREVIEW_CURSOR_X = 145, PREVIEW_CURSOR_Y = 90;
// Half the length of the bar drawn for position sizes 4 and 5.
inline constexpr int PREVIEW_BAR_HALF = 5;

// The preview for a box of width x height pixels whose top-left is (0, 0).
MapPreview mapPreview(int width, int height, int mapGridType, double linesAngle, int cursorSize, int positionSize);

// Pixels between neighbouring guide lines, measured along the vertical:
// trunc(1000 / |a|) up to 5 degrees, trunc(1200 / |a|) up to 15, else 40; a
// steep line needs a long vertical step to stay a few tens of pixels from the
// next one. 0 for angle 0 (drawn as vertical lines instead).
double previewLineSpacing(double linesAngle);

} // namespace z31
