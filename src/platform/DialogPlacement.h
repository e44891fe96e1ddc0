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

} // namespace z31
