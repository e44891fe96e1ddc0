// The rules behind the Map Display Options dialog: how its entries are read,
// corrected and stored, which live choices of the colour map view are refused,
// the unit words that follow the units list, and the change mask that tells the
// logging window what to rebuild. The dialog itself only moves values between
// its controls and these functions.
#pragma once

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "map/MapView.h" // GRID_INTERVAL_MIN

#include <string>
#include <string_view>

namespace z31 {

// displayChangeMask bits: set when on OK the value differs from the value at opening.
inline constexpr int CHANGED_POSITION_SIZE = 2;
inline constexpr int CHANGED_POSITION_COLOUR = 4;
inline constexpr int CHANGED_COLOUR_MAP_VIEW = 8;
inline constexpr int CHANGED_MAP_GRID_TYPE = 32;
inline constexpr int CHANGED_GRID_INTERVAL = 64;
inline constexpr int CHANGED_LINES_ANGLE = 128;
inline constexpr int CHANGED_MAP_SIZE = 256;
inline constexpr int CHANGED_MAP_UNITS = 512;
// The other settings changes, set when OK leaves a value other than it found.
inline constexpr int CHANGED_PROFILE_DISPLAY = 1 << 10;    // curve colours, thicknesses, grid lines
inline constexpr int CHANGED_READING_SCALES = 1 << 11;     // any of the four readings limits
inline constexpr int CHANGED_COLOUR_SCALE = 1 << 12;       // the limits of the colour map shown
inline constexpr int CHANGED_SPEED_BAR = 1 << 13;          // speed bar scale or units
inline constexpr int CHANGED_AUDIO_OPTIONS = 1 << 14;      // ticks, disconnection alarm, mask warning
inline constexpr int CHANGED_GPS_MASK = 1 << 15;           // the GPS warning mask
inline constexpr int CHANGED_COORDINATE_DISPLAY = 1 << 16; // the GPS panel's coordinate units
inline constexpr int CHANGED_SETUP = 1 << 17;              // Survey, System, Geometry or GPS Port Setup
inline constexpr int CHANGED_CURSOR_BAND = 1 << 18;        // the map's cursor band
inline constexpr int CHANGED_GRID_UNDER_SWATHS = 1 << 19;  // the live grid under the swaths on or off

inline constexpr std::string_view INPHASE_FIXED_TEXT = "Inphase mode is fixed in the Survey Setup dialog";
inline constexpr std::string_view GXY_POSITIONS_ONLY_TEXT = "Only sensor position avaiable for GXY format";
inline constexpr std::string_view WARNING_TITLE = "WARNING";

inline constexpr std::string_view COLOUR_MAP_VIEW_NOTE =
    "Colour Map View - Sensors positions and amplitude are represented by bars creating continuous colour "
    "image for the selected EM31-MK2 component.";

// ---- Reading the entries (text that is not a number reads as 0, then the
// corrections below apply).

// The integer part of the map size entry, at least 1 ("12.7" -> 12, "0" or junk -> 1),
// and never beyond the int range.
int mapSizeFromText(std::string_view text);
// The grid interval entry, at least 0.5 map unit.
double gridIntervalFromText(std::string_view text);
// The lines angle entry as typed (no fold), for the live preview.
double linesAngleFromText(std::string_view text);

// The angle folded into -90..90: (90, 180] less 180, [-180, -90] plus 180,
// outside [-180, 180] (or not a number) 0. So 135 -> -45, -135 -> 45, 200 -> 0,
// 90 stays 90 and -90 becomes 90.
double foldLinesAngle(double degrees);

// ---- Swath

struct SwathExtents {
    double swathWidth = 1.0;     // map units
    double halfWidthLeft = 0.2;  // 0.5 w + gpsOffsetX
    double halfWidthRight = 0.8; // w - halfWidthLeft
};
// The footprint for mapSwathIndex (outside the list: the default width 1.0).
SwathExtents swathExtentsFor(int mapSwathIndex, double gpsOffsetX);

// ---- Words and labels

// After the map size and swath: "metres", "feet", "US feet".
std::string_view mapUnitWord(int mapUnits);
// After the grid interval: "m", "feet", "USft".
std::string_view intervalUnitWord(int mapUnits);
// "Lines Interval:" for parallel lines, "Grid Interval:" for the basic grid.
std::string_view intervalLabel(int mapGridType);

// The entries as the dialog shows them: "%d", "%.2f", "%.2f".
std::string mapSizeText(int mapSize);
std::string twoDecimalsText(double value);

// ---- Colour map view

// The view the dialog opens with: an inphase-only survey with the instrument
// enabled shows the inphase map where the conductivity map was chosen.
int openingColourMapView(const SurveyConfig& cfg);

// What a choice in the view list becomes while the dialog is open; `warning` is
// empty when the choice stands, else the text of the "WARNING" message shown.
struct ViewChoice {
    int view = VIEW_POSITIONS;
    std::string_view warning;
};
ViewChoice chooseColourMapView(int instrumentEnabled, int component, int chosen);

// The view stored on OK: the list's choice, or 0 without the instrument (and
// for no selection, as from a damaged settings file).
int colourMapViewOnOk(int instrumentEnabled, int chosen);

// ---- Opening, OK and Cancel

// The values before a change, for the change mask.
struct MapDisplaySnapshot {
    int mapSize = 0;
    double linesAngle = 0.0;
    double gridInterval = 0.0;
    int mapGridType = 0;
    int mapUnits = 0;
    Colour cursorColour = 0;
    Colour positionColour = 0;
    int cursorSize = 0;
    int positionSize = 0;
    int colourMapView = 0;
    int gridUnderSwaths = 0;
};
MapDisplaySnapshot takeMapDisplaySnapshot(const SurveyConfig& cfg);

// The entries the dialog takes on OK (the grid type, sizes and colours are in
// the record already, stored live).
struct MapDisplayEntries {
    int mapUnits = 0;
    int colourMapView = 0;
    std::string_view mapSizeText;
    int mapSwathIndex = 0;
    std::string_view gridIntervalText;
    std::string_view linesAngleText;
};

// Stores the entries with their corrections and the derived swath extents, and
// returns the change mask against `kept`. The caller saves the settings file.
int applyMapDisplayOptions(SurveyConfig& cfg, const MapDisplayEntries& entries, const MapDisplaySnapshot& kept);

// What the dialog hands back on OK: the controls it changes as they are used
// (grid type, mark sizes and colours) and its entries as typed.
struct MapDisplayValues {
    int mapGridType = 0;
    int cursorSize = 0;
    int positionSize = 0;
    Colour cursorColour = 0;
    Colour positionColour = 0;
    int mapUnits = 0;
    int colourMapView = 0;
    std::string mapSizeText;
    int mapSwathIndex = 0;
    std::string gridIntervalText;
    std::string linesAngleText;
    // The grid under the swaths: a choice of the session, not in the settings file.
    int gridUnderSwaths = 0;
};

// OK of Map Display Options: stores every value with the corrections of
// applyMapDisplayOptions and returns the change mask against the record as it
// was (the caller saves the settings file).
int applyMapDisplayValues(SurveyConfig& cfg, const MapDisplayValues& values);

// The change mask: cursor colour and size never count, as the cursor is drawn
// again at every position anyway.
int displayChangeMask(const MapDisplaySnapshot& kept, const SurveyConfig& now);

} // namespace z31
