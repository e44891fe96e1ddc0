// Horizontal grid lines of the profile windows, and the one conversion from a
// value on a readings scale to a pixel row.
#pragma once

#include <array>

namespace z31 {

// Element 0: the index of the last line; elements 1..: the rows (pixels from
// the window's top) of the lines. Element 1 is the zero line when the scale
// spans zero.
using GridTable = std::array<int, 10>;

// Sign flags of a scale: where its bars grow from and which grid rule applies.
inline constexpr int SCALE_POSITIVE = 1;   // minimum >= 0: bars grow up from the bottom
inline constexpr int SCALE_SPANS_ZERO = 0; // bars grow from the zero line
inline constexpr int SCALE_NEGATIVE = -1;  // maximum <= 0: bars grow down from the top

// Rows far outside any window are held here, so a wild value or an infinite
// scale factor can neither overflow an int nor make a line thousands of
// pixels long; everything beyond a window is clipped anyway.
inline constexpr int PIXEL_ROW_LIMIT = 16384;

// trunc(v), toward zero, held within +-PIXEL_ROW_LIMIT; NaN gives 0.
int truncPixel(double v);

// The row of `value` on a scale ending at `scaleMax` with `pixelsPerUnit`:
// trunc((scaleMax - value) * pixelsPerUnit).
int profileRow(double scaleMax, double value, double pixelsPerUnit);

// Fills `table` with the grid lines of a window `n` pixels high showing the
// scale `scaleMin`..`scaleMax` at `pixelsPerUnit`, and returns the scale's
// sign flag.
// A scale that does not span zero (this includes a zero-width scale, whose
// factor is unusable) gets four lines at one to four fifths of the height;
// one that spans zero gets its zero line first, then lines spaced by a round
// share of the shorter or longer side, at most nine in all.
int computeGridTable(GridTable& table, int n, double scaleMin, double scaleMax, double pixelsPerUnit);

} // namespace z31
