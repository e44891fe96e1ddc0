/*
 * Draws the horizontal grid lines from a table whose entry 0 is the number of lines and whose next
 * entries are their rows.
 */
#include "profiles/ui/ProfilePens.h"

#include <algorithm>

namespace z31 {

void drawProfileGrid(GdiPainter& p, const ProfileGrid& grid, int width)
{
    const GridTable& t = grid.table;
    // Holds the count inside the table.
    const int last = std::min(t[0], static_cast<int>(t.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const bool zeroLine = i == 1 && grid.sign == SCALE_SPANS_ZERO;
        p.setPen(PROFILE_GRID_COLOUR, zeroLine ? PROFILE_ZERO_LINE_WIDTH : 1);
        const int y = t[static_cast<std::size_t>(i)];
        p.line(0, y, width, y);
    }
}

} // namespace z31
