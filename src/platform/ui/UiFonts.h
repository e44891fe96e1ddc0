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

// Dialogs, message boxes and the file chooser draw in the application font,
// which Qt takes from the system's message font. Where that family is not
// installed (Wine without its own fonts names Tahoma and has none), the font
// mapper picks any face, often a serif; the program's own family then takes
// its place at the same size. Returns true when it did. After QApplication.
bool useProgramFamilyWhenSystemFontMissing();

} // namespace z31
