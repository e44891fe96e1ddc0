// The program's fonts: the Windows UI family it was laid out for, with a
// metric-compatible stand-in where that family is not installed, so text
// widths (and the layouts computed from them) stay close on every machine.
#pragma once

#include <QFont>

namespace z31 {

inline constexpr const char* UI_FONT_FAMILY = "Microsoft Sans Serif";

// A font whose cell (ascent + descent) is `pixelHeight` pixels, as a Windows
// logical height, and
// a Windows weight (100..900, 400 normal, 700 bold).
QFont programFont(int pixelHeight, int weight, bool italic = false);

} // namespace z31
