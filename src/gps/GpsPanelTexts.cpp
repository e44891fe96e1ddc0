/*
 * Turns GPS values into the short strings the status panel shows. Every text except the quality
 * name is printed, at least in part, by formatText, so field widths and decimals are set by the
 * printf patterns here. The grid and UTM functions first pick a length unit, convert the metres to
 * it and append that unit's suffix. Nothing is kept between calls, so they may come in any order.
 */
#include "gps/GpsPanelTexts.h"

#include "config/SettingValues.h"
#include "gps/CommaTokens.h"
#include "gps/MapUnits.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace z31 {

namespace {

// snprintf into a string of whatever length the value needs (a received "1e300" grid
// value prints 300 digits; the panel clips it).
std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the copy for a second pass must be taken before it.
    va_copy(copy, args);
    char small[64];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (length < 0) {
        // A formatting error gives an empty text.
        text.clear();
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(length));
    } else {
        // The length leaves out the terminating zero: 63 characters still fit the small buffer, 64
        // come here. The extra character makes room for that zero and is cut off again below.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(copy);
    return text;
}

constexpr const char* DEGREE_SIGN = "\xC2\xB0"; // U+00B0 in UTF-8

} // namespace

std::string satellitesText(int satellites) { return formatText("%2d", satellites); }

std::string qualityName(std::string_view token)
{
    const char c = token.empty() ? '\0' : token.front();
    switch (c) {
    case '0': return "NO FIX";
    case '1': return "AGPS";
    case '2': return "DGPS";
    default: break;
    }
    if (c >= '3' && c <= '9')
        return std::string("RTK") + c;
    return "UNKW";
}

std::string geodeticText(char hemisphere, std::string_view token, int degreeDigits)
{
    const std::size_t degrees = degreeDigits > 0 ? static_cast<std::size_t>(degreeDigits) : 0;
    std::string text(1, hemisphere);
    text += token.substr(0, degrees);
    text += DEGREE_SIGN;
    // substr throws when its start lies past the end, so the start is clamped for a short token.
    text += token.substr(std::min(degrees, token.size()), 2);
    text += '\'';
    // The fraction of a minute, from the "." on, as seconds.
    const std::size_t dot = token.find('.');
    // With 4336.5940 and two degree digits, 43 and 36 are copied as text and .5940 * 60 gives
    // 35.6400 seconds.
    const double seconds = dot == std::string_view::npos ? 0.0 : readNumber(token.substr(dot)) * 60.0;
    // The minus flag overrides the zero flag, so 5.04 prints as 5.0400 and one trailing space, not
    // with a leading zero.
    text += formatText("%-07.4f", seconds);
    text += '"';
    return text;
}

std::string gridText(double metres, int coordinateDisplay, int mapUnits)
{
    double value = metres;
    LengthUnit unit = LengthUnit::Metres;
    if (coordinateDisplay == COORDINATES_GEODETIC) {
        unit = unitOfMapUnits(mapUnits);
        value = gridMetresToUnit(metres, unit);
    } else {
        unit = unitOfCoordinateDisplay(coordinateDisplay);
        value = metresToUnit(metres, unit);
    }
    return formatText("%-12.2f %s", value, unitSuffix(unit));
}

std::string utmText(double metres, int coordinateDisplay)
{
    const LengthUnit unit = unitOfCoordinateDisplay(coordinateDisplay);
    return formatText("%12.2f %s", metresToUnit(metres, unit), unitSuffix(unit));
}

std::string zoneText(int zone) { return formatText("%-2d", zone); }

std::string dilutionText(double dilution) { return formatText(dilution >= 10.0 ? "%3.0f" : "%3.1f", dilution); }

std::string gsaDilutionText(double dilution) { return formatText("%-4.1f", dilution); }

std::string slamConfidenceText(int confidence) { return formatText(" %02d", confidence); }

std::string slamValueText(double value) { return formatText("%8.3f", value); }

} // namespace z31
