// The NMEA sentence reader: a byte state machine that assembles lines, applies
// the checksum rule of the selected data kind, reports every line to the
// recorder (which decides what is recorded) and hands position and GSA
// sentences to the UI. It never owns the port: the
// worker thread (NmeaReaderThread), a replayed capture or a test feeds it.
//
// Threads: feed() and poll() run on one thread (the reader thread). The run
// mode is an atomic written by the run control; stats() may be read from any
// thread.
#pragma once

#include "config/RunState.h"
#include "gps/GpsLink.h"
#include "gps/NmeaFormat.h"
#include "gps/NmeaRecorder.h"
#include "platform/Ticks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace z31 {

struct SurveyConfig;

// Position sentences closer together than this (in ms) are recorded but not
// handed on, so the UI follows about one fix a second whatever the rate.
inline constexpr std::int32_t MIN_POSITION_INTERVAL_MS = 910;
// Kind 0 also hands GSA sentences (the dilution) to the UI.
inline constexpr std::string_view GSA_ID = "GSA";
// Silence (in ms, no accepted sentence) after which the connection counts as lost.
inline constexpr Tick GPS_NO_DATA_PERIOD_MS = 3000;
// An assembled line holds at most this many characters; the next one restarts it.
inline constexpr int NMEA_MAX_LINE = 201;

struct NmeaReaderSettings {
    int nmeaData = 1;
    bool pseudoGgaSlam = false;

    static NmeaReaderSettings fromConfig(const SurveyConfig& config);
};

// Counts since the last start(), for the operator's diagnosis: many checksum
// errors suggest a wrong baud rate or a noisy line.
struct NmeaReaderStats {
    std::uint64_t linesCompleted = 0;
    std::uint64_t accepted = 0;
    std::uint64_t rejectedNotDollar = 0; // line did not begin with `$`
    std::uint64_t rejectedNoStar = 0;    // checksum verified but no `*`
    std::uint64_t rejectedBadChecksum = 0;
    std::uint64_t positionSentences = 0; // accepted lines holding the kind's identifier
    std::uint64_t positionsHandedOn = 0; // calls of the position handler
    std::uint64_t dopHandedOn = 0;       // calls of the DOP handler
    std::uint64_t connectionLosses = 0;

    std::uint64_t rejected() const { return rejectedNotDollar + rejectedNoStar + rejectedBadChecksum; }
};

// What the reader made of one completed line.
enum class NmeaLineVerdict { Accepted, RejectedNotDollar, RejectedNoStar, RejectedBadChecksum };

// One completed line as the line observer sees it, after the reader is done
// with it (handlers returned, records written).
struct NmeaLineReport {
    std::string_view line; // as assembled; valid only during the call
    NmeaLineVerdict verdict = NmeaLineVerdict::Accepted;
    bool checked = false;  // accepted after its checksum was verified
    bool position = false; // holds the kind's sentence identifier (any verdict)
    bool handedOn = false; // given to the position handler
    Tick stamp = 0;        // the `$` tick; for a line without `$`, its end
};

// Everything the reader calls out to. Empty functions and a null recorder are skipped.
struct NmeaReaderHooks {
    // Handlers run the fix decoder on the UI thread. The reader waits until
    // they return; the sentence travels by value with the tick of its `$`
    // (GpsLink::lastSentence and sentenceTick hold the same at that moment).
    std::function<void(std::string sentence, Tick arrivalTick)> positionHandler;
    std::function<void(std::string sentence, Tick arrivalTick)> dopHandler;
    // The connection counts as lost: the run sounds its alarm if the
    // operator wants it. Must return at once.
    std::function<void()> connectionAlarm;
    // Clears the GPS fields of the logging window's status panel.
    std::function<void()> clearGpsPanel;
    // Closes the GPS port and opens it again once with the GPS settings,
    // reporting a failure to the operator. Supplied by the worker thread.
    std::function<void()> reopenPort;
    // Hears of every line and of a lost connection; records what the run wants.
    NmeaRecorder* recorder = nullptr;
    // Sees every completed line with its verdict, for diagnosis tools; it
    // changes nothing the reader does and must not call back into the reader.
    std::function<void(const NmeaLineReport& report)> lineObserver;
    // Read after a reopen, which can take seconds, so the next silence period
    // starts when the port is back. Without it the tick given to poll() is used.
    const TickSource* clock = nullptr;
};

class NmeaReader {
public:
    // The run's mode is read at each line: Manual hands on every position.
    NmeaReader(GpsLink& link, const std::atomic<RunMode>& runMode, NmeaReaderSettings settings,
               NmeaReaderHooks hooks = {});

    // Thread start: empty line, readerState 2, lastDataTick = now, stats cleared.
    void start(Tick now);
    // One byte from the port with the tick of its arrival.
    void feed(std::uint8_t byte, Tick now);
    // Several bytes arriving together (replay, tests, benchmarks).
    void feed(std::string_view bytes, Tick now);
    // Applies the no-data rule; called after every read and read timeout.
    void poll(Tick now);

    NmeaReaderStats stats() const;
    const NmeaFormat& format() const { return format_; }
    // Gives the reopen hook after construction (the worker thread owns the port).
    void setReopenPort(std::function<void()> reopen) { hooks_.reopenPort = std::move(reopen); }

private:
    // A counter written only by the reader thread and readable from others.
    struct Counter {
        std::atomic<std::uint64_t> value{0};
        void bump() { value.store(value.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
        std::uint64_t get() const { return value.load(std::memory_order_relaxed); }
        void clear() { value.store(0, std::memory_order_relaxed); }
    };

    void completeLine(Tick now);
    void reportLine(std::string_view line, NmeaLineVerdict verdict, bool checked, Tick stamp);
    void reject(std::string_view line, Tick stamp, Counter& reason);
    void accept(std::string_view line, bool verified, Tick now);
    void route(std::string_view line, bool verified);
    void handPositionOn(std::string_view line);
    void report(std::string_view line, NmeaLineRole role, bool verified, bool handedOn);
    bool manual() const;
    void connectionLost();

    GpsLink& link_;
    const std::atomic<RunMode>& runMode_;
    NmeaReaderSettings settings_;
    NmeaReaderHooks hooks_;
    // Identifier and checksum rule of the selected kind; fixed for the run.
    const NmeaFormat format_;

    // Assembly buffer, owned by the feeding thread. Room for the longest line
    // and its terminating NUL.
    std::array<char, 256> buffer_{};
    int length_ = 0;
    // Set when the line being completed went to the position handler.
    bool handedOn_ = false;

    Counter linesCompleted_, accepted_, rejectedNotDollar_, rejectedNoStar_, rejectedBadChecksum_;
    Counter positionSentences_, positionsHandedOn_, dopHandedOn_, connectionLosses_;
};

} // namespace z31
