// The two bars of a bar window: where they stand, where they grow from, and
// the tops they last showed (a repaint redraws them).
#pragma once

#include "profiles/ProfileScales.h"

#include <array>

namespace z31 {

// The bar windows show these readings.
enum class BarQuantity { Conductivity, Inphase };

// Horizontal places of the two bars, in pixels inside the window's border.
// With u = (window width - 2) / 21 as a real number (the border's two pixels
// off, then 21 parts: a margin, a bar of nine, a gap, a bar of nine, a
// margin), a bar is trunc(9u + 0.5) wide, the first starts at trunc(u + 0.5)
// and the second at trunc(first + width + u).
struct BarSlotGeometry {
    int width = 0;
    std::array<int, BAR_SLOTS> x{};
    friend bool operator==(const BarSlotGeometry&, const BarSlotGeometry&) = default;
};
BarSlotGeometry barGeometry(int barWindowWidth);

// The row the bars grow from: the top for a scale at or below zero, the zero
// line for one that spans zero, the bottom (`height`) for one at or above zero.
int barBaseline(const ProfileGrid& grid, int height);

// One bar to draw: the box from x to x + width (right edge excluded), between
// its top and the baseline, in profile colour `colourIndex`.
struct BarBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int colourIndex = 0;
    friend bool operator==(const BarBox&, const BarBox&) = default;
};

// What a bar window shows: the last tops and whether bars have been drawn
// since the last reset (Go, start of a run).
class BarDisplay {
public:
    explicit BarDisplay(BarQuantity quantity) : quantity_(quantity) {}

    BarQuantity quantity() const { return quantity_; }
    // Profile colours of the two slots: 0 and 1 for conductivity, 2 and 3 for inphase.
    int colourIndex(int slot) const { return (quantity_ == BarQuantity::Conductivity ? 0 : 2) + slot; }

    // Takes the bar tops of a reading; a battery frame changes nothing and
    // gives false. A slot whose value is not valid is not drawn.
    bool show(const ProfilePoints& points);
    // Forgets the bars: the window shows only its grid.
    void clear();
    bool barsDrawn() const { return drawn_; }

    // The bars to draw, in slot order, for a window `width` x `height` pixels
    // inside its border (`width` + 2 is the window width the geometry is for).
    int boxes(const ProfileScales& scales, int width, int height, std::array<BarBox, BAR_SLOTS>& out) const;

private:
    BarQuantity quantity_;
    std::array<int, BAR_SLOTS> top_{};
    std::array<bool, BAR_SLOTS> valid_{};
    bool drawn_ = false;
};

} // namespace z31
