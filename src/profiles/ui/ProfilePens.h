// Pens of the profile windows, shared by the curve and the bar widgets.
#pragma once

#include "platform/ui/GdiPainter.h"
#include "profiles/ProfileScales.h"

namespace z31 {

inline constexpr QRgb PROFILE_GRID_COLOUR = 0xFFC0C0C0u; // (192, 192, 192)
inline constexpr int PROFILE_ZERO_LINE_WIDTH = 2;

// The grid lines of `grid` across `width` pixels: the first line with the
// 2-pixel pen when the scale spans zero (it is the zero line), every other
// with the 1-pixel pen.
void drawProfileGrid(GdiPainter& painter, const ProfileGrid& grid, int width);

} // namespace z31
