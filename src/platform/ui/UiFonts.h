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
// which Qt takes from the system's message font. On Windows they take the
// program's own family at that size instead: the family the dialogs were laid
// out for, and one that falls back sensibly where it is missing (Wine without
// its own fonts names Tahoma as the message font, has none, and its font
// mapper then draws the dialogs in a serif face). After QApplication.
void useProgramFamilyForDialogs();

} // namespace z31
