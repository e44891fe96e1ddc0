// The state and mode of a logging run. They live this low because the readers
// of both devices (gps, instrument) and the run control all decide by them.
#pragma once

#include "config/SettingValues.h"

namespace z31 {

// The values are those the program has always stored and compared, so the
// order "Stand By < Monitoring < Logging" is kept.
enum class RunState : int {
    Closed = -2,
    StandBy = -1,
    Monitoring = 0,
    Logging = 1,
};

// A run's mode is the survey mode (SurveyConfig::surveyMode) it started with.
enum class RunMode : int {
    Auto = 0,
    Wheel = 1,
    Manual = 2,
};

// The survey mode of the settings as a run mode; an unknown value reads as
// Auto, as the dialogs would store it.
constexpr RunMode runModeOf(int surveyMode)
{
    return surveyMode == SURVEY_MODE_WHEEL    ? RunMode::Wheel
           : surveyMode == SURVEY_MODE_MANUAL ? RunMode::Manual
                                              : RunMode::Auto;
}

} // namespace z31
