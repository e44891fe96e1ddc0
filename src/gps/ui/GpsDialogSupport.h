// Small pieces shared by the GPS dialogs: list filling and program-text labels.
// (Keys, placement and the OK/Cancel buttons: platform/ui/DialogSupport.h.)
#pragma once

#include "config/ConfigLists.h"

class QComboBox;
class QLabel;
class QWidget;

namespace z31 {

// Fills `box` with `texts` and selects `selected` (no selection when it lies
// outside the list, as for an index a hand-edited settings file left there).
void fillList(QComboBox* box, ListTexts texts, int selected);

// A label whose text is a program text (single-byte).
QLabel* programLabel(const char* text, QWidget* parent, const char* objectName = nullptr);

} // namespace z31
