// The live profile curve: a strip chart that moves 2 pixels to the left with
// every recorded reading. The window scrolls its own picture; this says what
// to draw in the freed column and remembers where each curve entry ended.
#pragma once

#include "profiles/ProfileScales.h"

#include <array>

namespace z31 {

// The curve advances this many pixels per recorded reading, and draws its
// newest point this far from the right edge.
inline constexpr int CURVE_STEP = 2;
inline constexpr int CURVE_RIGHT_GAP = 10;

// One stroke of a curve entry: a line from (x1, y1) to (x2, y2) with the
// entry's profile pen, or a point at (x2, y2) when the entry had no previous
// point.
struct CurveStroke {
    int entry = 0;
    bool point = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const CurveStroke&, const CurveStroke&) = default;
};

// What to draw for one recorded reading, after scrolling the picture: copy
// columns scrollFrom .. scrollFrom + scrollWidth - 1 to column 0, erase
// columns eraseLeft .. eraseRight - 1 over the full height, draw the short
// zero and grid segments from segmentLeft to segmentRight (the end column
// not drawn with a 1-pixel pen), then the strokes.
struct CurveColumn {
    int x = 0; // the column of this reading: width - 10
    int scrollFrom = CURVE_STEP;
    int scrollWidth = 0;
    int eraseLeft = 0, eraseRight = 0;
    int segmentLeft = 0, segmentRight = 0;
    int zeroRow = 0;
    bool zeroIsZeroLine = false; // 2-pixel zero-line pen, else the grid pen
    std::array<int, 9> gridRows{};
    int gridCount = 0;
    std::array<CurveStroke, CURVE_ENTRIES> strokes{};
    int strokeCount = 0;
};

class CurveTrace {
public:
    // Forgets every entry's previous point: at Go, New Station and when the
    // curve window is rebuilt, so the next reading starts new lines.
    void reset();

    // The column of one recorded reading on a curve `width` pixels wide.
    // A battery frame draws no stroke and ends the lines, as the replay of
    // the file breaks them there.
    CurveColumn advance(const ProfilePoints& points, const ProfileScales& scales, int width);

    bool hasPrevious(int entry) const { return marked_[static_cast<std::size_t>(entry)]; }
    int previousRow(int entry) const { return row_[static_cast<std::size_t>(entry)]; }

private:
    std::array<bool, CURVE_ENTRIES> marked_{};
    std::array<int, CURVE_ENTRIES> row_{};
};

} // namespace z31
