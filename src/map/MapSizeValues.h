// The Map Size dialog's values: the map's side length and the grid (or guide)
// lines interval as typed, and the cursor band. Whether the recorded track
// still fits the new size is the map's check (MapView::applyMapSizeChange).
#pragma once

#include "config/SurveyConfig.h"

#include <string>

namespace z31 {

struct MapSizeValues {
    std::string mapSizeText;      // "%d" of mapSize at opening
    std::string gridIntervalText; // "%.2f" of gridInterval at opening
    int cursorBandIndex = 0;
};

MapSizeValues mapSizeValues(const SurveyConfig& cfg);

// OK: the size is the whole part of the typed number within 1..1e9; the
// interval is taken as typed (the map's check raises it below its minimum,
// with its message).
void storeMapSizeValues(SurveyConfig& cfg, const MapSizeValues& values);

} // namespace z31
