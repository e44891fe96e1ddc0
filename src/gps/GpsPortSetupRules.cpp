/*
 * Translates between the stored GPS settings and what the setup, mask and units dialogs show.
 * Opening a dialog takes its values from the settings; accepting it sends them back through the
 * apply functions, which change the caller's SurveyConfig in place. A negative list index means no
 * selection and keeps the stored setting. The NMEA kind decides which labels, controls and
 * coordinate list are offered, so coordinate indexes must be read back with the same kind that
 * produced them.
 */
#include "gps/GpsPortSetupRules.h"

#include "config/SettingValues.h"
#include "config/SettingsLayout.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace z31 {

namespace {

// The dialogs read back at most this many characters of the dilution field.
constexpr std::size_t DILUTION_TEXT_LIMIT = 31;

int listSize(ListTexts list) { return static_cast<int>(list.size()); }

} // namespace

bool nmeaKindHasMask(int nmeaData)
{
    // Kinds are excluded by name, so an unknown kind counts as having a mask, although its
    // dilution label falls back to N/A.
    return nmeaData != NMEA_GLL && nmeaData != NMEA_RTS_PSEUDO_GGA && nmeaData != NMEA_PSEUDO_GLL;
}

bool nmeaKindUsesRts(int nmeaData) { return nmeaData == NMEA_RTS_PSEUDO_GGA; }

std::string dilutionLabel(int nmeaData, DilutionLabelStyle style)
{
    switch (nmeaData) {
    case NMEA_GGA_GSA:
    case NMEA_POS: return "PDOP";
    case NMEA_GGA: return "HDOP";
    case NMEA_LLK: return "GDOP";
    case NMEA_LLQ:
        switch (style) {
        case DilutionLabelStyle::SetupOpening: return "Quality [m]";
        case DilutionLabelStyle::SetupChanged: return "Quality[m]";
        case DilutionLabelStyle::MaskDialog: return "Quality (m)";
        }
        // Reached only when style holds a value outside its enumerators.
        return "Quality [m]";
    case NMEA_GGK: return "DOP";
    default: return std::string(NOT_APPLICABLE_LABEL);
    }
}

GpsKindView gpsKindView(int nmeaData, DilutionLabelStyle style)
{
    GpsKindView v;
    const bool mask = nmeaKindHasMask(nmeaData);
    const std::string na(NOT_APPLICABLE_LABEL);
    v.warningLabel = mask ? "Warning" : na;
    v.qualityLabel = mask ? "Quality" : na;
    v.satellitesLabel = mask ? "Satellites" : na;
    v.dilutionLabel = dilutionLabel(nmeaData, style);
    v.maskControlsEnabled = mask;
    v.rtsControlsEnabled = nmeaKindUsesRts(nmeaData);
    return v;
}

std::string dilutionFieldText(double dilution)
{
    char text[64];
    // snprintf cuts a huge value to the 63 characters that fit.
    std::snprintf(text, sizeof text, "%.1f", dilution);
    return text;
}

double dilutionFromFieldText(std::string_view text)
{
    const double value = parseReal(text.substr(0, DILUTION_TEXT_LIMIT));
    // "nan" and "inf" read as numbers but would make every fix fail or pass.
    return std::isfinite(value) ? value : 0.0;
}

int selectionOr(int selectedIndex, int stored) { return selectedIndex >= 0 ? selectedIndex : stored; }

// With the list starting at 3, a stored 5 becomes index 2. A stored 2 becomes -1, which
// satellitesFromIndex takes as no selection, so the 2 survives an unchanged dialog.
int satellitesIndex(int gpsMinSatellites) { return gpsMinSatellites - lists::GPS_SATELLITES_FIRST; }

int satellitesFromIndex(int selectedIndex, int stored)
{
    return selectedIndex >= 0 ? selectedIndex + lists::GPS_SATELLITES_FIRST : stored;
}

GpsPortSelections gpsPortSelections(const SurveyConfig& cfg)
{
    GpsPortSelections s;
    s.gpsInput = cfg.gpsInput;
    s.nmeaData = cfg.nmeaData;
    s.gpsPort = cfg.gpsPort;
    s.baudIndex = cfg.gpsBaudIndex;
    s.dataBitsIndex = cfg.gpsDataBitsIndex;
    s.parityIndex = cfg.gpsParityIndex;
    s.stopBitsIndex = cfg.gpsStopBitsIndex;
    s.rtsUnits = cfg.rtsUnits;
    s.pseudoGgaSlam = cfg.pseudoGgaSlam != 0;
    s.maskEnabled = cfg.gpsMaskEnabled;
    s.minQuality = cfg.gpsMinQuality;
    s.satellitesIndex = satellitesIndex(cfg.gpsMinSatellites);
    s.dilution = dilutionFieldText(cfg.gpsMaxDilution);
    s.audioWarning = cfg.gpsAudioWarning != 0;
    return s;
}

