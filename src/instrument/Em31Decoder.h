// Decoding of an EM31-MK2 frame: "T", a status byte, two five-character values.
#pragma once

#include "config/SurveyConfig.h"
#include "instrument/Em31Reading.h"

#include <string_view>

namespace z31 {

// Decodes the 12 frame characters (carriage return not included) with the
// component, em31Type and surveyMode of `config`, and fills `slots` (cleared
// first). Any text is accepted: missing characters count as NUL, value text
// that is not a number gives 0.
Em31Reading DecodeEm31Frame(std::string_view frame, const SurveyConfig& config, ProfileSlots& slots);

// The number at the start of a value field, read as the C library's strtod
// would read it (leading white space, sign, digits, decimal point, exponent),
// stopping at the first character that cannot continue it; 0 when the text
// does not start with a number. Infinity, NaN and hexadecimal forms are not
// numbers here.
double Em31FieldValue(std::string_view field);

} // namespace z31
