// The quality warnings' field under the pause hint: the texts of the active
// causes fitted to the lines the layout gives it. Each cause comes in three
// forms, from the full sentence down to its tag; the field shows the longest
// form in which every cause fits, newest cause first, several causes on a
// line joined by "; ", so two causes at once are never cut off.
#pragma once

#include "panels/StatusPanelLayout.h"

#include <string>
#include <vector>

namespace z31 {

struct WarningTexts {
    std::string full;  // "Too fast: readings 0.83 m apart (target 0.50 m)"
    std::string brief; // "Too fast 0.83 m"
    std::string tag;   // "FAST"
    friend bool operator==(const WarningTexts&, const WarningTexts&) = default;
};

// At most `lines` lines no wider than `width` pixels in `font` (by
// `measure`); when even the tags do not fit, the tags packed as far as they
// go, the last line holding the rest (the field clips it).
std::vector<std::string> fitWarningLines(const std::vector<WarningTexts>& causes, int width, int lines,
                                         const PanelTextMeasure& measure, PanelFont font = PanelFont::Panel);

} // namespace z31
