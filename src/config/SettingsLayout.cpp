/*
 * Converts between the settings record and the text of single settings lines, driven by one
 * constant table. Each entry ties a file position to an accessor that returns a pointer into a
 * given record. The type of that pointer, not the entry's form, decides how formatSettingsLine
 * writes the value and parseSettingsLine reads it, so the two must stay mirror images of each
 * other. Opening the file, its version line, the line ends and the refresh of derived values are
 * left to the code that walks settingsLines().
 */
#include "config/SettingsLayout.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace z31 {

namespace {

// The lambda captures nothing, so it converts to the plain function pointer a SettingsLine holds.
// The member's own type selects the FieldPtr alternative, and a field of a type that FieldPtr does
// not list fails to compile. Array elements such as profileColour[2] work as well, because the
// argument is pasted after "c.".
#define Z31_FIELD(member) [](SurveyConfig& c) -> FieldPtr { return &c.member; }

// Marks lines holding a free number or text rather than a numbered choice.
constexpr ListTexts NO_LIST{};

using enum LineForm;
using namespace lists;

// Position is the only key, so inserting, removing or swapping an entry makes existing files with
// the same version line load their values into the wrong fields. The line numbers in AFTER_LINE of
// SettingsFile.cpp refer to these positions too and must move with them. The list offset matters
// only for looking up a choice text: a profileThickness of 3 has offset 1 and so uses list index
// 2, while the file still stores 3.
const std::array<SettingsLine, SETTINGS_LINES> LINES{{
    {"dataFolder", Text, Z31_FIELD(dataFolder), NO_LIST, 0, FOLDER_MAX},                         // 1
    {"backgroundFolder", Text, Z31_FIELD(backgroundFolder), NO_LIST, 0, FOLDER_MAX},             // 2
    {"instrumentEnabled", Int, Z31_FIELD(instrumentEnabled), ENABLED_TEXTS, 0, 0},               // 3
    {"sensorSizeSpare", Int, Z31_FIELD(sensorSizeSpare), NO_LIST, 0, 0},                         // 4
    {"mapUnits", Int, Z31_FIELD(mapUnits), MAP_UNITS_TEXTS, 0, 0},                               // 5
    {"speedUnits", Int, Z31_FIELD(speedUnits), SPEED_UNITS_TEXTS, 0, 0},                         // 6
    {"instrumentPort", Int, Z31_FIELD(instrumentPort), COM_PORT_TEXTS, 0, 0},                    // 7
    {"audioTicks", Int, Z31_FIELD(audioTicks), NO_LIST, 0, 0},                                   // 8
    {"disconnectAlarm", Int, Z31_FIELD(disconnectAlarm), NO_LIST, 0, 0},                         // 9
    {"gpsAudioWarning", Int, Z31_FIELD(gpsAudioWarning), NO_LIST, 0, 0},                         // 10
    {"pauseKey", Int, Z31_FIELD(pauseKey), PAUSE_KEY_TEXTS, 0, 0},                               // 11
    {"colourMapView", Int, Z31_FIELD(colourMapView), COLOUR_MAP_VIEW_TEXTS, 0, 0},               // 12
    {"em31Type", Int, Z31_FIELD(em31Type), EM31_TYPE_TEXTS, 0, 0},                               // 13
    {"profileThickness[0]", Int, Z31_FIELD(profileThickness[0]), PROFILE_THICKNESS_TEXTS, 1, 0}, // 14
    {"profileThickness[1]", Int, Z31_FIELD(profileThickness[1]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[2]", Int, Z31_FIELD(profileThickness[2]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[3]", Int, Z31_FIELD(profileThickness[3]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[4]", Int, Z31_FIELD(profileThickness[4]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[5]", Int, Z31_FIELD(profileThickness[5]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[6]", Int, Z31_FIELD(profileThickness[6]), PROFILE_THICKNESS_TEXTS, 1, 0},
    {"profileThickness[7]", Int, Z31_FIELD(profileThickness[7]), PROFILE_THICKNESS_TEXTS, 1, 0}, // 21
    {"profileColour[0]", Long, Z31_FIELD(profileColour[0]), NO_LIST, 0, 0},                      // 22
    {"profileColour[1]", Long, Z31_FIELD(profileColour[1]), NO_LIST, 0, 0},
    {"profileColour[2]", Long, Z31_FIELD(profileColour[2]), NO_LIST, 0, 0},
    {"profileColour[3]", Long, Z31_FIELD(profileColour[3]), NO_LIST, 0, 0},
    {"profileColour[4]", Long, Z31_FIELD(profileColour[4]), NO_LIST, 0, 0},
    {"profileColour[5]", Long, Z31_FIELD(profileColour[5]), NO_LIST, 0, 0},
    {"profileColour[6]", Long, Z31_FIELD(profileColour[6]), NO_LIST, 0, 0},
    {"profileColour[7]", Long, Z31_FIELD(profileColour[7]), NO_LIST, 0, 0},                                // 29
    {"gridLinesFor", Int, Z31_FIELD(gridLinesFor), GRID_LINES_FOR_TEXTS, 0, 0},                            // 30
    {"conductivityMin", Real, Z31_FIELD(conductivityMin), NO_LIST, 0, 0},                                  // 31
    {"conductivityMax", Real, Z31_FIELD(conductivityMax), NO_LIST, 0, 0},                                  // 32
    {"inphaseMin", Real, Z31_FIELD(inphaseMin), NO_LIST, 0, 0},                                            // 33
    {"inphaseMax", Real, Z31_FIELD(inphaseMax), NO_LIST, 0, 0},                                            // 34
    {"gpsInput", Int, Z31_FIELD(gpsInput), ENABLED_TEXTS, 0, 0},                                           // 35
    {"nmeaData", Int, Z31_FIELD(nmeaData), NMEA_DATA_TEXTS, 0, 0},                                         // 36
    {"gpsPort", Int, Z31_FIELD(gpsPort), COM_PORT_TEXTS, 0, 0},                                            // 37
    {"gpsBaudIndex", Int, Z31_FIELD(gpsBaudIndex), GPS_BAUD_TEXTS, 0, 0},                                  // 38
    {"gpsDataBitsIndex", Int, Z31_FIELD(gpsDataBitsIndex), GPS_DATA_BITS_TEXTS, 0, 0},                     // 39
    {"gpsParityIndex", Int, Z31_FIELD(gpsParityIndex), GPS_PARITY_TEXTS, 0, 0},                            // 40
    {"gpsStopBitsIndex", Int, Z31_FIELD(gpsStopBitsIndex), GPS_STOP_BITS_TEXTS, 0, 0},                     // 41
    {"speedBarMax", Real, Z31_FIELD(speedBarMax), NO_LIST, 0, 0},                                          // 42
    {"geometryUnits", Int, Z31_FIELD(geometryUnits), GEOMETRY_UNITS_TEXTS, 0, 0},                          // 43
    {"gpsOffsetX", Real, Z31_FIELD(gpsOffsetX), NO_LIST, 0, 0},                                            // 44
    {"gpsOffsetY", Real, Z31_FIELD(gpsOffsetY), NO_LIST, 0, 0},                                            // 45
    {"surveyMode", Int, Z31_FIELD(surveyMode), SURVEY_MODE_TEXTS, 0, 0},                                   // 46
    {"component", Int, Z31_FIELD(component), COMPONENT_TEXTS, 0, 0},                                       // 47
    {"dipoleMode", Int, Z31_FIELD(dipoleMode), DIPOLE_MODE_TEXTS, 0, 0},                                   // 48
    {"mapSwathIndex", Int, Z31_FIELD(mapSwathIndex), MAP_SWATH_TEXTS, 0, 0},                               // 49
    {"stationIncrementAuto", Real, Z31_FIELD(stationIncrementAuto), NO_LIST, 0, 0},                        // 50
    {"stationIncrementWheel", Real, Z31_FIELD(stationIncrementWheel), NO_LIST, 0, 0},                      // 51
    {"stationIncrementManual", Real, Z31_FIELD(stationIncrementManual), NO_LIST, 0, 0},                    // 52
    {"readingPeriod", Real, Z31_FIELD(readingPeriod), NO_LIST, 0, 0},                                      // 53
    {"surveyLine", Text, Z31_FIELD(surveyLine), NO_LIST, 0, SURVEY_LINE_MAX},                              // 54
    {"lineIncrement", Real, Z31_FIELD(lineIncrement), NO_LIST, 0, 0},                                      // 55
    {"lineSequence", Int, Z31_FIELD(lineSequence), LINE_SEQUENCE_TEXTS, 0, 0},                             // 56
    {"lineDirection", Int, Z31_FIELD(lineDirection), LINE_DIRECTION_TEXTS, 0, 0},                          // 57
    {"startStation", Real, Z31_FIELD(startStation), NO_LIST, 0, 0},                                        // 58
    {"cursorSize", Int, Z31_FIELD(cursorSize), MARK_SIZE_TEXTS, 0, 0},                                     // 59
    {"positionSize", Int, Z31_FIELD(positionSize), MARK_SIZE_TEXTS, 0, 0},                                 // 60
    {"cursorColour", Long, Z31_FIELD(cursorColour), NO_LIST, 0, 0},                                        // 61
    {"positionColour", Long, Z31_FIELD(positionColour), NO_LIST, 0, 0},                                    // 62
    {"gridInterval", Real, Z31_FIELD(gridInterval), NO_LIST, 0, 0},                                        // 63
    {"mapSize", Long, Z31_FIELD(mapSize), NO_LIST, 0, 0},                                                  // 64
    {"mapGridType", Int, Z31_FIELD(mapGridType), MAP_GRID_TYPE_TEXTS, 0, 0},                               // 65
    {"linesAngle", Real, Z31_FIELD(linesAngle), NO_LIST, 0, 0},                                            // 66
    {"cursorBandIndex", Int, Z31_FIELD(cursorBandIndex), CURSOR_BAND_TEXTS, 0, 0},                         // 67
    {"coordinateDisplay", Int, Z31_FIELD(coordinateDisplay), COORDINATES_TEXTS, 0, 0},                     // 68
    {"gpsMaskEnabled", Int, Z31_FIELD(gpsMaskEnabled), ENABLED_TEXTS, 0, 0},                               // 69
    {"gpsMinQuality", Int, Z31_FIELD(gpsMinQuality), GPS_QUALITY_TEXTS, 0, 0},                             // 70
    {"gpsMinSatellites", Int, Z31_FIELD(gpsMinSatellites), NO_LIST, 0, 0},                                 // 71
    {"gpsMaxDilution", Real, Z31_FIELD(gpsMaxDilution), NO_LIST, 0, 0},                                    // 72
    {"spareReal", Real, Z31_FIELD(spareReal), NO_LIST, 0, 0},                                              // 73
    {"backgroundFileType", Int, Z31_FIELD(backgroundFileType), BACKGROUND_FILE_TYPE_TEXTS, 0, 0},          // 74
    {"backgroundDisplay", Int, Z31_FIELD(backgroundDisplay), BACKGROUND_DISPLAY_TEXTS, 0, 0},              // 75
    {"backgroundCoordinates", Int, Z31_FIELD(backgroundCoordinates), COORDINATES_TEXTS, 0, 0},             // 76
    {"backgroundEastingColumn", Int, Z31_FIELD(backgroundEastingColumn), BACKGROUND_COLUMN_TEXTS, 0, 0},   // 77
    {"backgroundNorthingColumn", Int, Z31_FIELD(backgroundNorthingColumn), BACKGROUND_COLUMN_TEXTS, 0, 0}, // 78
    {"backgroundLabelsColumn", Int, Z31_FIELD(backgroundLabelsColumn), BACKGROUND_COLUMN_TEXTS, 0, 0},     // 79
    {"backgroundDelimiter", Int, Z31_FIELD(backgroundDelimiter), BACKGROUND_DELIMITER_TEXTS, 0, 0},        // 80
    {"pseudoGgaSlam", Int, Z31_FIELD(pseudoGgaSlam), NO_LIST, 0, 0},                                       // 81
    {"rtsUnits", Int, Z31_FIELD(rtsUnits), RTS_UNITS_TEXTS, 0, 0},                                         // 82
}};

#undef Z31_FIELD

// Serves int and colour fields alike; the caller widens or reinterprets the value first.
std::string formatLong(long value)
{
    // Room for the longest 64-bit value, 20 characters with its sign, plus the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", value);
    return buf;
}

// Texts go out as single bytes, cut at their limit; a line break or NUL inside a
// text would shift every following line, so the text ends there.
std::string formatText(const std::string& text, std::size_t maxLength)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it. A text "A\r\nB" is cut to "A".
    std::size_t n = text.find_first_of(std::string_view("\r\n\0", 3));
    if (n == std::string::npos)
        n = text.size();
    // Applied after the line break cut, so the shorter of the two wins. A limit of 0 means no
    // limit.
    if (maxLength != 0 && n > maxLength)
        n = maxLength;
    // An empty text still gives an empty line, which keeps the following lines at their positions.
    return text.substr(0, n);
}

} // namespace

// The span views the static table, so callers may keep it, and index 0 is the line after the
// version line.
std::span<const SettingsLine> settingsLines() { return LINES; }

// Writes six decimals, so a value is rounded when saved: 0.1234567 is stored as 0.123457 and comes
// back as that. The decimal sign follows the C locale, here and in parseReal, so both must run
// under the same one.
std::string formatReal(double value)
{
    // "%f" of a huge value has hundreds of digits: size the buffer first.
    const int n = std::snprintf(nullptr, 0, "%f", value);
    // A negative count means the conversion failed; writing a zero keeps the line numeric.
    if (n <= 0)
        return "0.000000";
    // One character more than the text, because snprintf also writes a terminator. For 2.5 the
    // count is 8 and the buffer 9.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%f", value);
    // Drops the terminator again, which would otherwise end up in the file as a NUL byte.
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Converts in 64 bits and clamps afterwards, so the result is the same whether the platform's long
// has 32 or 64 bits. For example, 3000000000 becomes 2147483647.
long parseLong32(std::string_view text)
{
    const std::string s(text); // strtoll needs a terminated string
    // Digits beyond even 64 bits saturate inside strtoll, and the checks below then bring them to
    // the 32-bit limit.
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    // Loses nothing, since the value is within 32 bits by now and a long has at least that many.
    return static_cast<long>(v);
}

// The result is not range checked: strtod also accepts exponents, "inf" and "nan", and a number
// too large for a double gives infinity. Code that needs a finite or positive value has to test
// for it, as the update rate in settingsSummaryRows does for a period of zero or less.
double parseReal(std::string_view text)
{
    const std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

std::string formatSettingsLine(const SettingsLine& line, const SurveyConfig& cfg)
{
    // The accessor takes a mutable record; it is only read here.
    const FieldPtr field = line.field(const_cast<SurveyConfig&>(cfg));
    // The table's length limit applies to this branch alone.
    if (auto p = std::get_if<std::string*>(&field))
        return formatText(**p, line.maxLength);
    if (auto p = std::get_if<int*>(&field))
        return formatLong(**p); // "%d" and "%ld" of an int read the same
    if (auto p = std::get_if<Colour*>(&field))
        // The file's long is 32 bits wide: write the colour as that signed value,
        // so a pattern with the top bit set reads back identically.
        return formatLong(static_cast<std::int32_t>(**p));
    // Only the double alternative is left here. A new alternative in FieldPtr needs its own branch
    // in this function and in parseSettingsLine, or std::get throws.
    return formatReal(*std::get<double*>(field));
}

// Overwrites the field at once and reports no failure, so the caller cannot tell a stored 0 from
// text that is not a number. Choice values are not checked against their list, and the length
// limit is not applied to texts; for surveyLine, the reader in SettingsFile.cpp cuts the text
// right after this call. Values derived from the field are not refreshed here either.
void parseSettingsLine(const SettingsLine& line, SurveyConfig& cfg, std::string_view text)
{
    // Points into the caller's record, so the assignments below change it directly. Colours must
    // be in the signed form that formatSettingsLine writes: -1 restores the pattern with all 32
    // bits set, while the same pattern written as 4294967295 is clamped to 2147483647 first.
    const FieldPtr field = line.field(cfg);
    if (auto p = std::get_if<std::string*>(&field))
        **p = std::string(text);
    else if (auto p = std::get_if<int*>(&field))
        **p = static_cast<int>(parseLong32(text));
    else if (auto p = std::get_if<Colour*>(&field))
        **p = static_cast<Colour>(static_cast<std::int32_t>(parseLong32(text)));
    else
        *std::get<double*>(field) = parseReal(text);
}

} // namespace z31
