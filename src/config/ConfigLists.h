// The choice lists of the settings, in list order, as the dialogs show them, and
// the bounds-safe helpers that turn a stored index into a value.
//
// Stored indexes are never range-checked when the settings file is read: an index
// outside its list stays in the record unchanged (a dialog then shows no
// selection). Every point of use goes through one of the helpers below instead:
//   listText(list, i)        outside the list -> "" (no text)
//   mapSwathWidth(i)         outside 0..7     -> 1.0, the default "1.0" entry
//   geometryUnitFactor(i)    outside 0..3     -> 1.0, "meters" (offsets are stored in metres)
//   clampCursorSize(i)       clamped into 0..5 (cursorSize, positionSize)
//   clampCursorBandIndex(i)  clamped into 0..6 ("10" .. "40" %)
#pragma once

#include "platform/ListTexts.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace z31 {

namespace lists {

// surveyMode: the Survey Setup dialog offers Auto only (1 Wheel and 2 Manual have no text).
inline constexpr std::string_view SURVEY_MODE_TEXTS[] = {"Auto"};

// component
inline constexpr std::string_view COMPONENT_TEXTS[] = {"Both", "Inphase"};

// dipoleMode
inline constexpr std::string_view DIPOLE_MODE_TEXTS[] = {"Vertical", "Horizontal"};

// lineSequence
inline constexpr std::string_view LINE_SEQUENCE_TEXTS[] = {"Alternate", "One Way"};

// lineDirection
inline constexpr std::string_view LINE_DIRECTION_TEXTS[] = {"West", "South", "North", "East"};

// instrumentEnabled ("EM31-MK2 State:"), gpsInput ("GPS Input:"), gpsMaskEnabled ("Warning:")
inline constexpr std::string_view ENABLED_TEXTS[] = {"Disabled", "Enabled"};

// em31Type ("EM31-MK2 Type:")
inline constexpr std::string_view EM31_TYPE_TEXTS[] = {"Standard", "Short"};

// instrumentPort, gpsPort: index 0 is COM1
inline constexpr std::string_view COM_PORT_TEXTS[] = {
    "COM1:",  "COM2:",  "COM3:",  "COM4:",  "COM5:",  "COM6:",  "COM7:",  "COM8:",  "COM9:",  "COM10:", "COM11:",
    "COM12:", "COM13:", "COM14:", "COM15:", "COM16:", "COM17:", "COM18:", "COM19:", "COM20:", "COM21:", "COM22:",
    "COM23:", "COM24:", "COM25:", "COM26:", "COM27:", "COM28:", "COM29:", "COM30:", "COM31:", "COM32:", "COM33:",
    "COM34:", "COM35:", "COM36:", "COM37:", "COM38:", "COM39:", "COM40:", "COM41:", "COM42:", "COM43:", "COM44:",
    "COM45:", "COM46:", "COM47:", "COM48:", "COM49:", "COM50:", "COM51:", "COM52:", "COM53:", "COM54:", "COM55:",
    "COM56:", "COM57:", "COM58:", "COM59:", "COM60:", "COM61:", "COM62:", "COM63:", "COM64:", "COM65:", "COM66:",
    "COM67:", "COM68:", "COM69:", "COM70:", "COM71:", "COM72:", "COM73:", "COM74:", "COM75:", "COM76:", "COM77:",
    "COM78:", "COM79:", "COM80:", "COM81:", "COM82:", "COM83:", "COM84:", "COM85:", "COM86:", "COM87:", "COM88:",
    "COM89:", "COM90:", "COM91:", "COM92:", "COM93:", "COM94:", "COM95:", "COM96:", "COM97:", "COM98:", "COM99:"};

// pauseKey ("Pause Key:")
inline constexpr std::string_view PAUSE_KEY_TEXTS[] = {"any key", "<Enter>", "<Space Bar>", "<P>"};

// speedUnits ("Speed Bar Units:")
inline constexpr std::string_view SPEED_UNITS_TEXTS[] = {"meters/s", "feet/s", "km/h", "mph"};

// coordinateDisplay ("Coordinates Display:"), backgroundCoordinates ("Coordinates Type:")
inline constexpr std::string_view COORDINATES_TEXTS[] = {"Geodetic", "UTM meters", "UTM feet", "UTM US Feet"};

// nmeaData ("NMEA Data:")
inline constexpr std::string_view NMEA_DATA_TEXTS[] = {"GGA/GSA",        "GGA",       "POS", "LLK", "LLQ", "GLL", "GGK",
                                                       "RTS pseudo-GGA", "pseudo-GLL"};

// gpsBaudIndex ("Baud Rate:")
inline constexpr std::string_view GPS_BAUD_TEXTS[] = {"4800", "9600", "19200", "38400", "57600", "115200"};

// gpsDataBitsIndex ("Data Bits:")
inline constexpr std::string_view GPS_DATA_BITS_TEXTS[] = {"7", "8"};

// gpsParityIndex ("Parity:")
inline constexpr std::string_view GPS_PARITY_TEXTS[] = {"No", "Even", "Odd"};

// gpsStopBitsIndex ("Stop Bits:")
inline constexpr std::string_view GPS_STOP_BITS_TEXTS[] = {"1", "2"};

// rtsUnits ("RTS Units:")
inline constexpr std::string_view RTS_UNITS_TEXTS[] = {"meters or feet", "US Survey Feet"};

// gpsMinQuality ("Quality:")
inline constexpr std::string_view GPS_QUALITY_TEXTS[] = {"Raw (AGPS)", "DGPS", "RTK 3", "RTK 4", "RTK 5"};

// gpsMinSatellites: list index i is i + GPS_SATELLITES_FIRST satellites
inline constexpr std::string_view GPS_SATELLITES_TEXTS[] = {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

// geometryUnits: units in which the Geometry Setup dialog shows the offsets
inline constexpr std::string_view GEOMETRY_UNITS_TEXTS[] = {"meters", "centimeters", "feet", "inches"};

// mapUnits ("Map Units:")
inline constexpr std::string_view MAP_UNITS_TEXTS[] = {"meters", "feet", "US Survey Feet"};

// colourMapView
inline constexpr std::string_view COLOUR_MAP_VIEW_TEXTS[] = {"Sensor Positions, No Color Image",
                                                             "Conductivity Color Map", "Inphase Color Map"};

// mapSwathIndex ("Map Swath:"), widths in map units
inline constexpr std::string_view MAP_SWATH_TEXTS[] = {"0.25", "0.5", "1.0", "2.0", "3.0", "4.0", "5.0", "10.0"};

// mapGridType
inline constexpr std::string_view MAP_GRID_TYPE_TEXTS[] = {"Basic Grid", "Parallel Lines"};

// cursorBandIndex ("Cursor Band (along edges):", "% of Size")
inline constexpr std::string_view CURSOR_BAND_TEXTS[] = {"10", "15", "20", "25", "30", "35", "40"};

// cursorSize ("Cursor Size"), positionSize ("Position Size"): radio buttons 0 to 5
inline constexpr std::string_view MARK_SIZE_TEXTS[] = {"1 ", "2 ", "3 ", "4 ", "5 ", "6 "};

// profileThickness: stored as list index + 1 (pixels)
inline constexpr std::string_view PROFILE_THICKNESS_TEXTS[] = {"1 pixel", "2 pixels", "3 pixels", "4 pixels"};

// profileThickness/profileColour entries 0..3 (4..7 are stored and read back only)
inline constexpr std::string_view PROFILE_CURVE_TEXTS[] = {"Conductivity/Vertical", "Conductivity/Horizontal",
                                                           "Inphase/Vertical", "Inphase/Horizontal"};

// gridLinesFor ("Display Grid Lines for:")
inline constexpr std::string_view GRID_LINES_FOR_TEXTS[] = {"Conductivity", "Inphase"};

// backgroundFileType
inline constexpr std::string_view BACKGROUND_FILE_TYPE_TEXTS[] = {"Quorvan Zandor/Vennard/Corvel Data File",
                                                                  "Column Delimited ASCII Text File",
                                                                  "Column Delimited ASCII Text File with Labels"};

// backgroundDisplay: 0..8 separate marks, 9..11 joined by a line
inline constexpr std::string_view BACKGROUND_DISPLAY_TEXTS[] = {
    "Display Positions as Separate Small Dots",      "Display Positions as Separate Medium Dots",
    "Display Positions as Separate Large Dots",      "Display Positions as Separate Small Squares",
    "Display Positions as Separate Medium Squares",  "Display Positions as Separate Large Squares",
    "Display Positions as Separate Small Triangles", "Display Positions as Separate Medium Triangles",
    "Display Positions as Separate Large Triangles", "Display Positions Joined by Thin Line",
    "Display Positions Joined by Medium Line",       "Display Positions Joined by Thick Line"};

// backgroundEastingColumn ("Longitude/Easting:"), backgroundNorthingColumn ("Latitude/Northing:"), backgroundLabelsColumn ("Labels Column:")
inline constexpr std::string_view BACKGROUND_COLUMN_TEXTS[] = {
    "Column 1",  "Column 2",  "Column 3",  "Column 4",  "Column 5",  "Column 6",  "Column 7",  "Column 8",
    "Column 9",  "Column 10", "Column 11", "Column 12", "Column 13", "Column 14", "Column 15", "Column 16",
    "Column 17", "Column 18", "Column 19", "Column 20", "Column 21", "Column 22", "Column 23", "Column 24"};

// backgroundDelimiter ("Column Delimiter:")
inline constexpr std::string_view BACKGROUND_DELIMITER_TEXTS[] = {"  Space", ", Comma", "  Tab", "; Semicolon"};

// Numeric values behind the lists above, same order.
inline constexpr double MAP_SWATH_WIDTHS[] = {0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 10.0};
inline constexpr int MAP_SWATH_DEFAULT_INDEX = 2;
inline constexpr double GEOMETRY_UNIT_FACTORS[] = {1.0, 0.01, 0.3048, 0.0254};
inline constexpr int GPS_SATELLITES_FIRST = 3;

} // namespace lists

// The text at index in list, or an empty text when index lies outside it.
constexpr std::string_view listText(ListTexts list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

// Swath width in map units for mapSwathIndex; outside the list the default 1.0.
constexpr double mapSwathWidth(int mapSwathIndex)
{
    constexpr int n = static_cast<int>(std::size(lists::MAP_SWATH_WIDTHS));
    if (mapSwathIndex < 0 || mapSwathIndex >= n)
        return lists::MAP_SWATH_WIDTHS[lists::MAP_SWATH_DEFAULT_INDEX];
    return lists::MAP_SWATH_WIDTHS[mapSwathIndex];
}

// Metres per dialog unit for geometryUnits; outside the list 1.0 (metres).
constexpr double geometryUnitFactor(int geometryUnits)
{
    constexpr int n = static_cast<int>(std::size(lists::GEOMETRY_UNIT_FACTORS));
    if (geometryUnits < 0 || geometryUnits >= n)
        return 1.0;
    return lists::GEOMETRY_UNIT_FACTORS[geometryUnits];
}

constexpr int clampCursorSize(int size) { return size < 0 ? 0 : (size > 5 ? 5 : size); }
constexpr int clampCursorBandIndex(int index) { return index < 0 ? 0 : (index > 6 ? 6 : index); }

// Map cursor in pixels: outer 2i + 7, inner i + 3, except the largest size,
// which is drawn 19/9 rather than 17/8. The index is clamped into 0..5.
constexpr int cursorOuterPixelsFor(int cursorSize)
{
    const int i = clampCursorSize(cursorSize);
    return i == 5 ? 19 : 2 * i + 7;
}
constexpr int cursorInnerPixelsFor(int cursorSize)
{
    const int i = clampCursorSize(cursorSize);
    return i == 5 ? 9 : i + 3;
}

// Cursor band along the map edges in percent of the window size: 10 + 5 * index,
// the index clamped into 0..6.
constexpr int cursorBandPercentFor(int cursorBandIndex) { return 10 + 5 * clampCursorBandIndex(cursorBandIndex); }

} // namespace z31
