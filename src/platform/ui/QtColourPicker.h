// The colour chooser of the window program: Qt's colour dialog, modal over its
// owner, opened with the initial colour and the caller's 16 custom colours.
#pragma once

#include "platform/ColourPicker.h"

class QWidget;

namespace z31 {

class QtColourPicker : public ColourPicker {
public:
    // Without an owner the dialog is owned by the modal dialog active at the
    // time of the call (the options dialog that asks), else the active window.
    explicit QtColourPicker(QWidget* owner = nullptr) : owner_(owner) {}

    // The chosen colour, or nothing when cancelled. The custom colours are
    // offered and read back whichever way the dialog closes, as the operator
    // may have edited them before cancelling.
    std::optional<Colour> chooseColour(Colour initial, CustomColours& custom) override;

private:
    QWidget* owner_;
};

} // namespace z31
