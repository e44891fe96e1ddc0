// What the track puts on the map, as plain data: lines and dots in the data
// layers of tiles, in each tile's own pixel coordinates, and the cursor in
// window coordinates. The live renderer and the file replay both build their
// marks here, so a replayed map is drawn by the same rules as the live one;
// the window layer only paints them (with the GDI pixel rules: a line's end
// point is not drawn, a box excludes its right and bottom edges, and every
// copy is clipped at its tile's edges).
#pragma once

#include "map/MapView.h"
#include "map/TileMath.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace z31 {

class MapView;

// A bar in map pixels: left x, left y, right x, right y.
using PixelBar = std::array<int, 4>;

enum class MarkPen : std::uint8_t {
    ColourClass, // the 2-pixel pen of a colour class
    Position1,   // the position pen, 1 pixel
    Position2,   // the position pen, 2 pixels
    GpsPoor,     // a GPS-poor stretch's dashes, 2 pixels (map/GpsPoorTrack.h)
};

// One copy of a line in one tile. The ends may lie outside the tile.
struct TileLine {
    TileIndex tile;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // tile pixels: tx right, ty down
    MarkPen pen = MarkPen::ColourClass;
    int colourClass = 0; // 0..49, for MarkPen::ColourClass
    friend bool operator==(const TileLine&, const TileLine&) = default;
};

// A position dot: an ellipse in the box (left, top)-(right, bottom) with the
// 1-pixel position pen and the position brush.
struct TileDot {
    TileIndex tile;
    int left = 0, top = 0, right = 0, bottom = 0; // tile pixels
    friend bool operator==(const TileDot&, const TileDot&) = default;
};

struct TrackMarks {
    std::vector<TileLine> lines;
    std::vector<TileDot> dots;
    bool empty() const { return lines.empty() && dots.empty(); }
    void clear()
    {
        lines.clear();
        dots.clear();
    }
};

// A line in window pixels, for the cursor.
struct WindowLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const WindowLine&, const WindowLine&) = default;
};

// Where marks go: tiles are created on demand, and every tile that receives a
// mark widens the map's tile range (that is how the edge of the map is found,
// with or without a window). Only slots of the store receive copies.
class MarkBuilder {
public:
    // A fill between two bars far apart is capped at this many lines, spread
    // evenly; one pixel per line only matters on the few tiles a window can
    // show, while a wild jump of the receiver would otherwise ask for hundreds
    // of millions of them.
    static constexpr int MAX_FILL_LINES = 1 << 16;
    // Every line of a fill also goes into each tile it crosses. Bars that are
    // themselves many tiles wide (a damaged file) make every line long, so a
    // fill is also capped by the copies its lines may make altogether; bars
    // of any real swath stay far below it and keep one line per pixel.
    static constexpr int MAX_FILL_COPIES = 1 << 21;

    // With `only`, copies go into that tile alone (the tile range still
    // widens by every tile the marks ask for), so one tile can be drawn
    // again from a replay's index with exactly the copies a full replay gives it.
    MarkBuilder(MapView& map, TrackMarks& out, std::optional<TileIndex> only = std::nullopt)
        : map_(map), out_(out), only_(only)
    {
    }

    // A line from map pixel (x1, y1) to (x2, y2): into the tile of its start,
    // the tile of its end when that differs, and, when they differ in both
    // column and row, the one of the two other tiles of that 2 x 2 block the
    // line passes through (from where it crosses the start tile's horizontal
    // edge). A line whose ends lie further apart goes into every tile it
    // crosses, so no part of it stays undrawn.
    void line(int x1, int y1, int x2, int y2, MarkPen pen, int colourClass = 0);

    // drawSwathBar: the Positions View mark of a bar by positionSize: 0..3 a dot
    // of that radius at the bar's midpoint (repeated in the west, east, north
    // or south neighbour tile it reaches into), 4 the bar as a 1-pixel line,
    // 5 as a 2-pixel line.
    void swathBar(const PixelBar& bar, int positionSize);

    // fillBetweenBars: n = the longer of the two end-to-end distances (pixels,
    // truncated); line i (0..n - 1) runs from the point i/n of the way from the
    // previous bar's left end to the current bar's left end, to the same point
    // between the right ends, in the class classes[trunc(i * spread / n)].
    // Line 0 lies on the previous bar; the current bar is the next fill's line 0.
    // The live map spreads with the last index of the collected classes, the
    // replay with their count. Nothing is drawn without classes.
    void fillBetweenBars(const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes, int classCount,
                         int spread);

    // The lines fillBetweenBars draws between the two bars (0: none), and
    // line i of them in map pixels (x1, y1, x2, y2).
    int fillLineCount(const PixelBar& bar, const PixelBar& previous) const;
    static PixelBar fillLine(const PixelBar& bar, const PixelBar& previous, int lineCount, int i);

private:
    void copyInto(TileIndex tile, int x1, int y1, int x2, int y2, MarkPen pen, int colourClass);
    void dot(TileIndex tile, int cx, int cy, int r);
    void walkTiles(int x1, int y1, int x2, int y2, MarkPen pen, int colourClass);

    MapView& map_;
    TrackMarks& out_;
    std::optional<TileIndex> only_;
};

// drawCursor: a cross of the cursor pen at window position (x, y), arm
// s = cursorSize + 3 (9 for cursorSize 5): (x - s, y) to (x + s + 1, y) and
// (x, y - s) to (x, y + s + 1). Drawn on the window, never into a tile.
std::array<WindowLine, 2> cursorLines(int x, int y, int cursorSize);

} // namespace z31
