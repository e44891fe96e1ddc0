// Line assembly of the GPS monitor: the raw stream shown line by line, as the
// receiver sends it. Unlike the logging reader there is no character filter
// and no checksum test, so the operator also sees what the reader would
// reject. Fed byte by byte with the arrival tick; poll() after every read
// attempt reports a silence.
#pragma once

#include "platform/Ticks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace z31 {

inline constexpr const char* GPS_MONITOR_NO_DATA = "NO DATA";

class GpsMonitor {
public:
    // No line for more than this long shows "NO DATA", again every period.
    static constexpr Tick NO_DATA_PERIOD_MS = 7000;
    // A line longer than this is dropped and assembly waits for the next `$`.
    static constexpr std::size_t MAX_LINE_BYTES = 200;

    explicit GpsMonitor(Tick now = 0) { start(now); }

    // Forgets any partial line; the silence period starts at `now`.
    void start(Tick now);

    // A line from `$` up to the line feed, without its CR LF, when this byte
    // completes one.
    std::optional<std::string> feed(std::uint8_t byte, Tick now);

    // "NO DATA" when more than NO_DATA_PERIOD_MS have passed since the last
    // line (or the last "NO DATA"); the partial line is then dropped.
    std::optional<std::string> poll(Tick now);

private:
    std::string line_;
    bool inSentence_ = false;
    Tick lastLineTick_ = 0;
};

} // namespace z31
