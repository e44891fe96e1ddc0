// Reopening the instrument port when it is lost during a run (Stand By or
// Logging). A USB serial adapter pulled out ends the reader (its port reports
// Closed); a stalled one stays open and silent. Either way the supervision
// keeps marking the break, and the run reopens the same port on timer 1: the
// first attempt RETRY_PERIOD_MS after the last valid frame, then every
// RETRY_PERIOD_MS, so a silent port is never closed and reopened in a tight
// loop and a short silence (the instrument busy) never costs a reopen. The
// break is over when a valid frame arrives after a reopen.
//
// It only decides; the run control does the port work and writes the event.
// Threads: UI thread only; the facts come from the reader's atomics.
#pragma once

#include "platform/Ticks.h"

#include <cstdint>

namespace z31 {

// The event that closes the break records of a lost port once frames flow
// again through the reopened port (11 characters, like "1CONN BRK 1").
inline constexpr const char* INSTRUMENT_RECONNECTED_EVENT = "1CONN RECON";

class InstrumentReconnect {
public:
    // Between two attempts at the port, and from the last frame to the first, ms.
    static constexpr Tick RETRY_PERIOD_MS = 3000;

    // What timer 1 sees of the instrument link.
    struct LinkFacts {
        Tick now = 0;
        Tick supervisionTick = 0;   // the last valid frame's tick (or the run's seed)
        bool readerRunning = false; // false once the port reported Closed
        std::uint64_t validFrames = 0;
    };

    enum class Step {
        Wait,        // connected, or lost with no attempt due yet
        Reopen,      // close the port and open it again now
        Reconnected, // a frame came through the reopened port: the break is over
    };

    // One tick of timer 1 while the run may reconnect. A due Reopen counts as
    // attempted at `now` whatever its result. Reconnected holds until
    // finishReconnection().
    Step onTimer(const LinkFacts& facts);
    // A reading arrived: true when it came through a reopened port (then
    // finishReconnection()).
    bool reconnectedBy(std::uint64_t validFrames) const { return reopened_ && validFrames > framesAtReopen_; }
    // Ends the break: whether a break event of it went into the data file (the
    // reconnection event then closes it); everything starts afresh.
    bool finishReconnection();

    // The port opened again and its reader runs; `validFrames` as it stood before.
    void reopened(std::uint64_t validFrames);
    // A break event of this loss went into the data file.
    void breakRecorded() { breakRecorded_ = true; }
    // A new data file holds none of the break records so far.
    void newFile() { breakRecorded_ = false; }
    // A new run or a new data file.
    void reset() { *this = InstrumentReconnect(); }

private:
    bool attempted_ = false;
    Tick lastAttempt_ = 0;
    bool reopened_ = false;
    std::uint64_t framesAtReopen_ = 0;
    bool breakRecorded_ = false;
};

} // namespace z31
