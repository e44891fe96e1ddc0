// The colour chooser as the dialogs see it. The window program answers with the
// platform's colour dialog; tests install scripted answers.
#pragma once

#include "platform/Colour.h"

#include <array>
#include <optional>

namespace z31 {

using CustomColours = std::array<Colour, 16>;

class ColourPicker {
public:
    virtual ~ColourPicker() = default;
    // The colour chosen, or nothing when the operator cancelled. `custom` holds
    // the 16 custom colours offered and receives the ones the operator edited.
    virtual std::optional<Colour> chooseColour(Colour initial, CustomColours& custom) = 0;
};

} // namespace z31
