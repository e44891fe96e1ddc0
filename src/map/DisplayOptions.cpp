/*
 * Turns what was typed or picked for the map display into corrected settings in a SurveyConfig,
 * and works out which of them changed. Typed text passes through the FromText readers before
 * applyMapDisplayOptions stores it. The change mask compares a snapshot with the finished record,
 * so the snapshot has to be taken before the first store; applyMapDisplayValues keeps that order
 * itself.
 */
#include "map/DisplayOptions.h"

#include "config/ConfigLists.h"
#include "gps/CommaTokens.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace z31 {

int mapSizeFromText(std::string_view text)
{
    const double v = std::trunc(readNumber(text));
    // The negated test also catches NaN, which fails every comparison, so it never reaches the
    // cast. Truncation came first: 0.9 is 0 by now and gives 1.
    if (!(v >= 1.0))
        return 1;
    // Converting a double beyond the int range is undefined behaviour, so an entry such as 1e12 is
    // capped before the cast.
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double gridIntervalFromText(std::string_view text)
{
    const double v = readNumber(text);
    return v < GRID_INTERVAL_MIN ? GRID_INTERVAL_MIN : v;
}

double linesAngleFromText(std::string_view text) { return readNumber(text); }

double foldLinesAngle(double degrees)
{
    // NaN fails both comparisons, so the negated range sends it here too.
    if (!(degrees >= -180.0 && degrees <= 180.0))
        return 0.0;
    // A line turned by half a turn lies the same way, so 180 can be added or taken off. The strict
    // test here and the inclusive one below leave the result above -90 and up to 90, giving each
    // direction one value.
    if (degrees > 90.0)
        return degrees - 180.0;
    if (degrees <= -90.0)
        return degrees + 180.0;
    return degrees;
}

SwathExtents swathExtentsFor(int mapSwathIndex, double gpsOffsetX)
{
    SwathExtents s;
    s.swathWidth = mapSwathWidth(mapSwathIndex);
    // The offset widens one side by what it takes from the other: width 1.0 and offset -0.3 give
    // 0.2 left and 0.8 right. Taking the right side as the remainder keeps the sum equal to the
    // width.
    s.halfWidthLeft = 0.5 * s.swathWidth + gpsOffsetX;
    s.halfWidthRight = s.swathWidth - s.halfWidthLeft;
    return s;
}

std::string_view mapUnitWord(int mapUnits)
{
    switch (mapUnits) {
    case MAP_UNITS_FEET: return "feet";
    case MAP_UNITS_US_SURVEY_FEET: return "US feet";
    // A unit number outside the list reads as metres, the same fallback as in intervalUnitWord, so
    // the two words stay in step.
    default: return "metres";
    }
}

std::string_view intervalUnitWord(int mapUnits)
{
    switch (mapUnits) {
    case MAP_UNITS_FEET: return "feet";
    case MAP_UNITS_US_SURVEY_FEET: return "USft";
    default: return "m";
    }
}

std::string_view intervalLabel(int mapGridType)
{
    return mapGridType == GRID_TYPE_PARALLEL_LINES ? "Lines Interval:" : "Grid Interval:";
}

std::string mapSizeText(int mapSize)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", mapSize);
    return buf;
}

