// The state and mode of a logging run. They live this low because the readers
// of both devices (gps, instrument) and the run control all decide by them.
#pragma once

#include "config/SettingValues.h"
#include "platform/Ticks.h"

#include <string>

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

// "Auto", "Wheel", "Manual".
const char* runModeName(RunMode runMode);
// The status line: "Monitoring (Auto)", "Stand By (Wheel)", "Logging (Manual)", ...;
// empty for a closed run. Here rather than with the run's facts because both
// the run control and the status panel's texts show it.
std::string runStatusText(RunState runState, RunMode runMode);
// "%02d:%02d:%02d" of whole seconds of a logging time in milliseconds.
std::string elapsedTimeText(Tick elapsedMs);

} // namespace z31
