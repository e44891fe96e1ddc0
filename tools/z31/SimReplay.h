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
    double seconds = 0.0;
    bool finished = false; // every item was played
};

// Plays `script` until its end, `durationS` or a stop signal (as
// SimSession::run takes them).
ReplayTotals playReplay(const ReplayScript& script, double speed, std::optional<double> durationS, SimPty& instrument,
                        SimPty& gps, volatile std::sig_atomic_t& stop, const sigset_t* pollMask);

} // namespace z31::sim
