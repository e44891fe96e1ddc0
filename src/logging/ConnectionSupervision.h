// Supervision of the instrument connection: the handler of the logging
// window's timer 1. The instrument sends a frame about every 95 ms; when the
// last valid frame is older than the limit, the operator is told at once (a
// notice and a ring) and, while logging, the data file marks where the gap
// lies, once per timer tick for as long as the silence lasts. It never reopens
// the port itself (the run control does, see InstrumentReconnect): a short
// silence ends with the reader's next valid frame.
//
// Threads: runs on the UI thread; reads the supervision tick that the reader
// thread writes (atomic in Em31Link).
#pragma once

#include "config/RunState.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "instrument/Em31Link.h"
#include "platform/Alerts.h"
#include "platform/Ticks.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace z31 {

// The three centred lines of the lost-connection notice in the numbers panel.
inline constexpr std::array<std::string_view, 3> LOST_CONNECTION_NOTICE{"Lost", "Connection,", "trying"};

// What the supervision asks of the screen. The logging window implements it;
// tests record the calls.
class SupervisionView {
public:
    virtual ~SupervisionView() = default;
    // Clears the "frame drawn" mark of the curve profile, so its frame is
    // drawn again with the next reading.
    virtual void clearCurveFrameDrawn() = 0;
    // Fills the notice rectangle of the numbers panel and writes the lines.
    virtual void showLostConnectionNotice(const std::array<std::string_view, 3>& lines) = 0;
    // Draws the border of the second profile window and has it redrawn.
    virtual void redrawSecondProfileWindow() = 0;
    // Gives the logging window the keyboard focus.
    virtual void focusLoggingWindow() = 0;
    // The lost instrument port was reopened and frames flow again: the
    // lost-connection notice no longer holds.
    virtual void showInstrumentReconnected() {}
};

struct SupervisionOutcome {
    bool connectionLost = false; // the gap exceeded the limit
    bool recordWritten = false;  // a connection-break event went into the data file
    bool writeFailed = false;    // the data file refused it (DataFile::lastError says why)
};

class ConnectionSupervision {
public:
    // Timer 1 of the logging window, in ms.
    static constexpr Tick TIMER_PERIOD_MS = 300;
    // Timer 1 after a Pause in Wheel mode, in ms.
    static constexpr Tick WHEEL_PAUSE_TIMER_PERIOD_MS = 100;
    // Longest silence (ms since the last valid frame) that still counts as connected.
    static constexpr std::int32_t CONNECTION_LIMIT_MS = 200;
    static constexpr char EVENT_MARK = 'X';

    // Every reference must outlive the supervision. `config` is read at each tick,
    // so a change of the audio options takes effect at once.
    ConnectionSupervision(const Em31Link& link, DataFile& dataFile, SupervisionView& view, AlertPlayer& alerts,
                          const SurveyConfig& config);

    // One tick of timer 1 at `now`, with the run state (-2 Closed, 0 Monitoring,
    // -1 Stand By, 1 Logging). A closed run is left alone: its timer is stopped.
    SupervisionOutcome onTimer(Tick now, RunState runState);

    // Milliseconds since the last valid frame, as a signed 32-bit difference so
    // that it stays right across the wrap of the tick counter and a frame stamped
    // just after `now` was read gives a small negative gap, not a huge one.
    static std::int32_t gapMs(Tick now, Tick supervisionTick);

    // The event text, "1CONN BRK 1".
    static std::string connectionBreakText();

private:
    const Em31Link& link_;
    DataFile& dataFile_;
    SupervisionView& view_;
    AlertPlayer& alerts_;
    const SurveyConfig& config_;
};

} // namespace z31
