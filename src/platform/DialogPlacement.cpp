/*
 * Computes a dialog's top-left corner from its owner's rectangle, the second overload falling back
 * on the first unless the fraction is of the owner's whole height.
 */
#include "platform/DialogPlacement.h"

namespace z31 {

LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, double fractionDown)
{
    LayoutPoint p;
    p.x = owner.x + (owner.width - dialogWidth) / 2;
    // An owner at y 100, 600 high, and a dialog 200 high at 0.25 give 100 + 400 * 0.25 = 200.
    p.y = owner.y + static_cast<int>((owner.height - dialogHeight) * fractionDown);
    return p;
}

LayoutPoint placeDialog(const LayoutRect& owner, int dialogWidth, int dialogHeight, const DialogPlace& place)
{
    if (!place.ofOwner) {
        LayoutPoint p = placeDialog(owner, dialogWidth, dialogHeight, place.fractionDown);
        p.x += place.rightOfCentre;
        return p;
    }
    LayoutPoint p;
    p.x = owner.x + (owner.width - dialogWidth) / 2 + place.rightOfCentre;
    p.y = owner.y + static_cast<int>(owner.height * place.fractionDown);
    return p;
}

} // namespace z31
