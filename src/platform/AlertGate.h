// Decides whether an alert clip may start: only when no clip is playing, so a
// ring is never cut short by a tick and a tick that falls into a ring is lost.
// "Playing" is judged from the clip's length and the tick clock rather than
// from the audio output, so the answer is the same on a machine without sound
// and can be given on any thread at once.
//
// Threads: every member is safe to call from any thread (one mutex).
#pragma once

#include "platform/Ticks.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace z31 {

struct AlertGateCounters {
    std::uint64_t started = 0;
    std::uint64_t refusedBusy = 0;    // another clip was playing
    std::uint64_t refusedUnknown = 0; // no clip of that name
    std::string lastStarted;
    std::string lastRefused;
};

class AlertGate {
public:
    explicit AlertGate(const TickSource& ticks = systemTicks()) : ticks_(ticks) {}

    // Registers a clip with its length in milliseconds.
    void setClipDuration(std::string_view clip, Tick durationMs);
    std::optional<Tick> clipDuration(std::string_view clip) const;

    // True when `clip` is known and nothing plays; the clip then counts as
    // playing for its length from now.
    bool tryStart(std::string_view clip);
    bool busy() const;
    AlertGateCounters counters() const;

private:
    bool busyLocked(Tick now) const;

    const TickSource& ticks_;
    mutable std::mutex mutex_;
    std::map<std::string, Tick, std::less<>> durations_;
    bool playing_ = false;
    Tick startTick_ = 0;
    Tick playingFor_ = 0;
    AlertGateCounters counters_;
};

} // namespace z31
