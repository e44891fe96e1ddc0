/*
 * Builds the drawing instructions for one new chart column and joins each entry to the row
 * remembered from its last valid reading.
 */
#include "profiles/CurveTrace.h"

namespace z31 {

void CurveTrace::reset()
{
    marked_.fill(false);
    row_.fill(0);
}

CurveColumn CurveTrace::advance(const ProfilePoints& points, const ProfileScales& scales, int width)
{
    CurveColumn c;
    // For width 200, x is 190: columns 2..190 move to 0..188 and 189..191 are erased. The previous
    // point lands on 188, where the new stroke starts.
    const int x = width - CURVE_RIGHT_GAP;
    c.x = x;
    c.scrollFrom = CURVE_STEP;
    c.scrollWidth = width - CURVE_RIGHT_GAP - 1;
    c.eraseLeft = x - 1;
    c.eraseRight = x + 2;
    c.segmentLeft = x - 1;
    c.segmentRight = x + 1;
    c.zeroRow = scales.curveZeroRow;
    c.zeroIsZeroLine = scales.curveZeroIsZeroLine;
    const GridTable& t = scales.curveGrid.table;
    for (int i = 1; i <= t[0] && i < static_cast<int>(t.size()); ++i)
        c.gridRows[static_cast<std::size_t>(c.gridCount++)] = t[static_cast<std::size_t>(i)];

    // Returns after the grid and zero rows are set, so a battery column still carries them.
    if (points.batteryFrame) {
        reset();
        return c;
    }
    for (int e = 0; e < CURVE_ENTRIES; ++e) {
        const auto i = static_cast<std::size_t>(e);
        if (!points.curveValid[i])
            continue;
        const int row = points.curveRow[i];
        CurveStroke s{e, !marked_[i], x - CURVE_STEP, row_[i], x, row};
        if (s.point)
            s.x1 = x, s.y1 = row;
        c.strokes[static_cast<std::size_t>(c.strokeCount++)] = s;
        marked_[i] = true;
        row_[i] = row;
    }
    return c;
}

} // namespace z31
