// Conversion of a column-delimited ASCII point file into background records.
#pragma once

#include "config/SurveyConfig.h"
#include "map/BackgroundConversion.h"

#include <istream>
#include <optional>
#include <string_view>

namespace z31 {

// A data line longer than this (line end not counted) is skipped and counted
// in linesTooLong rather than read in part.
constexpr int MAX_ASCII_LINE_CHARS = 255;

// The load dialog's choices as the converter needs them.
struct AsciiSettings {
    int fileType = 1;       // 1 ASCII, 2 ASCII with labels
    int coordinates = 1;    // 0 Geodetic, 1 UTM meters, 2 UTM feet, 3 UTM US Feet
    int eastingColumn = 0;  // list index: 0 is "Column 1"
    int northingColumn = 1; // list index
    int labelsColumn = 2;   // list index, used for type 2 only
    int delimiter = 1;      // 0 Space, 1 Comma, 2 Tab, 3 Semicolon
    int mapUnits = 0;       // unit of the records: 0 metres, 1 feet, 2 US survey feet

    static AsciiSettings fromConfig(const SurveyConfig& config);
};

// " ", ",", tab or ";" for delimiter 0..3; anything else is taken as a comma.
char asciiDelimiterChar(int delimiter);

// The text of 1-based column `column` of a line already trimmed (and, for the
// space delimiter, with its space runs reduced): between the (column - 1)-th
// and the column-th delimiter, spaces at the start of the rest dropped after
// every column passed over. Nothing when the line has too few delimiters.
std::optional<std::string_view> asciiColumn(std::string_view line, int column, char delimiter);

// A column read as a coordinate: trimmed of spaces, not empty, only 0-9 and
// ".", "+" or "-" first only; read as a decimal number up to a second "."
// (a text of only a sign and points reads as 0). Nothing for any other text.
std::optional<double> asciiNumber(std::string_view columnText);

// Easting and northing in map units of one line's two numbers, by the
// coordinate type (Geodetic: longitude and latitude in degrees, projected in
// the zone of the point's own longitude).
struct AsciiPoint {
    double easting = 0.0;
    double northing = 0.0;
};
AsciiPoint asciiToMapUnits(double eastingValue, double northingValue, int coordinates, int mapUnits);

// convertAsciiFile: every line ended by a line feed (CR LF or LF) of the
// source. Empty lines and lines beginning with "/" are skipped, a line
// beginning with "b" or "B" gives a break, a data line without two valid
// coordinates is dropped silently. Reads to the end of the stream.
BackgroundConversion convertAsciiFile(std::istream& source, const AsciiSettings& settings);
BackgroundConversion convertAsciiText(std::string_view bytes, const AsciiSettings& settings);

} // namespace z31
