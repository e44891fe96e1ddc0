// Where a dialog opens over its owner: centred horizontally, and a fraction of
// the free height below the owner's top (a quarter, a tenth, a seventh ...).
// Plain arithmetic beside the dialog plumbing that applies it
// (platform/ui/DialogSupport), so it is tested without a display.
#pragma once

#include "platform/LayoutRect.h"

namespace z31 {

// Top-left corner of a dialog of dialogWidth x dialogHeight over `owner`
// (screen coordinates). x = owner.x + (owner.width - dialogWidth) / 2;
// y = owner.y + (owner.height - dialogHeight) * fractionDown, truncated. A dialog
// larger than its owner gets a negative free space, so it rises above the
// owner's top by the same fraction; the caller keeps it on screen.
LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, double fractionDown);

// Where a dialog opens: the setup dialogs go a fraction of the free height
// down (a double converts to that); the map's display dialogs a fraction of
// the owner's whole height, one of them also to the right of centre.
struct DialogPlace {
    constexpr DialogPlace(double fraction) : fractionDown(fraction) {} // NOLINT: a fraction of the free height
    static constexpr DialogPlace ofOwnerHeight(double fraction, int pixelsRightOfCentre = 0)
    {
        DialogPlace p(fraction);
        p.ofOwner = true;
        p.rightOfCentre = pixelsRightOfCentre;
        return p;
    }
    double fractionDown;
    bool ofOwner = false;  // y = owner.y + owner.height * fractionDown
    int rightOfCentre = 0; // pixels added to the centred x
};

LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, const DialogPlace& place);

} // namespace z31
