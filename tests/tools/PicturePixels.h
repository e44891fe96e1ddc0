// What a pixel of a z31 picture is: a class of the swaths' colour ramp (the
// ramp's white entry left out) or the map window's white.
#pragma once

#include "map/ColourScale.h"

#include <QColor>
#include <QImage>

#include <algorithm>

namespace z31::test {

inline bool isRamp(QRgb p)
{
    for (const z31::Colour c : z31::COLOUR_RAMP)
        if (c != z31::COLOUR_RAMP[z31::WHITE_COLOUR_ENTRY] &&
            qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)) ==
                (p | 0xFF000000u))
            return true;
    return false;
}

inline bool isWhite(QRgb p) { return (p | 0xFF000000u) == 0xFFFFFFFFu; }

// A picture with the grid under its swaths held against the same picture
// without: the swaths' box (the ramp's pixels of the plain one), how many
// swath pixels the grid left as they were, and how much of the white more
// than `inset` pixels inside the box took the ramp's colours.
struct GridUnderSwaths {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    long swath = 0, swathKept = 0;
    long gaps = 0, filled = 0;
};

inline GridUnderSwaths gridUnderSwaths(const QImage& plain, const QImage& grid, int window, int inset)
{
    GridUnderSwaths g;
    g.x0 = g.y0 = window;
    for (int y = 0; y < window; ++y)
        for (int x = 0; x < window; ++x)
            if (isRamp(plain.pixel(x, y))) {
                g.x0 = std::min(g.x0, x), g.x1 = std::max(g.x1, x), g.y0 = std::min(g.y0, y), g.y1 = std::max(g.y1, y);
                ++g.swath;
                g.swathKept += grid.pixel(x, y) == plain.pixel(x, y);
            }
    for (int y = g.y0 + inset; y <= g.y1 - inset; ++y)
        for (int x = g.x0 + inset; x <= g.x1 - inset; ++x)
            if (isWhite(plain.pixel(x, y))) {
                ++g.gaps;
                g.filled += isRamp(grid.pixel(x, y));
            }
    return g;
}

} // namespace z31::test
