// What the GPS Port Setup, GPS Warning Mask and Coordinates Display Units
// dialogs show for each NMEA data kind, and how their selections go into the
// settings. The dialogs only move values between their controls and these.
#pragma once

#include "config/ConfigLists.h"
#include "config/SurveyConfig.h"

#include <string>
#include <string_view>

namespace z31 {

inline constexpr std::string_view NOT_APPLICABLE_LABEL = "N/A";

// The dilution label of kind 4 is spelt three ways: "Quality [m]" when the
// setup dialog opens, "Quality[m]" after the kind was changed in it, and
// "Quality (m)" in the mask dialog.
enum class DilutionLabelStyle { SetupOpening, SetupChanged, MaskDialog };

struct GpsKindView {
    std::string warningLabel;    // "Warning" or "N/A"
    std::string qualityLabel;    // "Quality" or "N/A"
    std::string satellitesLabel; // "Satellites" or "N/A"
    std::string dilutionLabel;   // "PDOP", "HDOP", "GDOP", ... or "N/A"
    // Warning, quality, dilution and satellites controls of the setup dialog
    // (the mask dialog keeps its controls enabled whatever the kind).
    bool maskControlsEnabled = true;
    // "pseudo-GGA by SLAM RTS", "RTS Units:" and the RTS units list.
    bool rtsControlsEnabled = false;
};

// Kinds 5 (GLL), 7 (RTS pseudo-GGA) and 8 (pseudo-GLL) carry no quality,
// satellites or dilution the mask could judge.
bool nmeaKindHasMask(int nmeaData);
bool nmeaKindUsesRts(int nmeaData); // kind 7 only
std::string dilutionLabel(int nmeaData, DilutionLabelStyle style);
GpsKindView gpsKindView(int nmeaData, DilutionLabelStyle style);

// Dilution as the dialogs show it ("%.1f") and read it back: at most 31
// characters, read like strtod; a text that is not a number reads as 0.
std::string dilutionFieldText(double dilution);
double dilutionFromFieldText(std::string_view text);

// A list selection into a stored index: a list without a selection (the stored
// index was outside the list) keeps the stored value.
int selectionOr(int selectedIndex, int stored);
// gpsMinSatellites <-> the "3" ... "12" list.
int satellitesIndex(int gpsMinSatellites);
int satellitesFromIndex(int selectedIndex, int stored);

// The controls of the GPS Port Setup dialog, as list indexes and texts.
struct GpsPortSelections {
    int gpsInput = 0;
    int nmeaData = 0;
    int gpsPort = 0;
    int baudIndex = 0;
    int dataBitsIndex = 0;
    int parityIndex = 0;
    int stopBitsIndex = 0;
    int rtsUnits = 0;
    bool pseudoGgaSlam = false;
    int maskEnabled = 0;
    int minQuality = 0;
    int satellitesIndex = 0;
    std::string dilution;
    bool audioWarning = false;
};

GpsPortSelections gpsPortSelections(const SurveyConfig& cfg);
// Stores the selections; the narrow form has no SLAM check box, so it stores
// pseudoGgaSlam off. Returns mapVisible: true when GPS input is Enabled.
bool applyGpsPortSelections(SurveyConfig& cfg, const GpsPortSelections& s, bool narrow);

// The GPS Warning Mask dialog's controls.
struct GpsMaskSelections {
    int maskEnabled = 0;
    int minQuality = 0;
    int satellitesIndex = 0;
    std::string dilution;
    bool audioWarning = false;
};

GpsMaskSelections gpsMaskSelections(const SurveyConfig& cfg);
void applyGpsMaskSelections(SurveyConfig& cfg, const GpsMaskSelections& s);

// Coordinates display units. Kinds 3, 4 and 7 deliver grid coordinates, so
// they offer only the three grid units and the list index is
// coordinateDisplay - 1 (a stored 0, geodetic, is shown as the first entry).
bool nmeaKindIsGrid(int nmeaData);
ListTexts coordinatesUnitsTexts(int nmeaData);
int coordinatesUnitsIndex(int nmeaData, int coordinateDisplay);
int coordinateDisplayFromIndex(int nmeaData, int selectedIndex, int stored);

// What the Set Coordinates Display Units dialog hands back on OK.
struct CoordinatesUnitsValues {
    int coordinateDisplay = 0;
};

namespace lists {
// The Coordinates Display Units list for kinds that deliver latitude and longitude.
inline constexpr std::string_view COORDINATES_UNITS_TEXTS[] = {"Geodetic Lat/Lon", "UTM meters", "UTM feet",
                                                               "UTM US Feet"};
} // namespace lists

} // namespace z31
