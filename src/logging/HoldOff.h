// How often a cause that persists may sound: the first time at once, then
// again only once the hold-off has passed since it last sounded, so a
// persistent cause never makes a storm of sounds. Whether a clip may start
// over another one is the alert gate's rule, applied after this.
#pragma once

#include "platform/Ticks.h"

namespace z31 {

class HoldOff {
public:
    explicit HoldOff(Tick periodMs = 0) : period_(periodMs) {}

    // True the first time and then when periodMs have passed since the last
    // true; a true answer starts the next hold-off at `now`.
    bool due(Tick now)
    {
        if (sounded_ && ticksSince(now, last_) < period_)
            return false;
        sounded_ = true;
        last_ = now;
        return true;
    }

    Tick period() const { return period_; }

private:
    Tick period_;
    bool sounded_ = false;
    Tick last_ = 0;
};

} // namespace z31
