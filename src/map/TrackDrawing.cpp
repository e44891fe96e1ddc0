#include "map/TrackDrawing.h"

#include "map/ColourScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace z31 {

namespace {

// Tile of a real map position, tiles bounded by the half-pixel lines between
// their outer pixels: column c covers x from tileLeft(c) - 0.5 to
// tileLeft(c) + tileWidth - 0.5, row r covers y from tileBottom(r) - 0.5 up.
int columnAt(double x, int tileWidth) { return TILE_CENTRE + 1 + static_cast<int>(std::floor((x - 0.5) / tileWidth)); }

int rowAt(double y, int tileHeight) { return TILE_CENTRE + static_cast<int>(std::floor((y + 0.5) / tileHeight)); }

int clampClass(std::int32_t c) { return std::clamp<std::int32_t>(c, 0, LAST_COLOUR_CLASS); }

} // namespace

void MarkBuilder::copyInto(TileIndex tile, int x1, int y1, int x2, int y2, MarkPen pen, int colourClass)
{
    map_.widenTileRange(tile.column, tile.row);
    if (!tileSlotValid(tile.column, tile.row) || (only_ && *only_ != tile))
        return;
    const TilePixel a = map_.pixelInTile(x1, y1, tile.column, tile.row);
    const TilePixel b = map_.pixelInTile(x2, y2, tile.column, tile.row);
    out_.lines.push_back({tile, a.tx, a.ty, b.tx, b.ty, pen, colourClass});
}

void MarkBuilder::line(int x1, int y1, int x2, int y2, MarkPen pen, int colourClass)
{
    const TilePixel s = map_.pixelToTile(x1, y1);
    const TilePixel e = map_.pixelToTile(x2, y2);
    const int dc = e.column - s.column;
    const int dr = e.row - s.row;
    if (std::abs(dc) > 1 || std::abs(dr) > 1) {
        walkTiles(x1, y1, x2, y2, pen, colourClass);
        return;
    }
    copyInto(s.tile(), x1, y1, x2, y2, pen, colourClass);
    if (dc == 0 && dr == 0)
        return;
    copyInto(e.tile(), x1, y1, x2, y2, pen, colourClass);
    if (dc == 0 || dr == 0)
        return;
    // The end in the start tile's coordinates; the start tile's top edge lies
    // half a pixel above ty 0 and its bottom edge half a pixel below the last row.
    const TilePixel end = map_.pixelInTile(x2, y2, s.column, s.row);
    const double edge = dr > 0 ? -0.5 : map_.tileHeight() - 0.5;
    const double t = (edge - s.ty) / static_cast<double>(end.ty - s.ty);
    const double crossX = s.tx + t * (end.tx - s.tx);
    const bool inStartColumn = crossX >= -0.5 && crossX <= map_.tileWidth() - 0.5;
    copyInto(inStartColumn ? TileIndex{s.column, e.row} : TileIndex{e.column, s.row}, x1, y1, x2, y2, pen, colourClass);
}

void MarkBuilder::walkTiles(int x1, int y1, int x2, int y2, MarkPen pen, int colourClass)
{
    const int tw = map_.tileWidth(), th = map_.tileHeight();
    const double xa = std::min(x1, x2), xb = std::max(x1, x2);
    // Columns and rows outside the store hold no tile; the walk stays inside it.
    const int c0 = std::max(columnAt(xa, tw), 0);
    const int c1 = std::min(columnAt(xb, tw), TILE_SLOTS - 1);
    // The start and end tiles always count, also for the tile range when they lie off the store.
    copyInto(map_.pixelToTile(x1, y1).tile(), x1, y1, x2, y2, pen, colourClass);
    copyInto(map_.pixelToTile(x2, y2).tile(), x1, y1, x2, y2, pen, colourClass);
    const TileIndex first = map_.pixelToTile(x1, y1).tile();
    const TileIndex last = map_.pixelToTile(x2, y2).tile();
    for (int c = c0; c <= c1; ++c) {
        const double left = std::max(xa, tileLeft(c, tw) - 0.5);
        const double right = std::min(xb, tileLeft(c, tw) + tw - 0.5);
        double ya, yb;
        if (x1 == x2) {
            ya = y1;
            yb = y2;
        } else {
            const double slope = static_cast<double>(y2 - y1) / (x2 - x1);
            ya = y1 + (left - x1) * slope;
            yb = y1 + (right - x1) * slope;
        }
        const int r0 = std::max(rowAt(std::min(ya, yb), th), 0);
        const int r1 = std::min(rowAt(std::max(ya, yb), th), TILE_SLOTS - 1);
        for (int r = r0; r <= r1; ++r) {
            const TileIndex tile{c, r};
            if (tile == first || tile == last)
                continue;
            copyInto(tile, x1, y1, x2, y2, pen, colourClass);
        }
    }
}

