// State of the GPS stream shared between the NMEA reader thread and the UI
// thread (handlers, run control, GPS monitor). Ticks and flags are atomics,
// each written by one side; the last accepted sentence sits under a mutex and
// is handed out as a copy, so no reader ever sees a half-written line.
#pragma once

#include "platform/Ticks.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace z31 {

class GpsLink {
public:
    // Tick at which the `$` of the line being assembled arrived; for a line
    // not beginning with `$`, the tick at which that line ended.
    std::atomic<Tick> sentenceStartTick{0};
    // sentenceStartTick of the last completed line; accepted records carry it.
    std::atomic<Tick> sentenceTick{0};
    // Tick of the last sentence that passed the checksum rule (also set at
    // reader start and after each lost connection).
    std::atomic<Tick> lastDataTick{0};
    // sentenceTick of the last position sentence handed to the position handler.
    // Never reset during the program's life.
    std::atomic<Tick> lastPositionTick{0};

    std::atomic<int> readerRunning{0};     // 1 while the reader loop shall continue
    std::atomic<int> readerState{0};       // 0 no reader, 2 loop running, 1 loop ended
    std::atomic<int> connectionBroken{0};  // 1 while the lost-connection routine runs
    std::atomic<int> sentenceUnchecked{0}; // 1: lastSentence was taken without checksum check

    // Text of the last accepted sentence, without its line end.
    std::string lastSentence() const;
    void setLastSentence(std::string_view sentence);

private:
    mutable std::mutex sentenceMutex_;
    std::string lastSentence_;
};

} // namespace z31
