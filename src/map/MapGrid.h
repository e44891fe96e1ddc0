// The map frame's geometry: grid or parallel guide lines of one tile, and the
// boxes of the busy marker. Lines are placed from map pixels, not from the
// tile, so neighbouring tiles continue each other's lines without a seam and
// every grid passes through the survey origin.
#pragma once

#include <vector>

namespace z31 {

struct SurveyConfig;

enum GridMode : int {
    GRID_BASIC = 0,          // north-south and east-west lines
    GRID_LINES_RISING = 1,   // parallel lines, linesAngle > 0
    GRID_LINES_FALLING = -1, // parallel lines, linesAngle < 0
    GRID_LINES_NORTH = 2,    // parallel lines, linesAngle = 0: north-south only
};

struct GridParameters {
    int gridMode = GRID_BASIC;
    double gridSpacing = 0.0; // map pixels between neighbouring lines along the stepping axis, >= 0
    double gridSlope = 0.0;   // dy/dx in map pixels of the parallel lines (modes 1 and -1)
    // Map pixels from the origin to the first north-south line east of it
    // (x) and the first east-west line north of it (y), 0..gridSpacing: a
    // report picture puts its lines on round coordinates. The live map keeps
    // 0, its grid through the survey origin. Parallel lines ignore them.
    double gridPhaseX = 0.0;
    double gridPhaseY = 0.0;
    friend bool operator==(const GridParameters&, const GridParameters&) = default;
};

// The grid pen: solid, 1 pixel, light grey.
inline constexpr unsigned GRID_PEN_RED = 192, GRID_PEN_GREEN = 192, GRID_PEN_BLUE = 192;

// Guard against a spacing far below a pixel: at most this many lines of one
// family are drawn into one tile.
inline constexpr int GRID_LINES_PER_FAMILY_MAX = 10000;

// The grid for the current settings on tiles tileWidth pixels wide.
// mapSize below 1 is read as 1; a grid interval below 0.5 map unit (or not a
// number, from a damaged settings file) is read as 0.5, the smallest the
// dialogs allow, so the spacing is never 0.
GridParameters computeGridParameters(int mapGridType, double gridInterval, double linesAngle, int mapSize,
                                     int tileWidth);
GridParameters computeGridParameters(const SurveyConfig& config, int tileWidth);

// One line in tile pixels, drawn as a GDI line: the end point is not drawn.
struct GridSegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const GridSegment&, const GridSegment&) = default;
};

// The lines of tile (column, row) after the layer was filled white. Parts of a
// line outside the tile are clipped by the drawing; end points far outside are
// pulled in along the line so that every coordinate stays small.
std::vector<GridSegment> tileGridLines(const GridParameters& grid, int column, int row, int tileWidth, int tileHeight);

// A box in map-window pixels; right and bottom are excluded when drawn.
struct WindowBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

inline constexpr int BUSY_MARKER_BOXES = 5;

// Box i (0..4, clamped) of the busy marker under the "Please Wait" text.
WindowBox busyMarkerBox(int index, int tileWidth, int tileHeight);
// From the left of box 0 to the right of box 4: cleared white before each step.
WindowBox busyMarkerStrip(int tileWidth, int tileHeight);

// The stepping circle: each step clears the strip and draws the circle of the
// current box, then moves on to the next box (after box 4 comes box 0).
struct BusyMarker {
    int busyStep = 0; // the box drawn next; never reset

    // The ellipse box to draw for this step: (left, top + 1, right, bottom) of box busyStep.
    WindowBox step(int tileWidth, int tileHeight);
};

// Where the map window's texts ("Please Wait", the waiting text) are centred
// horizontally (x) and where their top lies (y).
struct MapTextAnchor {
    int x = 0, y = 0;
};
MapTextAnchor mapTextAnchor(int tileWidth, int tileHeight);

} // namespace z31
