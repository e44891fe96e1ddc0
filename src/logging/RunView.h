// How the logging engine reaches the screen. The window program implements it
// with Qt widgets, the headless logger with standard error, and tests with a
// recording fake. Every call comes from the UI thread.
#pragma once

#include "logging/RunScreen.h"
#include "panels/WarningLines.h"
#include "platform/MessageButtons.h"

#include <string>
#include <string_view>
#include <vector>

namespace z31 {

struct ReadingDisplay;
struct FixDisplay;
struct CoverageTexts;

// MessageButtons is shared with the message dialogs (platform/MessageButtons.h).
enum class MessageAnswer { Ok, Yes, No };

enum class RedrawTarget {
    MainWindow,
    LoggingWindow,
    Profiles,      // clear the frame-drawn marks and redraw the profile windows
    EmptyProfiles, // draw the profiles without data (start of a run)
    MapFrame,
    GpsPanel, // the GPS status panel, which follows the run state
};

class RunView {
public:
    virtual ~RunView() = default;

    // A modal message; lines of `text` are separated by "\r\n".
    virtual MessageAnswer showMessage(const std::string& title, const std::string& text, MessageButtons buttons) = 0;
    // Takes down the open message with this title and text, as if answered
    // with Escape (its condition is over); nothing when none is open.
    virtual void withdrawMessage(const std::string& title, const std::string& text) = 0;

    virtual void showLoggingWindow(bool shown) = 0;
    // The ten command buttons of the main window.
    virtual void showMainButtons(bool shown) = 0;
    // Shows one set (hiding the others) with the default-button style on
    // button `defaultButton` (0..3; 0 for the PAUSE button).
    virtual void showButtonSet(ButtonSet set, int defaultButton) = 0;
    virtual void enableControls(RunControls controls, bool enabled) = 0;
    virtual void applyLayout(RunLayout layout) = 0;
    // The run-state line: "Monitoring (Auto)", "Stand By (Wheel)", ...
    virtual void showStatus(const std::string& text) = 0;
    // The file field of the status panel: "File: %s".
    virtual void showFileName(const std::string& text) = 0;
    virtual void redraw(RedrawTarget target) = 0;
    virtual void focusLoggingWindow() = 0;
    // Timer 1 of the logging window, the connection supervision: a period in
    // ms (restarting replaces the running timer), 0 stops it.
    virtual void setSupervisionTimer(int periodMs) = 0;

    // Live data.
    virtual void showReading(const ReadingDisplay& display) = 0;
    // Everything one position sentence changes on the screen, in one value:
    // the GPS fields, the speed and position fields and the map's drawings.
    virtual void showFix(const FixDisplay& fix) = 0;
    virtual void showDilution(const std::string& text) = 0;
    virtual void clearGpsPanel() = 0;

    // Map and profile state owned by the window side.
    virtual void resetCurvePosition() {} // Go: the curve profile starts afresh
    // The live quality checks' line for the status panel (the most recent
    // cause first); empty when no cause is active.
    virtual void showQualityLine(const std::string& /*text*/) {}
    // The same causes with their brief forms and tags, for a field that fits
    // them to its width (panels/WarningLines.h); called beside the line.
    virtual void showQualityWarnings(const std::vector<WarningTexts>& /*causes*/) {}
    // The ground the data file's swath has covered and its share of the hull
    // (at most once a second while it grows); empty texts when the file has
    // no checks yet.
    virtual void showCoverage(const CoverageTexts& /*texts*/) {}
    virtual void leaveReview() {} // Exit in review mode: restore the map scale and grid
    // The run reached the position limit and its message was acknowledged.
    virtual void quitProgram() {}
};

} // namespace z31
