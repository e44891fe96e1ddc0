/*
 * Offsets the owner's corner by part of the free space: owner 800x600, dialog 400x200, fraction
 * 0.25 gives +200, +100.
 */
#include "platform/DialogPlacement.h"

namespace z31 {

LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, double fractionDown)
{
    LayoutPoint p;
    p.x = owner.x + (owner.width - dialogWidth) / 2;
    p.y = owner.y + static_cast<int>((owner.height - dialogHeight) * fractionDown);
    return p;
}

} // namespace z31
