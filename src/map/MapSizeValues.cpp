/*
 * Turns the map size, grid interval and cursor band of the settings into dialog values and back.
 */
#include "map/MapSizeValues.h"

#include "config/SetupDialogValues.h"
#include "map/DisplayOptions.h"

#include <algorithm>

namespace z31 {

MapSizeValues mapSizeValues(const SurveyConfig& cfg)
{
    return {mapSizeText(cfg.mapSize), twoDecimalsText(cfg.gridInterval), cfg.cursorBandIndex};
}

void storeMapSizeValues(SurveyConfig& cfg, const MapSizeValues& v)
{
    // readDialogNumber never gives a non-finite number.
    const double size = readDialogNumber(v.mapSizeText);
    // Clamping before the cast keeps the conversion to int defined: 0 gives 1, 12.7 gives 12.
    cfg.mapSize = static_cast<int>(std::clamp(size, 1.0, 1.0e9));
    cfg.gridInterval = readDialogNumber(v.gridIntervalText);
    cfg.cursorBandIndex = v.cursorBandIndex;
}

} // namespace z31
