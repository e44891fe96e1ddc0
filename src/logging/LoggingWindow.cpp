/*
 * Turns run state, run mode and logging time into display text, using only the arguments and no
 * stored state.
 */
#include "logging/LoggingWindow.h"

#include <cstdio>

namespace z31 {

const char* runModeName(int runMode)
{
    switch (runMode) {
    case RUN_MODE_WHEEL: return "Wheel";
    case RUN_MODE_MANUAL: return "Manual";
    default: return "Auto";
    }
}

std::string runStatusText(int runState, int runMode)
{
    const char* state = nullptr;
    switch (runState) {
    case RUN_STATE_MONITORING: state = "Monitoring"; break;
    case RUN_STATE_STAND_BY: state = "Stand By"; break;
    case RUN_STATE_LOGGING: state = "Logging"; break;
    default: return {};
    }
    return std::string(state) + " (" + runModeName(runMode) + ")";
}

// Part seconds are dropped. For 3,725,900 ms, 3725 s gives 1 hour with 125 s left, then 2 minutes
// and 5 seconds: "01:02:05".
std::string elapsedTimeText(Tick elapsedMs)
{
    const unsigned s = elapsedMs / 1000u;
    const unsigned hours = s / 3600u;
    const unsigned minutes = (s % 3600u) / 60u;
    const unsigned seconds = (s % 3600u) - 60u * minutes;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hours, minutes, seconds);
    return buf;
}

} // namespace z31
