// The rules behind the Setup Display Options dialog: the values it shows and
// returns, how a thickness list entry maps to pixels, and where the
// owner-drawn colour buttons draw their sample line.
#pragma once

#include "config/SurveyConfig.h"
#include "platform/ColourPicker.h"

#include <array>
#include <string_view>

namespace z31 {

// The dialog edits the first four curves; entries 4..7 are only stored.
inline constexpr int PROFILE_DIALOG_CURVES = 4;

inline constexpr std::string_view COLOUR_BUTTON_HEADER = "Color (click to change)";
inline constexpr std::string_view THICKNESS_HEADER = "Thickness";
inline constexpr std::string_view GRID_LINES_FOR_LABEL = "Display Grid Lines for:";
inline constexpr std::string_view GRID_LINES_NOTE = "(Grid Lines selection affects only display)";

// What the dialog hands back on OK: the first four curves' colours and
// thicknesses and the grid the curve window follows.
struct ProfileDisplayValues {
    std::array<Colour, PROFILE_DIALOG_CURVES> colours{};
    std::array<int, PROFILE_DIALOG_CURVES> thickness{};
    int gridLinesFor = 0;
};
ProfileDisplayValues profileDisplayValues(const SurveyConfig& cfg);
// Stores them; true when any differs from the record.
bool applyProfileDisplayValues(SurveyConfig& cfg, const ProfileDisplayValues& values);

// "1 pixel" .. "4 pixels": list index i is i + 1 pixels. A stored thickness
// outside 1..4 shows no selection (-1); an index outside the list stores the
// nearest thickness.
int thicknessListIndex(int pixels);
int thicknessFromListIndex(int index);

// The sample line across a colour button of width x height pixels: 10 pixels
// below the top, from 3 pixels inside the left edge to 5 pixels inside the
// right edge; slanted from 6 to 14 pixels down while the button is pressed.
// The pen width is the curve's thickness, kept within 1..4 so the line stays
// inside the button.
struct ColourButtonLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 1;
    friend bool operator==(const ColourButtonLine&, const ColourButtonLine&) = default;
};
ColourButtonLine colourButtonLine(int width, int thickness, bool pressed);

// The custom colours offered where none are kept: sixteen white entries.
CustomColours emptyCustomColours();

} // namespace z31
