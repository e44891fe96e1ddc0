// `z31 sim --replay`: a recorded survey played back on the two pseudo-terminals
// at its recorded times divided by the speed, in one thread with one poll loop
// as the simulated walk is played; the instrument still answers commands.
#pragma once

#include "SimEm31.h"
#include "SimPty.h"
#include "SimReplayScript.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

namespace z31::sim {

struct ReplayTotals {
    std::uint64_t frames = 0;
    std::uint64_t sentences = 0;
    std::uint64_t commands = 0;
    std::uint64_t droppedBytes = 0;
    double seconds = 0.0;     // until the last item, or until stopped
    double heldSeconds = 0.0; // the ports kept after the last item (hold)
    bool finished = false;    // every item was played
};

// Plays `script` until its end, `durationS` or a stop signal (as
// SimSession::run takes them). With `hold` the end of the script does not
// end the replay: the ports stay linked and silent (commands still answered)
// until `durationS` or the stop signal, so a logging run against them meets
// a silent instrument and receiver, not vanished ports.
ReplayTotals playReplay(const ReplayScript& script, double speed, std::optional<double> durationS, SimPty& instrument,
                        SimPty& gps, volatile std::sig_atomic_t& stop, const sigset_t* pollMask, bool hold = false);

} // namespace z31::sim
