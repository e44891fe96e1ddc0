#include "logging/RunScreen.h"

namespace z31 {

RunScreen runScreenFor(const RunScreenFacts& facts)
{
    RunScreen s;
    if (facts.state == RunState::Closed)
        return s; // the main window with its ten buttons
    s.activeWindow = ActiveWindow::Logging;
    s.reviewButtons = facts.reviewMode;
    if (facts.gpsInput && facts.colourMapView != 0) {
        s.channelSelectors = {!facts.inphaseOnly, true};
        s.checkedChannel = facts.colourMapView - 1;
    }
    s.firstFixControlsEnabled = !facts.gpsInput || facts.firstFixDone;
    switch (facts.state) {
    case RunState::Monitoring: s.buttons = ButtonSet::Monitoring; break;
    case RunState::StandBy:
        // After a refused write the run waits in Stand By for a new file.
        s.buttons = facts.dataFileFailed ? ButtonSet::Monitoring : ButtonSet::StandBy;
        break;
    case RunState::Logging:
        s.buttons = ButtonSet::Logging;
        s.layout = RunLayout::WithoutMenuButtons;
        break;
    case RunState::Closed: break;
    }
    return s;
}

} // namespace z31
