// The logging window of `z31 log`: every message of the run goes to standard
// error with its title and text, questions are answered with the default of
// an unattended run (Yes: the run is ending), and the rest of the window's
// work is either noted for the status line or has nothing to draw.
//
// Threads: like every RunView, called on the UI thread only (the thread that
// runs the task queue).
#pragma once

#include "logging/ConnectionSupervision.h"
#include "logging/RunView.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace z31::logger {

class LogView final : public RunView, public SupervisionView {
public:
    explicit LogView(std::FILE* out = stderr) : out_(out) {}

    // Each recorded reading appends "<reading number> <steady clock ms>" to
    // `latency` (not owned; may be null).
    void setLatencyLog(std::FILE* latency) { latency_ = latency; }

    MessageAnswer showMessage(const std::string& title, const std::string& text, MessageButtons buttons) override;
    // A message here is a line of standard error, never left open.
    void withdrawMessage(const std::string&, const std::string&) override {}
    void showLoggingWindow(bool) override {}
    void showMainButtons(bool) override {}
    void showButtonSet(ButtonSet, int) override {}
    void enableControls(RunControls, bool) override {}
    void applyLayout(RunLayout) override {}
    void showStatus(const std::string& text) override { status_ = text; }
    void showFileName(const std::string&) override {}
    void redraw(RedrawTarget) override {}
    void focusLoggingWindow() override {}
    void setSupervisionTimer(int periodMs) override;

    void showReading(const ReadingDisplay& display) override;
    void showFix(const FixDisplay&) override {}
    void showDilution(const std::string&) override {}
    void clearGpsPanel() override;
    void quitProgram() override { quitRequested_ = true; }

    // SupervisionView: the notice is said once per silence, not at every tick.
    void clearCurveFrameDrawn() override {}
    void showLostConnectionNotice(const std::array<std::string_view, 3>& lines) override;
    void redrawSecondProfileWindow() override {}
    void showInstrumentReconnected() override;

    // For the command's loop and its report.
    const std::string& status() const { return status_; }
    const std::string& lastMessage() const { return lastMessage_; }
    int messages() const { return messages_; }
    bool quitRequested() const { return quitRequested_; }
    // Changes whenever timer 1 is started, restarted or stopped.
    unsigned timerGeneration() const { return timerGeneration_; }

    // Writes one line of our own to the message stream.
    void note(const std::string& text);

private:
    std::FILE* out_;
    std::FILE* latency_ = nullptr;
    std::string status_;
    std::string lastMessage_;
    int messages_ = 0;
    bool quitRequested_ = false;
    bool instrumentSilent_ = false;
    unsigned timerGeneration_ = 0;
};

// Milliseconds of std::chrono::steady_clock, the clock of the program's ticks,
// with the fraction kept.
double steadyMs();

} // namespace z31::logger