bool applyGpsPortSelections(SurveyConfig& cfg, const GpsPortSelections& s, bool narrow)
{
    cfg.gpsInput = selectionOr(s.gpsInput, cfg.gpsInput);
    cfg.nmeaData = selectionOr(s.nmeaData, cfg.nmeaData);
    cfg.gpsPort = selectionOr(s.gpsPort, cfg.gpsPort);
    cfg.gpsBaudIndex = selectionOr(s.baudIndex, cfg.gpsBaudIndex);
    cfg.gpsDataBitsIndex = selectionOr(s.dataBitsIndex, cfg.gpsDataBitsIndex);
    cfg.gpsParityIndex = selectionOr(s.parityIndex, cfg.gpsParityIndex);
    cfg.gpsStopBitsIndex = selectionOr(s.stopBitsIndex, cfg.gpsStopBitsIndex);
    cfg.rtsUnits = selectionOr(s.rtsUnits, cfg.rtsUnits);
    // Unlike the lists, the check box has no unselected state, so it overwrites the stored flag
    // each time.
    cfg.pseudoGgaSlam = !narrow && s.pseudoGgaSlam ? 1 : 0;
    // The mask fields go through the mask dialog's own function, so both dialogs store them by the
    // same rules. The initializer is positional: keep it in the order of GpsMaskSelections, since
    // swapped integers would still compile.
    applyGpsMaskSelections(cfg, {s.maskEnabled, s.minQuality, s.satellitesIndex, s.dilution, s.audioWarning});
    // Tests the merged setting, so without a selection the stored input mode decides the result.
    return cfg.gpsInput == GPS_INPUT_ENABLED;
}

GpsMaskSelections gpsMaskSelections(const SurveyConfig& cfg)
{
    return {cfg.gpsMaskEnabled, cfg.gpsMinQuality, satellitesIndex(cfg.gpsMinSatellites),
            dilutionFieldText(cfg.gpsMaxDilution), cfg.gpsAudioWarning != 0};
}

void applyGpsMaskSelections(SurveyConfig& cfg, const GpsMaskSelections& s)
{
    cfg.gpsMaskEnabled = selectionOr(s.maskEnabled, cfg.gpsMaskEnabled);
    cfg.gpsMinQuality = selectionOr(s.minQuality, cfg.gpsMinQuality);
    cfg.gpsMinSatellites = satellitesFromIndex(s.satellitesIndex, cfg.gpsMinSatellites);
    // Dilution has no keep-stored case: an empty field stores 0, and a stored 2.26, shown as 2.3,
    // is saved as 2.3 even when left untouched.
    cfg.gpsMaxDilution = dilutionFromFieldText(s.dilution);
    cfg.gpsAudioWarning = s.audioWarning ? 1 : 0;
}

bool nmeaKindIsGrid(int nmeaData)
{
    return nmeaData == NMEA_LLK || nmeaData == NMEA_LLQ || nmeaData == NMEA_RTS_PSEUDO_GGA;
}

ListTexts coordinatesUnitsTexts(int nmeaData)
{
    if (nmeaKindIsGrid(nmeaData))
        return lists::MAP_UNITS_TEXTS;
    return lists::COORDINATES_UNITS_TEXTS;
}

int coordinatesUnitsIndex(int nmeaData, int coordinateDisplay)
{
    if (!nmeaKindIsGrid(nmeaData))
        return coordinateDisplay;
    // Geodetic is absent from the grid list, so 0 is first treated as UTM metres (1): stored 0 and
    // 1 both give index 0, and 3 gives index 2. Without that step 0 would become -1.
    return (coordinateDisplay == COORDINATES_GEODETIC ? COORDINATES_UTM_METRES : coordinateDisplay) - 1;
}

int coordinateDisplayFromIndex(int nmeaData, int selectedIndex, int stored)
{
    const ListTexts list = coordinatesUnitsTexts(nmeaData);
    // The bound depends on the kind's own list, so an index valid for the geographic list can be
    // refused for the grid one.
    if (selectedIndex < 0 || selectedIndex >= listSize(list))
        return stored;
    // Undoes the shift of coordinatesUnitsIndex: index 2 is stored as 3 for a grid kind and as 2
    // otherwise.
    return nmeaKindIsGrid(nmeaData) ? selectedIndex + 1 : selectedIndex;
}

} // namespace z31