void MarkBuilder::dot(TileIndex tile, int cx, int cy, int r)
{
    map_.widenTileRange(tile.column, tile.row);
    if (!tileSlotValid(tile.column, tile.row) || (only_ && *only_ != tile))
        return;
    out_.dots.push_back({tile, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1});
}

void MarkBuilder::swathBar(const PixelBar& bar, int positionSize)
{
    const int size = std::clamp(positionSize, 0, 5);
    if (size >= 4) {
        line(bar[0], bar[1], bar[2], bar[3], size == 4 ? MarkPen::Position1 : MarkPen::Position2);
        return;
    }
    // Integer halves cut toward zero, as trunc of the real midpoint does.
    const int cx = static_cast<int>((static_cast<long long>(bar[0]) + bar[2]) / 2);
    const int cy = static_cast<int>((static_cast<long long>(bar[1]) + bar[3]) / 2);
    const TilePixel p = map_.pixelToTile(cx, cy);
    const int r = size;
    const int tw = map_.tileWidth(), th = map_.tileHeight();
    dot(p.tile(), p.tx, p.ty, r);
    // A dot that reaches a tile edge is drawn again in the neighbour beyond it,
    // so the tile edge does not cut it; diagonal neighbours are left out.
    if (p.tx <= r)
        dot({p.column - 1, p.row}, p.tx + tw, p.ty, r);
    if (p.tx + r >= tw - 1)
        dot({p.column + 1, p.row}, p.tx - tw, p.ty, r);
    if (p.ty <= r)
        dot({p.column, p.row + 1}, p.tx, p.ty + th, r);
    if (p.ty + r >= th - 1)
        dot({p.column, p.row - 1}, p.tx, p.ty - th, r);
}

int MarkBuilder::fillLineCount(const PixelBar& bar, const PixelBar& previous) const
{
    const double a = bar[0], b = bar[1], c = bar[2], d = bar[3];
    const double e = previous[0], f = previous[1], g = previous[2], h = previous[3];
    const double len1 = std::trunc(std::hypot(a - e, b - f));
    const double len2 = std::trunc(std::hypot(c - g, d - h));
    const double longer = std::max(len1, len2);
    if (!(longer >= 1.0))
        return 0;
    // Tiles a line between the two ends of a bar may cross (the walk stays in the store).
    const auto tilesAcross = [this](double x1, double y1, double x2, double y2) {
        const double across = std::abs(x2 - x1) / map_.tileWidth() + std::abs(y2 - y1) / map_.tileHeight();
        return std::min(across, 2.0 * TILE_SLOTS) + 3.0;
    };
    // The lines run between the two bars, so none is longer than the wider bar.
    const double copiesPerLine = std::max(tilesAcross(a, b, c, d), tilesAcross(e, f, g, h));
    const double cap = std::min<double>(MAX_FILL_LINES, std::max(1.0, std::floor(MAX_FILL_COPIES / copiesPerLine)));
    return static_cast<int>(longer > cap ? cap : longer);
}

PixelBar MarkBuilder::fillLine(const PixelBar& bar, const PixelBar& previous, int lineCount, int i)
{
    // i * (a - e) is exact, so a point that falls on a whole pixel is not
    // truncated to the one below by a rounded i / n.
    const auto at = [lineCount, i](double from, double to) {
        return static_cast<int>(std::trunc(from + static_cast<double>(i) * (to - from) / lineCount));
    };
    return {at(previous[0], bar[0]), at(previous[1], bar[1]), at(previous[2], bar[2]), at(previous[3], bar[3])};
}

void MarkBuilder::fillBetweenBars(const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes,
                                  int classCount, int spread)
{
    if (classes == nullptr || classCount <= 0)
        return;
    const int n = fillLineCount(bar, previous);
    spread = std::max(spread, 0);
    for (int i = 0; i < n; ++i) {
        const PixelBar l = fillLine(bar, previous, n, i);
        const long long index = static_cast<long long>(i) * spread / n;
        const std::int32_t cls = classes[std::min<long long>(index, classCount - 1)];
        line(l[0], l[1], l[2], l[3], MarkPen::ColourClass, clampClass(cls));
    }
}

std::array<WindowLine, 2> cursorLines(int x, int y, int cursorSize)
{
    const int size = std::clamp(cursorSize, 0, 5);
    const int s = size == 5 ? 9 : size + 3;
    return {{{x - s, y, x + s + 1, y}, {x, y - s, x, y + s + 1}}};
}

} // namespace z31
