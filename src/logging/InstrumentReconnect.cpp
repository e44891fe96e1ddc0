/*
 * Decides on each timer tick whether to wait, reopen the port or declare the break over, from the
 * age of the last frame and the frame count at the last reopen.
 */
#include "logging/InstrumentReconnect.h"

#include "logging/ConnectionSupervision.h"

namespace z31 {

InstrumentReconnect::Step InstrumentReconnect::onTimer(const LinkFacts& facts)
{
    // Must precede the gap test: a fresh frame shortens the gap, and that branch's reset would
    // wipe the reopen and `breakRecorded_`.
    if (reconnectedBy(facts.validFrames))
        return Step::Reconnected;
    const std::int32_t gap = ConnectionSupervision::gapMs(facts.now, facts.supervisionTick);
    if (facts.readerRunning && gap <= ConnectionSupervision::CONNECTION_LIMIT_MS) {
        // Connected, or a silence that ended on its own: nothing to close.
        reset();
        return Step::Wait;
    }
    if (gap < static_cast<std::int32_t>(RETRY_PERIOD_MS))
        return Step::Wait;
    if (attempted_ && ticksSince(facts.now, lastAttempt_) < RETRY_PERIOD_MS)
        return Step::Wait;
    attempted_ = true;
    lastAttempt_ = facts.now;
    return Step::Reopen;
}

bool InstrumentReconnect::finishReconnection()
{
    // Saved first, because reset() clears it.
    const bool recorded = breakRecorded_;
    reset();
    return recorded;
}

void InstrumentReconnect::reopened(std::uint64_t validFrames)
{
    reopened_ = true;
    framesAtReopen_ = validFrames;
}

} // namespace z31
