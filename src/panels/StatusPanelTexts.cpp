/*
 * Turns survey state and settings into the strings the status panels show: field labels, the top
 * row's texts, coverage figures, the pause hint, the instrument block and the colour legend. The
 * functions keep no state between calls; settings arrive as arguments and finished text goes back,
 * by value or as a pointer to a string literal. panelPlaceholders combines several of the smaller
 * formatters into one array indexed by PanelField.
 */
#include "panels/StatusPanelTexts.h"

#include "config/SettingValues.h"
#include "map/ColourScale.h"
#include "platform/TextFormat.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31 {

namespace {

// As long as "Conductivity". It is built during static initialization, so mapLayerTitle must not
// be called from another file's static initializer.
const std::string TWELVE_SPACES(12, ' ');

} // namespace

const char* dilutionLabel(int nmeaData, bool pseudoGgaSlam)
{
    switch (nmeaData) {
    case NMEA_GGA: return "HDOP:";
    case NMEA_LLK:
    case NMEA_LLQ: return "GDOP:";
    case NMEA_RTS_PSEUDO_GGA: return pseudoGgaSlam ? "SLAM Conf.:" : "PDOP:";
    default: return "PDOP:";
    }
}

// Uses the same test as longitudeLabel, so the two labels switch together. A geodetic display
// still gives "N:" when the data kind is outside the range showsGeodetic accepts.
const char* latitudeLabel(int nmeaData, int coordinateDisplay)
{
    return showsGeodetic(nmeaData, coordinateDisplay) ? "Lat:" : "N:";
}

const char* longitudeLabel(int nmeaData, int coordinateDisplay)
{
    return showsGeodetic(nmeaData, coordinateDisplay) ? "Lon:" : "E:";
}

std::string fileFieldText(RunState runState, std::string_view fileName)
{
    if (runState == RunState::Monitoring)
        return "File:        ";
    return "File: " + std::string(fileName);
}

// The number is padded on the left to five characters, so 40 gives "Map Size:   40 m"; longer
// numbers widen the text. An unknown unit reads as metres.
std::string mapSizeText(long mapSize, int mapUnits)
{
    const char* unit = mapUnits == MAP_UNITS_FEET ? "ft" : mapUnits == MAP_UNITS_US_SURVEY_FEET ? "US-ft" : "m";
    return format("Map Size:%5ld %s", mapSize, unit);
}

CoverageTexts coverageTexts(double area, double share, int mapUnits)
{
    const bool metres = mapUnits == MAP_UNITS_METRES;
    CoverageTexts t;
    // The limit is where "%.0f" would round up to a sixth digit: 99999.4 still prints as 99999,
    // while 123456 square metres becomes "12.3 ha". Negative areas print as 0.
    if (!(area < 99999.5))
        t.area = format("Covered: %.1f %s", metres ? area / 10000.0 : area / 43560.0, metres ? "ha" : "ac");
    else
        t.area = format("Covered: %.0f %s", std::max(area, 0.0), metres ? "m\u00b2" : "ft\u00b2");
    // Rounding before formatting sends exact halves up, where "%.0f" alone may round them to even:
    // 0.125 gives 13, not 12. The clamp holds the result within 0 to 100.
    t.share = format("%.0f %% of hull", std::round(100.0 * std::clamp(share, 0.0, 1.0)));
    return t;
}

std::string mapLayerTitle(int colourMapView, bool review)
{
    if (colourMapView == VIEW_CONDUCTIVITY)
        return review ? "Review Conductivity" : "Conductivity";
    if (colourMapView == VIEW_INPHASE)
        return review ? "Review Inphase" : "Inphase";
    return TWELVE_SPACES;
}

// Left-aligned and padded with trailing spaces to a minimum width, so 12.5 becomes "12.50" and six
// spaces. Longer values are not cut.
std::string stationText(double station) { return format("%-11.2f", station); }
std::string totalStationsText(int count) { return format("%-7d", count); }
std::string positionsPlaceholder(int count) { return format("%-6d", count); }
std::string speedScaleText(double speed) { return format("%0.1f", speed); }

std::array<std::string, 2> pauseHintLines(int pauseKey)
{
    const char* second = "press any key to pause";
    switch (pauseKey) {
    case PAUSE_KEY_ENTER: second = "press <ENTER> to pause"; break;
    case PAUSE_KEY_SPACE: second = "<Space Bar> to pause"; break;
    case PAUSE_KEY_P: second = "press key <P> pause"; break;
    // An unrecognised key setting keeps the any-key wording set above.
    default: break;
    }
    return {"Tap/Click PAUSE button or", second};
}

// When the instrument is disabled, the dipole and component settings are ignored. Otherwise any
// value other than horizontal reads as vertical, and any other than inphase as both.
std::array<InstrumentLine, 3> instrumentBlockLines(bool instrumentEnabled, int dipoleMode, int component)
{
    if (!instrumentEnabled)
        return {InstrumentLine{"Instrument", PanelFont::Value, 0}, InstrumentLine{"Disabled", PanelFont::Value, 0},
                InstrumentLine{"GXY Mode", PanelFont::Panel, 0}};
    return {
        InstrumentLine{"Selected for file :", PanelFont::Panel, 0},
        InstrumentLine{dipoleMode == DIPOLE_HORIZONTAL ? "Dipole: Horiz." : "Dipole: Vertical", PanelFont::Panel, 7},
        InstrumentLine{component == COMPONENT_INPHASE ? "Component: Inph." : "Component: Both", PanelFont::Panel, 7}};
}

LegendTexts legendTexts(const SurveyConfig& config)
{
    const std::string unit = colourScaleUnit(config.colourMapView);
    // An empty unit leaves all four texts empty, which makes LegendTexts::shown() false.
    if (unit.empty())
        return {};
    const ColourScaleLimits scale = colourScaleLimits(config);
    // The middle label is the arithmetic mean of the limits: -20 and 100 give 40.
    return {unit, colourScaleText(scale.maximum), colourScaleText((scale.minimum + scale.maximum) / 2.0),
            colourScaleText(scale.minimum)};
}

std::array<std::string, PANEL_FIELD_COUNT> panelPlaceholders(const PanelPlaceholderValues& v)
{
    // Fields not assigned below, such as Marker, Satellites and Speed, stay empty strings.
    std::array<std::string, PANEL_FIELD_COUNT> t;
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the assignments would be lost.
    auto at = [&t](PanelField f) -> std::string& { return t[static_cast<int>(f)]; };
    at(PanelField::RunState) = runStatusText(v.runState, v.runMode);
    at(PanelField::MapLayerTitle) = mapLayerTitle(v.colourMapView, v.review);
    at(PanelField::MapSize) = mapSizeText(v.mapSize, v.mapUnits);
    at(PanelField::File) = fileFieldText(v.runState, v.fileName);
    at(PanelField::Line) = v.surveyLine;
    at(PanelField::Station) = stationText(v.station);
    at(PanelField::TotalStations) = totalStationsText(v.totalStations);
    at(PanelField::TotalTime) = elapsedTimeText(v.elapsedMs);
    at(PanelField::Positions) = positionsPlaceholder(v.positionCount);
    at(PanelField::Quality) = QUALITY_PLACEHOLDER;
    // The SLAM confidence has no placeholder: the field waits empty for the first value.
    if (!slamInput(v.nmeaData, v.pseudoGgaSlam))
        at(PanelField::Dilution) = DILUTION_PLACEHOLDER;
    return t;
}

} // namespace z31
