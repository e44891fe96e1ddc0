// Small pieces shared by the GPS dialogs: program-text labels.
// (Keys, placement, OK/Cancel, lists and texts: platform/ui/DialogSupport.h.)
#pragma once

#include "platform/ui/DialogSupport.h"

class QLabel;
class QWidget;

namespace z31 {

// A label whose text is a program text (single-byte).
QLabel* programLabel(const char* text, QWidget* parent, const char* objectName = nullptr);

} // namespace z31
