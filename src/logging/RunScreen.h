// What the screen shows for a run: which window takes the keyboard, the
// button set of the logging window with its default button, the layout and
// the controls that wait for the first GPS fix. A value computed from the run's
// facts, so the window can draw any state from scratch and the run control
// asks the same function at each change.
#pragma once

#include "config/RunState.h"

#include <array>
#include <string_view>

namespace z31 {

// The three button sets of the logging window (identifiers 460..463).
enum class ButtonSet { Monitoring, StandBy, Logging };
inline constexpr std::array<std::string_view, 4> MONITORING_BUTTON_TEXTS = {"&File", "Map &Size", "E&xit", "&Menu"};
inline constexpr std::array<std::string_view, 4> STAND_BY_BUTTON_TEXTS = {"&Go", "&QLine", "E&xit", "&Menu"};
inline constexpr std::string_view PAUSE_BUTTON_TEXT = "P A U S E";

// Controls the run enables and disables as a group.
enum class RunControls {
    MonitoringButtons,  // buttons 0, 1 and 3 of the Monitoring set ("&File", "Map &Size", "&Menu")
    ColourMapSelectors, // the two colour-map selectors (480, 481)
    MapPanButtons,      // Left, Right, Up, Down and Enter Review
    MapButtons,         // all nine map pan and zoom buttons
    MapButtonsNoZoom,   // the nine except Zoom In, Zoom Out and Fit All
};

enum class RunLayout {
    Full,               // the logging window with its menu buttons
    WithoutMenuButtons, // while logging: only the PAUSE button
};

// Which top-level window takes the keyboard.
enum class ActiveWindow { Main, Logging, GpsMonitor };

// The facts the screen depends on.
struct RunScreenFacts {
    RunState state = RunState::Closed;
    bool dataFileFailed = false; // the file refused a write: "&File" is offered again
    bool gpsInput = false;
    bool firstFixDone = false; // a run with GPS input has had its first valid fix
    bool reviewMode = false;
    int colourMapView = 0;    // 0 positions, 1 conductivity, 2 inphase
    bool inphaseOnly = false; // a survey of the inphase component alone
};

struct RunScreen {
    ActiveWindow activeWindow = ActiveWindow::Main;
    ButtonSet buttons = ButtonSet::Monitoring;
    int defaultButton = 0; // 0..3; 0 is also the PAUSE button
    RunLayout layout = RunLayout::Full;
    // "&File", "Map &Size", "&Menu" and the colour-map selectors: with GPS
    // input nothing that needs a position can be chosen before the first fix.
    bool firstFixControlsEnabled = false;
    // The map buttons of review (Zoom In, Zoom Out, Fit All, Exit Review) in
    // place of Enter Review; the pan buttons show in both.
    bool reviewButtons = false;
    // The colour-map selectors beside the numbers (conductivity, inphase):
    // offered with GPS input while a colour map is drawn; an inphase-only
    // survey has no conductivity map to choose. The one checked is the map shown.
    std::array<bool, 2> channelSelectors{};
    int checkedChannel = -1; // 0 conductivity, 1 inphase, -1 none

    // The logging window covers the main window and its ten buttons while it takes the keyboard.
    bool loggingWindowShown() const { return activeWindow == ActiveWindow::Logging; }
    bool mainButtonsShown() const { return activeWindow == ActiveWindow::Main; }

    bool operator==(const RunScreen&) const = default;
};

RunScreen runScreenFor(const RunScreenFacts& facts);

} // namespace z31
