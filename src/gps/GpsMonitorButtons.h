// The four buttons of the GPS monitor and which one Enter activates. "&Go"
// and "&Pause" share one place: only one of them is shown, and the focus
// never rests on the hidden one.
#pragma once

namespace z31 {

enum class MonitorButton : int { Go = 0, Pause = 1, Send = 2, Exit = 3 };

class GpsMonitorButtons {
public:
    static constexpr int BUTTON_COUNT = 4;

    // Reading: "&Pause" shown; paused: "&Go" shown.
    bool running() const { return running_; }
    int focusIndex() const { return focusIndex_; }
    MonitorButton focused() const { return static_cast<MonitorButton>(focusIndex_); }
    bool shown(MonitorButton b) const;

    // Tab, Right, Down / Left, Up.
    void focusNext();
    void focusPrevious();

    // State changes of the commands (the port side is the caller's).
    void go();    // "&Pause" shown; a focus on "&Go" moves to "&Pause"
    void pause(); // "&Go" shown; a focus on "&Pause" moves to "&Go"
    void sent();  // a command was sent: reading, focus on "&Pause"
    // A new session of the monitor: reading, focus on "&Pause".
    void reset();

private:
    void step(int direction);

    bool running_ = true;
    int focusIndex_ = 1;
};

} // namespace z31
