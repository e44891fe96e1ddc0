// Where a dialog opens over its owner: centred horizontally, and a fraction of
// the free height below the owner's top (a quarter, a tenth, a seventh ...).
#pragma once

namespace z31 {

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

// Top-left corner of a dialog of dialogWidth x dialogHeight over `owner`
// (screen coordinates). x = owner.x + (owner.width - dialogWidth) / 2;
// y = owner.y + (owner.height - dialogHeight) * fractionDown, truncated. A dialog
// larger than its owner gets a negative free space, so it rises above the
// owner's top by the same fraction; the caller keeps it on screen.
LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, double fractionDown);

} // namespace z31
