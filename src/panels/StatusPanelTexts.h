// The status panels' own texts: labels chosen by the data kind and the
// coordinate display, the placeholders drawn at paint, the top row's texts,
// the instrument settings block and the pause hint.
#pragma once

#include "config/RunState.h"
#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "panels/StatusPanelLayout.h"
#include "platform/Ticks.h"

#include <array>
#include <string>
#include <string_view>

namespace z31 {

inline constexpr const char* GPS_DISABLED_TEXT = "GPS Disabled";
inline constexpr const char* QUALITY_PLACEHOLDER = "RTS";
inline constexpr const char* DILUTION_PLACEHOLDER = "N/A";
inline constexpr const char* MARKER_TEXT = "Marker";

// Kind 7 (RTS pseudo-GGA) with the SLAM extension.
constexpr bool slamInput(int nmeaData, bool pseudoGgaSlam) { return nmeaData == NMEA_RTS_PSEUDO_GGA && pseudoGgaSlam; }
// Kinds 7 and 8 carry no satellite count.
constexpr bool showsSatellites(int nmeaData) { return nmeaData != NMEA_RTS_PSEUDO_GGA && nmeaData != NMEA_PSEUDO_GLL; }
// Latitude and longitude are shown only for the geographic display of kinds 0..6.
constexpr bool showsGeodetic(int nmeaData, int coordinateDisplay)
{
    return coordinateDisplay == COORDINATES_GEODETIC && nmeaData >= NMEA_GGA_GSA && nmeaData <= NMEA_GGK;
}
constexpr bool showsZone(int coordinateDisplay) { return coordinateDisplay != COORDINATES_GEODETIC; }

// "PDOP:", "HDOP:" (kind 1), "GDOP:" (3, 4) or "SLAM Conf.:" (7 with SLAM).
const char* dilutionLabel(int nmeaData, bool pseudoGgaSlam);
const char* latitudeLabel(int nmeaData, int coordinateDisplay);  // "Lat:" or "N:"
const char* longitudeLabel(int nmeaData, int coordinateDisplay); // "Lon:" or "E:"

// "File:" and eight spaces while monitoring, else "File: " and the file name.
std::string fileFieldText(RunState runState, std::string_view fileName);
// "Map Size:%5ld m", " ft" or " US-ft" by mapUnits (0, 1, 2).
std::string mapSizeText(long mapSize, int mapUnits);
// Live map: 12 spaces, "Conductivity", "Inphase" by colourMapView; in review
// "Review Conductivity", "Review Inphase" (12 spaces for 0).
std::string mapLayerTitle(int colourMapView, bool review);
std::string stationText(double station);     // "%-11.2f"
std::string totalStationsText(int count);    // "%-7d"
std::string positionsPlaceholder(int count); // "%-6d"
std::string speedScaleText(double speed);    // "%0.1f"

// The ground the swath has covered, either side of the speed: "Covered: 1234
// m²", the area in square map units ("ft²" for either foot), from 100 000
// square units on in hectares or acres so the text keeps the sample's width;
// and its share of the convex hull of every bar end, "28 % of hull".
struct CoverageTexts {
    std::string area;
    std::string share;
};
CoverageTexts coverageTexts(double area, double share, int mapUnits);
inline constexpr const char* COVERED_AREA_SAMPLE = "Covered: 99999 ft\u00b2";
inline constexpr const char* COVERED_SHARE_SAMPLE = "100 % of hull";

// The two lines of the pause hint by pauseKey (0 any key, 1 Enter, 2 Space, 3 P).
std::array<std::string, 2> pauseHintLines(int pauseKey);

// The three lines under the bars: what is recorded, or that the instrument is off.
struct InstrumentLine {
    std::string text;
    PanelFont font = PanelFont::Panel;
    int indent = 0; // pixels right of the bars' left edge
};
std::array<InstrumentLine, 3> instrumentBlockLines(bool instrumentEnabled, int dipoleMode, int component);

// The colour legend's texts beside the map: the unit of the scale the colour
// map shows and its maximum, middle and minimum as the colour bar labels
// them; all empty in the positions view, which has no legend.
struct LegendTexts {
    std::string unit, maximum, middle, minimum;
    bool shown() const { return !unit.empty(); }
    bool operator==(const LegendTexts&) const = default;
};
LegendTexts legendTexts(const SurveyConfig& config);

// What every field shows at a full repaint before any data arrives. The run
// state text and the elapsed time follow the run status texts.
struct PanelPlaceholderValues {
    RunState runState = RunState::Monitoring;
    RunMode runMode = RunMode::Auto;
    std::string fileName;
    std::string surveyLine;
    double station = 0.0;
    int totalStations = 0;
    Tick elapsedMs = 0; // ms of logging
    int positionCount = 0;
    long mapSize = 40;
    int mapUnits = 0;
    int colourMapView = 1;
    bool review = false;
    int nmeaData = 1;
    bool pseudoGgaSlam = false;
};
std::array<std::string, PANEL_FIELD_COUNT> panelPlaceholders(const PanelPlaceholderValues& v);

} // namespace z31
