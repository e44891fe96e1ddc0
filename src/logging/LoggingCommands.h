// How the logging window's buttons, menu items, map buttons and keys become
// commands, and which command may run in which state of the run. Pure
// functions: the window hands in the control, menu id or key and the run's
// facts, and runs what comes back.
#pragma once

#include "config/RunState.h"
#include "logging/RunScreen.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

// The command codes of the logging window (menu items, map buttons, keys).
enum class CommandCode : int {
    None = 0,
    NewLine = 101,
    NewStation = 102,
    Comment = 103,
    ScaleReadings = 105,
    ScaleSpeedBar = 106,
    ProfileDisplayOptions = 107,
    HideMenu = 108,
    ToggleView = 109,
    MapSize = 110,
    MapDisplayOptions = 111,
    GpsWarningMask = 112,
    PanLeft = 113,
    PanRight = 114,
    PanUp = 115,
    PanDown = 116,
    ZoomIn = 117,
    ZoomOut = 118,
    FitAll = 119,
    EnterReview = 120,
    ExitReview = 121,
    AudioOptions = 126,
    CoordinatesDisplayUnits = 127,
    EnterBackgroundFiles = 130,
    RemoveBackgroundFiles = 131,
    ColourMapConductivity = 142,
    ColourMapInphase = 143,
};

// One operator action: a push button (index 0..3: first button, second
// button, Exit, Menu), a command code, the Tab key's move of the default-button
// style, or nothing.
struct LoggingCommand {
    enum class Kind { None, Button, Code, NextDefaultButton };

    Kind kind = Kind::None;
    int button = -1;                      // 0..3 when kind is Button
    CommandCode code = CommandCode::None; // when kind is Code

    static constexpr LoggingCommand none() { return {}; }
    static constexpr LoggingCommand ofButton(int index) { return {Kind::Button, index, CommandCode::None}; }
    static constexpr LoggingCommand ofCode(CommandCode c) { return {Kind::Code, -1, c}; }
    static constexpr LoggingCommand nextDefaultButton() { return {Kind::NextDefaultButton, -1, CommandCode::None}; }

    bool isNone() const { return kind == Kind::None; }
    bool isButton(int index) const { return kind == Kind::Button && button == index; }
    bool isCode(CommandCode c) const { return kind == Kind::Code && code == c; }

    bool operator==(const LoggingCommand&) const = default;
};

// The push buttons by index.
inline constexpr int FIRST_BUTTON = 0;  // File, Go or P A U S E
inline constexpr int SECOND_BUTTON = 1; // Map Size (Monitoring) or Quick Line (Stand By)
inline constexpr int EXIT_BUTTON = 2;
inline constexpr int MENU_BUTTON = 3;
inline constexpr int LOGGING_BUTTON_COUNT = 4;

// Control identifiers of the logging window.
inline constexpr int FIRST_BUTTON_ID = 460;    // 460..463: the four push buttons
inline constexpr int PAN_LEFT_BUTTON_ID = 470; // 470..478: the nine map buttons, codes 113..121
inline constexpr int CONDUCTIVITY_SELECTOR_ID = 480;
inline constexpr int INPHASE_SELECTOR_ID = 481;
inline constexpr int FIRST_MENU_ID = 501; // 501..521: the popup menu items
inline constexpr int LAST_MENU_ID = 521;

// Windows virtual-key codes as the key-down message delivers them. Letters
// arrive as their upper-case ASCII codes; the zoom keys are compared with the
// character codes '+', '=', '-' and '_'.
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_F2 = 113;
inline constexpr int VK_F3 = 114;

// The key that pauses a recording run for each `pauseKey` setting; 0 means any key.
inline constexpr int PAUSE_KEYS[] = {0, VK_RETURN, VK_SPACE, 'P'};

// A key pressed in the logging window. In the Logging state only the pause key
// counts (FIRST_BUTTON); in Monitoring and Stand By, Tab gives
// NextDefaultButton, Enter the button `focusedButton`, and the other keys the
// command of the key table for the state and `reviewMode`. A closed run takes
// no keys.
LoggingCommand commandForKey(int key, RunState state, bool reviewMode, int pauseKey, int focusedButton);

// The button that takes the default-button style after Tab: the next of the
// four, wrapping from the last to the first.
int nextFocusedButton(int focusedButton);

// A command message: push buttons 460..463, map buttons 470..478, the
// colour-map selectors 480/481 and the menu items 501..521. Anything else,
// and the unused menu ids, give none.
LoggingCommand commandForControl(int controlId);

// One item of the popup menu (its control id and text); a separator has id 0.
struct MenuEntry {
    int id = 0;
    CommandCode code = CommandCode::None;
    std::string_view text;
    constexpr bool separator() const { return id == 0; }
};

// The Menu button's popup menu in this state, in the order shown: Stand By's
// begins with the line commands. Its ids go through commandForControl.
std::vector<MenuEntry> popupMenuFor(RunState state);

// Whether `command` runs in this state of the run. Pan, zoom and Fit All need
// an open data file and a visible map; a command that does not run is dropped
// without a word.
bool commandRuns(LoggingCommand command, RunState state, bool dataFileOpen, bool mapVisible);

// The state whose buttons and keys the logging window offers: Stand By
// after a refused write shows the Monitoring buttons ("&File" for a new
// file, "Map &Size"), so its keys and buttons are Monitoring's.
RunState commandStateOf(RunState state, bool dataFileFailed);

// Whether the control of `command` is usable on `screen`: with GPS input,
// "&File", "Map &Size", "&Menu" and the colour-map selectors wait for the
// first fix. A key does exactly what its control would, so a command whose
// control is greyed does nothing, however it was given.
bool commandEnabledOn(LoggingCommand command, const RunScreen& screen);

// Title of the availability messages.
inline constexpr const char* UNAVAILABLE_TITLE = "INFORMATION";
// The texts as the program has always spelt them.
inline constexpr const char* NEEDS_INSTRUMENT_TEXT = "Option avaiable only when Instrument is enabled";
inline constexpr const char* NEEDS_GPS_TEXT = "Option avaiable only when GPS is enabled";
inline constexpr const char* NEEDS_MAP_TEXT = "Option avaiable only when map is visible";

// The message a command shows instead of running, or nothing when it may run.
// The second button needs the instrument in both states (Map Size in
// Monitoring also needs GPS and the map, as the menu's Map Size does).
// Checked in the order instrument, GPS, map; a run has at least one device,
// so Toggle View never lacks both.
std::optional<std::string> unavailableMessage(LoggingCommand command, bool instrumentEnabled, bool gpsInput,
                                              bool mapVisible, RunState state);

} // namespace z31
