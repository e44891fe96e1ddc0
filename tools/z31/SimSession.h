// One run of the simulator: the walker, the instrument and the receiver on
// their two pseudo-terminals, driven by absolute deadlines so the frame and
// epoch rates never drift, in one thread with one poll loop.
#pragma once

#include "SimEm31.h"
#include "SimOptions.h"
#include "SimPty.h"
#include "SimWalker.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace z31::sim {

struct SimTotals {
    std::uint64_t frames = 0; // instrument frames sent (battery frames included)
    std::uint64_t epochs = 0; // GPS epochs sent
    std::uint64_t sentences = 0;
    std::uint64_t badChecksums = 0; // sentences sent with a wrong checksum
    std::uint64_t garbageBursts = 0;
    std::uint64_t commands = 0;     // two-character commands answered
    std::uint64_t droppedBytes = 0; // output nobody read, dropped
    double seconds = 0.0;
};

// What pulling the instrument's adapter out (--em31-unplug) does beyond its
// pseudo-terminal: the COM link goes, and comes back for the new device.
struct PlugHooks {
    std::function<void()> unplugged;
    // False when the new device cannot be linked.
    std::function<bool(const std::string& device)> pluggedIn;
};

class SimSession {
public:
    using Clock = std::chrono::steady_clock;

    SimSession(const SimOptions& options, std::uint64_t seed, SimPty& instrument, SimPty& gps,
               PlugHooks plugHooks = {});
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;
    // False when the --log-frames file cannot be written.
    bool frameLogOpen() const { return options_.frameLog.empty() || frameLog_; }
    // False when the --log-received file cannot be written.
    bool receivedLogOpen() const { return options_.receivedLog.empty() || receivedLog_; }

    // Runs until the duration ends or `stop` becomes non-zero (set by a signal
    // handler; the signals in `pollMask`'s complement are expected blocked
    // outside the wait, so a signal always interrupts the wait).
    SimTotals run(volatile std::sig_atomic_t& stop, const sigset_t* pollMask);

private:
    Clock::time_point frameDeadline(std::uint64_t index) const;
    Clock::time_point epochDeadline(std::uint64_t index) const;
    double epochSeconds(std::uint64_t index) const; // GPS epoch time from the start
    double secondsAt(Clock::time_point t) const;
    void sendFrame(std::uint64_t index);
    void sendEpoch(std::uint64_t index);
    // Pulls the instrument's port out or plugs it in as --em31-unplug says for `t` seconds.
    void followUnplugs(double t);
    void serveInstrumentInput(Clock::time_point now);
    void drainGpsInput();
    void logReceived(const char* device, const std::uint8_t* bytes, std::size_t size);
    std::string garbage();
    bool chance(double percent);

    SimOptions options_;
    SimPty& instrument_;
    SimPty& gps_;
    PlugHooks plugHooks_;
    bool instrumentPlugged_ = true;
    bool replugFailed_ = false; // reported once
    SimWalker walker_;
    CommandListener listener_;
    std::mt19937_64 rng_;
    Clock::time_point start_;
    double utcStart_ = 0.0;    // seconds past midnight UTC at the start
    double epochOffset_ = 0.0; // seconds from the start to the first GPS epoch
    SimTotals totals_;
    std::FILE* frameLog_ = nullptr;
    std::FILE* receivedLog_ = nullptr;
};

} // namespace z31::sim
