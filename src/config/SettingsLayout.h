// The layout of the settings file: one value per line, no keys, the meaning of a
// line is its position. Line 0 is the version line, lines 1..82 are the fields
// below, in this order. The same table names the fields for `z31 settings`.
#pragma once

#include "config/ConfigLists.h"
#include "config/SurveyConfig.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace z31 {

inline constexpr std::string_view SETTINGS_VERSION_LINE = "Ver2.30";
inline constexpr int SETTINGS_LINES = 82; // value lines after the version line

// Text form of a line: "%s", "%d", "%ld" (colours and mapSize) or "%f".
enum class LineForm { Text, Int, Long, Real };

using FieldPtr = std::variant<std::string*, int*, Colour*, double*>;

struct SettingsLine {
    std::string_view name; // field name, e.g. "profileColour[2]"
    LineForm form;
    FieldPtr (*field)(SurveyConfig&); // the field this line holds
    ListTexts list;                   // choice texts, empty when there is none
    int listOffset;                   // list index = value - listOffset
    std::size_t maxLength;            // texts: longest text written (0: no limit)
};

// Entry i describes file line i + 1.
std::span<const SettingsLine> settingsLines();

// The line's text for the record, without the line end. Texts are cut at their
// limit and at the first CR, LF or NUL so the file keeps one value per line.
std::string formatSettingsLine(const SettingsLine& line, const SurveyConfig& cfg);

// Stores one line's text into the record. Numbers are converted like C strtol /
// strtod: leading blanks skipped, conversion stops at the first character that
// does not belong to the number, an empty or non-numeric text gives 0. Integers
// saturate at the 32-bit range (the Windows long of the file format); colours keep
// the 32-bit pattern of that long. Texts are stored unchanged.
void parseSettingsLine(const SettingsLine& line, SurveyConfig& cfg, std::string_view text);

// Helpers shared with the printing of settings.
long parseLong32(std::string_view text); // strtol of a 32-bit long
double parseReal(std::string_view text); // strtod
std::string formatReal(double value);    // "%f"

} // namespace z31
