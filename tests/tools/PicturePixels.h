// What a pixel of a z31 picture is: a class of the swaths' colour ramp (the
// ramp's white entry left out) or the map window's white.
#pragma once

#include "map/ColourScale.h"

#include <QColor>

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

} // namespace z31::test
