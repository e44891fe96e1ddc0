/*
 * Keeps the running flag and the focused button in step, so that a change of the flag also moves
 * the focus off the button it hides.
 */
#include "gps/GpsMonitorButtons.h"

namespace z31 {

bool GpsMonitorButtons::shown(MonitorButton b) const
{
    if (b == MonitorButton::Go)
        return !running_;
    if (b == MonitorButton::Pause)
        return running_;
    return true;
}

void GpsMonitorButtons::step(int direction)
{
    // Adding BUTTON_COUNT keeps the remainder from going negative: back from 0 gives (0 - 1 + 4) %
    // 4 = 3.
    focusIndex_ = (focusIndex_ + direction + BUTTON_COUNT) % BUTTON_COUNT;
    // One more step is enough, as a single button is hidden: while running, back from Pause (1)
    // skips Go (0) and lands on Exit (3).
    if (!shown(focused()))
        focusIndex_ = (focusIndex_ + direction + BUTTON_COUNT) % BUTTON_COUNT;
}

void GpsMonitorButtons::focusNext() { step(1); }
void GpsMonitorButtons::focusPrevious() { step(-1); }

void GpsMonitorButtons::go()
{
    running_ = true;
    if (focusIndex_ == static_cast<int>(MonitorButton::Go))
        focusIndex_ = static_cast<int>(MonitorButton::Pause);
}

void GpsMonitorButtons::pause()
{
    running_ = false;
    if (focusIndex_ == static_cast<int>(MonitorButton::Pause))
        focusIndex_ = static_cast<int>(MonitorButton::Go);
}

void GpsMonitorButtons::sent()
{
    running_ = true;
    focusIndex_ = static_cast<int>(MonitorButton::Pause);
}

void GpsMonitorButtons::reset() { sent(); }

} // namespace z31