std::string twoDecimalsText(double value)
{
    // A settings file can hold any value; "%.2f" of 1e300 alone is 300 characters.
    char buf[512];
    // The largest double needs 309 digits, and with sign, point, two decimals and the terminator
    // 314 bytes, so the buffer holds any finite value.
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

int openingColourMapView(const SurveyConfig& cfg)
{
    // The record is only read here: the replaced view is stored only if it comes back with the
    // entries on OK.
    if (cfg.instrumentEnabled != 0 && cfg.component == COMPONENT_INPHASE && cfg.colourMapView == VIEW_CONDUCTIVITY)
        return VIEW_INPHASE;
    return cfg.colourMapView;
}

// The instrument test comes first, so without the instrument the component plays no part. The
// warnings point to constants, so the result may outlive the call.
ViewChoice chooseColourMapView(int instrumentEnabled, int component, int chosen)
{
    // A survey file without the instrument (".gxy") holds no readings to colour.
    if (instrumentEnabled == 0)
        return chosen == VIEW_POSITIONS ? ViewChoice{VIEW_POSITIONS, {}}
                                        : ViewChoice{VIEW_POSITIONS, GXY_POSITIONS_ONLY_TEXT};
    // An inphase-only survey records no conductivity to map.
    if (component == COMPONENT_INPHASE && chosen == VIEW_CONDUCTIVITY)
        return {VIEW_INPHASE, INPHASE_FIXED_TEXT};
    return {chosen, {}};
}

int colourMapViewOnOk(int instrumentEnabled, int chosen)
{
    // The component is not looked at here; turning conductivity into inphase rests with
    // openingColourMapView and chooseColourMapView.
    if (instrumentEnabled == 0 || chosen < VIEW_POSITIONS || chosen > VIEW_INPHASE)
        return VIEW_POSITIONS;
    return chosen;
}

MapDisplaySnapshot takeMapDisplaySnapshot(const SurveyConfig& cfg)
{
    MapDisplaySnapshot s;
    s.mapSize = cfg.mapSize;
    s.linesAngle = cfg.linesAngle;
    s.gridInterval = cfg.gridInterval;
    s.mapGridType = cfg.mapGridType;
    s.mapUnits = cfg.mapUnits;
    s.cursorColour = cfg.cursorColour;
    s.positionColour = cfg.positionColour;
    s.cursorSize = cfg.cursorSize;
    s.positionSize = cfg.positionSize;
    s.colourMapView = cfg.colourMapView;
    s.gridUnderSwaths = cfg.gridUnderSwaths;
    return s;
}

int applyMapDisplayOptions(SurveyConfig& cfg, const MapDisplayEntries& entries, const MapDisplaySnapshot& kept)
{
    cfg.mapUnits = entries.mapUnits;
    cfg.colourMapView = colourMapViewOnOk(cfg.instrumentEnabled, entries.colourMapView);
    cfg.mapSize = mapSizeFromText(entries.mapSizeText);
    cfg.mapSwathIndex = entries.mapSwathIndex;
    // Follows the store of the index, since the swath extents in the record are derived from it.
    updateSwath(cfg);
    cfg.gridInterval = gridIntervalFromText(entries.gridIntervalText);
    // The fold happens before the comparison: 135 typed over a stored -45 becomes -45 and sets no
    // angle bit.
    cfg.linesAngle = foldLinesAngle(linesAngleFromText(entries.linesAngleText));
    updateCursorSizes(cfg);
    // Has to come last, so that the mask sees corrected values and not the raw entries.
    return displayChangeMask(kept, cfg);
}

int applyMapDisplayValues(SurveyConfig& cfg, const MapDisplayValues& v)
{
    // Taken before the stores below; any later, and their changes would compare equal and be lost
    // from the mask.
    const MapDisplaySnapshot kept = takeMapDisplaySnapshot(cfg);
    cfg.mapGridType = v.mapGridType;
    cfg.cursorSize = v.cursorSize;
    cfg.positionSize = v.positionSize;
    cfg.cursorColour = v.cursorColour;
    cfg.positionColour = v.positionColour;
    cfg.gridUnderSwaths = v.gridUnderSwaths ? 1 : 0;
    MapDisplayEntries entries;
    entries.mapUnits = v.mapUnits;
    entries.colourMapView = v.colourMapView;
    // The entries only view the strings in v, which outlive this call.
    entries.mapSizeText = v.mapSizeText;
    entries.mapSwathIndex = v.mapSwathIndex;
    entries.gridIntervalText = v.gridIntervalText;
    entries.linesAngleText = v.linesAngleText;
    return applyMapDisplayOptions(cfg, entries, kept);
}

// Bits add up: a new map size and new units give 256 + 512 = 768. The swath index has no bit of
// its own.
int displayChangeMask(const MapDisplaySnapshot& kept, const SurveyConfig& now)
{
    int mask = 0;
    if (now.positionSize != kept.positionSize)
        mask |= CHANGED_POSITION_SIZE;
    if (now.positionColour != kept.positionColour)
        mask |= CHANGED_POSITION_COLOUR;
    if (now.colourMapView != kept.colourMapView)
        mask |= CHANGED_COLOUR_MAP_VIEW;
    if (now.mapGridType != kept.mapGridType)
        mask |= CHANGED_MAP_GRID_TYPE;
    // Doubles are compared exactly, so a stored 1.234 that comes back as 1.23 counts as a change.
    if (now.gridInterval != kept.gridInterval)
        mask |= CHANGED_GRID_INTERVAL;
    if (now.linesAngle != kept.linesAngle)
        mask |= CHANGED_LINES_ANGLE;
    if (now.mapSize != kept.mapSize)
        mask |= CHANGED_MAP_SIZE;
    if (now.mapUnits != kept.mapUnits)
        mask |= CHANGED_MAP_UNITS;
    if (now.gridUnderSwaths != kept.gridUnderSwaths)
        mask |= CHANGED_GRID_UNDER_SWATHS;
    return mask;
}

} // namespace z31
