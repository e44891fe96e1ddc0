/*
 * Decides whether an alert clip may start, allowing one at a time. A clip needs a registered
 * duration; an accepted start holds the gate for that long, and no call is needed to release it.
 * The mutex guards the durations, the running clip and the counters.
 */
#include "platform/AlertGate.h"

namespace z31 {

void AlertGate::setClipDuration(std::string_view clip, Tick durationMs)
{
    std::lock_guard lock(mutex_);
    durations_.insert_or_assign(std::string(clip), durationMs);
}

std::optional<Tick> AlertGate::clipDuration(std::string_view clip) const
{
    std::lock_guard lock(mutex_);
    const auto it = durations_.find(clip);
    if (it == durations_.end())
        return std::nullopt;
    return it->second;
}

// The caller must hold mutex_. A start at tick 1000 with a duration of 300 is busy through 1299
// and free at 1300.
bool AlertGate::busyLocked(Tick now) const
{
    // Unsigned difference: right across the wrap of the tick counter.
    return playing_ && ticksSince(now, startTick_) < playingFor_;
}

bool AlertGate::tryStart(std::string_view clip)
{
    const Tick now = ticks_.now();
    std::lock_guard lock(mutex_);
    const auto it = durations_.find(clip);
    // Tested before the busy state, so an unregistered clip counts as unknown even while another
    // one holds the gate.
    if (it == durations_.end()) {
        ++counters_.refusedUnknown;
        counters_.lastRefused.assign(clip);
        return false;
    }
    if (busyLocked(now)) {
        ++counters_.refusedBusy;
        counters_.lastRefused.assign(clip);
        return false;
    }
    playing_ = true;
    startTick_ = now;
    // Copied, so changing the clip's duration later doesn't alter the current hold.
    playingFor_ = it->second;
    ++counters_.started;
    counters_.lastStarted.assign(clip);
    return true;
}

bool AlertGate::busy() const
{
    const Tick now = ticks_.now();
    std::lock_guard lock(mutex_);
    return busyLocked(now);
}

AlertGateCounters AlertGate::counters() const
{
    std::lock_guard lock(mutex_);
    return counters_;
}

} // namespace z31
