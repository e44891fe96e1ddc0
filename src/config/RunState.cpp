/*
 * Turns a run's state and mode, and a millisecond count, into display text; runStatusText puts
 * runModeName's word in brackets after the state.
 */
#include "config/RunState.h"

#include <cstdio>

namespace z31 {

const char* runModeName(RunMode runMode)
{
    switch (runMode) {
    case RunMode::Wheel: return "Wheel";
    case RunMode::Manual: return "Manual";
    case RunMode::Auto: break;
    }
    // Reached for Auto and for a value outside the enumeration.
    return "Auto";
}

std::string runStatusText(RunState runState, RunMode runMode)
{
    const char* state = nullptr;
    switch (runState) {
    case RunState::Monitoring: state = "Monitoring"; break;
    case RunState::StandBy: state = "Stand By"; break;
    case RunState::Logging: state = "Logging"; break;
    case RunState::Closed: return {};
    }
    // A value matching no case gives the same empty text as Closed.
    if (!state)
        return {};
    return std::string(state) + " (" + runModeName(runMode) + ")";
}

std::string elapsedTimeText(Tick elapsedMs)
{
    // Part seconds are dropped: 3725999 ms gives 3725 s, shown as "01:02:05".
    const unsigned s = elapsedMs / 1000u;
    const unsigned hours = s / 3600u;
    const unsigned minutes = (s % 3600u) / 60u;
    const unsigned seconds = (s % 3600u) - 60u * minutes;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hours, minutes, seconds);
    return buf;
}

} // namespace z31
