// The texts the position and dilution handlers put into the GPS fields of the status
// panel. The engine builds every text; the panel only fills a field and draws it.
// Texts are UTF-8 (the geodetic form carries the degree sign U+00B0).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace z31 {

// Shown in the latitude and longitude fields for an invalid fix.
inline constexpr const char* INVALID_POSITION_TEXT = "     N/A     ";
// Shown in the dilution field when a GSA sentence carries no PDOP.
inline constexpr const char* NO_DILUTION_TEXT = "N/A";

// One entry per field written by a sentence. An empty optional leaves the field as it
// is; an empty string clears it (fill only); any other text replaces it.
struct GpsPanelTexts {
    std::optional<std::string> satellites;
    std::optional<std::string> quality;
    // Row of latitude or, for grid and UTM display, northing (the panel picks the
    // rectangle from its labels); likewise longitude or easting.
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> dilution;
    std::optional<std::string> zone;
    // Drawn in the dilution field with the SLAM pseudo-GGA, on the warning brush
    // when slamConfidenceWarning is set (confidence 0).
    std::optional<std::string> slamConfidence;
    bool slamConfidenceWarning = false;
    std::optional<std::string> slamR;
    std::optional<std::string> slamP;
    std::optional<std::string> slamY;
};

std::string satellitesText(int satellites); // "%2d"
// Name of the fix quality by the first character of its token: "NO FIX", "AGPS",
// "DGPS", "RTK3".."RTK9", anything else (an empty token too) "UNKW".
std::string qualityName(std::string_view token);
// Geodetic form of a ddmm.mmmm (degreeDigits 2) or dddmm.mmmm (3) token, e.g.
// N43°36'35.6400" : letter, degree digits, degree sign, minute digits, apostrophe,
// seconds "%-07.4f", double quote. The token must be at least degreeDigits + 2 long.
std::string geodeticText(char hemisphere, std::string_view token, int degreeDigits);
// A received grid coordinate: "%-12.2f m", " ft" or " USft" by coordinateDisplay 1..3;
// 0 (Geodetic) by mapUnits with the grid factors. Out-of-range codes show metres.
std::string gridText(double metres, int coordinateDisplay, int mapUnits);
// A UTM coordinate for coordinateDisplay 1..3: "%12.2f m", " ft" or " USft" of the
// exact feet. Out-of-range codes show metres.
std::string utmText(double metres, int coordinateDisplay);
std::string zoneText(int zone);                 // "%-2d"
std::string dilutionText(double dilution);      // "%3.0f" from 10 on, else "%3.1f"
std::string gsaDilutionText(double dilution);   // "%-4.1f"
std::string slamConfidenceText(int confidence); // " %02d"
std::string slamValueText(double value);        // "%8.3f"

} // namespace z31
