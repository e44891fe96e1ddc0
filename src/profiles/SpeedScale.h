// The speed bar's scale as the Speed Bar Scale dialog edits it: the speed at
// which the bar is full, as typed, and the units of the speed beside it.
#pragma once

#include "config/SurveyConfig.h"

#include <string>

namespace z31 {

struct SpeedScaleValues {
    std::string newScaleText; // "%.2f" of speedBarMax at opening
    int speedUnits = 0;
};

SpeedScaleValues speedScaleValues(const SurveyConfig& cfg);

// OK: the typed scale, unless it is not a positive number (the bar is drawn
// as speed / scale of its width, so 0 would divide by zero: the scale in
// force stays); the units as chosen. True when either changed.
bool applySpeedScale(SurveyConfig& cfg, const SpeedScaleValues& values);

} // namespace z31
