/*
 * Keeps the bar tops of the last accepted reading and turns them into boxes at paint time. The
 * tops are stored as pixel rows, while the baseline comes from the scales passed to boxes(), so
 * both must belong to the same scales and height.
 */
#include "profiles/BarDisplay.h"

#include <cmath>

namespace z31 {

namespace {

constexpr int BORDER_PIXELS = 2;
constexpr double BAR_PARTS = 21.0;
constexpr double BAR_WIDTH_PARTS = 9.0;

} // namespace

BarSlotGeometry barGeometry(int barWindowWidth)
{
    // A window 107 wide gives u = 5: bars 45 wide at 5 and 55, ending at 100 inside 105.
    const double u = (barWindowWidth - BORDER_PIXELS) / BAR_PARTS;
    BarSlotGeometry g;
    g.width = static_cast<int>(std::trunc(BAR_WIDTH_PARTS * u + 0.5));
    g.x[0] = static_cast<int>(std::trunc(u + 0.5));
    g.x[1] = static_cast<int>(std::trunc(g.x[0] + g.width + u));
    return g;
}

int barBaseline(const ProfileGrid& grid, int height)
{
    switch (grid.sign) {
    case SCALE_NEGATIVE: return 0;
    case SCALE_SPANS_ZERO: return grid.table[1];
    default: return height;
    }
}

bool BarDisplay::show(const ProfilePoints& points)
{
    if (points.batteryFrame)
        return false;
    const bool conductivity = quantity_ == BarQuantity::Conductivity;
    top_ = conductivity ? points.conductivityBarTop : points.inphaseBarTop;
    valid_ = conductivity ? points.conductivityBarValid : points.inphaseBarValid;
    drawn_ = true;
    return true;
}

void BarDisplay::clear()
{
    valid_.fill(false);
    drawn_ = false;
}

int BarDisplay::boxes(const ProfileScales& scales, int width, int height, std::array<BarBox, BAR_SLOTS>& out) const
{
    if (!drawn_)
        return 0;
    const ProfileGrid& grid =
        quantity_ == BarQuantity::Conductivity ? scales.barGridConductivity : scales.barGridInphase;
    const int baseline = barBaseline(grid, height);
    const BarSlotGeometry g = barGeometry(width + BORDER_PIXELS);
    int n = 0;
    for (int slot = 0; slot < BAR_SLOTS; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!valid_[i])
            continue;
        // Valid slots are packed from out[0], yet keep their own place and colour. A negative
        // value on a scale spanning zero has its top below the baseline, so top can exceed bottom.
        out[static_cast<std::size_t>(n++)] = {g.x[i], top_[i], g.x[i] + g.width, baseline, colourIndex(slot)};
    }
    return n;
}

} // namespace z31
