/*
 * Translates keys and control ids into one command value, then answers separately whether that
 * command may run. Translation looks at the state only for keys; a menu or map control gives the
 * same command in every state. The state, the first-fix lock and the missing-device message are
 * therefore tests of their own, made by commandRuns, commandEnabledOn and unavailableMessage. Keys
 * and menu items share the command codes, so both routes meet the same tests.
 */
#include "logging/LoggingCommands.h"

#include "config/SettingValues.h"

#include <iterator>

namespace z31 {

namespace {

using C = CommandCode;

// One row of a key table. Keys are compared exactly, and several rows may lead to the same code.
struct KeyCode {
    int key;
    CommandCode code;
};

// Keys that act only outside review mode, in Monitoring and Stand By alike.
constexpr KeyCode OUTSIDE_REVIEW_KEYS[] = {
    {'A', C::ScaleReadings}, {'B', C::ScaleSpeedBar},           {'O', C::ProfileDisplayOptions},
    {'S', C::MapSize},       {'Y', C::MapDisplayOptions},       {'W', C::GpsWarningMask},
    {'I', C::EnterReview},   {'T', C::CoordinatesDisplayUnits}, {'V', C::EnterBackgroundFiles},
};

// Keys that act in both modes: the arrows and their letters.
constexpr KeyCode PAN_KEYS[] = {
    {VK_LEFT, C::PanLeft}, {'L', C::PanLeft}, {VK_RIGHT, C::PanRight}, {'R', C::PanRight},
    {VK_UP, C::PanUp},     {'P', C::PanUp},   {VK_DOWN, C::PanDown},   {'D', C::PanDown},
};

// Keys that act only in review mode.
constexpr KeyCode REVIEW_KEYS[] = {
    {'+', C::ZoomIn}, {'=', C::ZoomIn}, {'-', C::ZoomOut}, {'_', C::ZoomOut}, {'E', C::ExitReview}, {'F', C::FitAll},
};

// The popup menu, in the order shown; a separator has id 0. Stand By's menu
// begins with the line commands. The ids between the items are unused.
constexpr MenuEntry STAND_BY_MENU[] = {
    {501, C::NewLine, "New Lin&e"},
    {502, C::NewStation, "&New Station"},
    {503, C::Comment, "&Comment"},
    {0, C::None, {}},
};
// Ids do not follow the codes by a fixed offset: 509 is code 110 but 511 is code 109. An id must
// therefore be looked up here, not calculated.
constexpr MenuEntry MENU[] = {
    {509, C::MapSize, "Map &Size"},
    {505, C::ScaleReadings, "Sc&ale Readings"},
    {506, C::ScaleSpeedBar, "Scale Speed &Bar"},
    {0, C::None, {}},
    {510, C::MapDisplayOptions, "Map Displa&y Options"},
    {507, C::ProfileDisplayOptions, "Pr&ofile Display Options"},
    {514, C::AudioOptions, "Au&dio Options"},
    {0, C::None, {}},
    {511, C::ToggleView, "Toggle &View"},
    {512, C::GpsWarningMask, "GPS &Warning Mask"},
    {515, C::CoordinatesDisplayUnits, "Coordina&tes Display Units"},
    {0, C::None, {}},
    {518, C::EnterBackgroundFiles, "Enter Bac&kground Files"},
    {519, C::RemoveBackgroundFiles, "Re&move Background Files"},
    {0, C::None, {}},
    {508, C::HideMenu, "&Hide Menu"},
};

// The array size is deduced from the table, so rows can be added freely. A miss gives none, which
// lets the caller go on to the next table.
template <std::size_t N>
LoggingCommand lookUp(const KeyCode (&table)[N], int key)
{
    for (const KeyCode& k : table)
        if (k.key == key)
            return LoggingCommand::ofCode(k.code);
    return LoggingCommand::none();
}

// The upper bound protects the table index: with four entries, setting 4 is already outside and
// accepts any key.
bool isPauseKey(int key, int pauseKey)
{
    // A setting outside the list (a hand-edited file) pauses on any key
    // rather than on none, so a recording can always be stopped from the keyboard.
    if (pauseKey <= PAUSE_KEY_ANY || pauseKey >= static_cast<int>(std::size(PAUSE_KEYS)))
        return true;
    return key == PAUSE_KEYS[pauseKey];
}

// The keys of the push buttons and the Stand By commands, outside review mode.
LoggingCommand buttonOrStandByKey(int key, RunState state)
{
    const bool standBy = state == RunState::StandBy;
    switch (key) {
    case 'X': return LoggingCommand::ofButton(EXIT_BUTTON);
    case 'M':
    case VK_F3: return LoggingCommand::ofButton(MENU_BUTTON);
    // The first button is File in Monitoring and Go in Stand By, so each letter works only while
    // the button bears its name.
    case 'F': return standBy ? LoggingCommand::none() : LoggingCommand::ofButton(FIRST_BUTTON);
    case 'G':
    case VK_F2: return standBy ? LoggingCommand::ofButton(FIRST_BUTTON) : LoggingCommand::none();
    case 'Q': return standBy ? LoggingCommand::ofButton(SECOND_BUTTON) : LoggingCommand::none();
    // E also leaves review mode, but commandForKey never comes here in that mode, so the two
    // meanings cannot meet.
    case 'E': return standBy ? LoggingCommand::ofCode(C::NewLine) : LoggingCommand::none();
    case 'N': return standBy ? LoggingCommand::ofCode(C::NewStation) : LoggingCommand::none();
    case 'C': return standBy ? LoggingCommand::ofCode(C::Comment) : LoggingCommand::none();
    default: return LoggingCommand::none();
    }
}

// Relies on codes 113 to 119 being consecutive. Entering and leaving review, 120 and 121, lie just
// outside and so need neither an open file nor a visible map.
bool isPanOrZoom(CommandCode code) { return code >= C::PanLeft && code <= C::FitAll; }

} // namespace

LoggingCommand commandForKey(int key, RunState state, bool reviewMode, int pauseKey, int focusedButton)
{
    // Tested before all other keys, since Enter or P can be the pause key here while they mean
    // something else in the other states.
    if (state == RunState::Logging)
        return isPauseKey(key, pauseKey) ? LoggingCommand::ofButton(FIRST_BUTTON) : LoggingCommand::none();
    if (state != RunState::Monitoring && state != RunState::StandBy)
        return LoggingCommand::none();

    if (key == VK_TAB)
        return LoggingCommand::nextDefaultButton();
    // The focused index is checked because it may name no button; Enter then does nothing.
    if (key == VK_RETURN)
        return focusedButton >= 0 && focusedButton < LOGGING_BUTTON_COUNT ? LoggingCommand::ofButton(focusedButton)
                                                                          : LoggingCommand::none();
    if (LoggingCommand pan = lookUp(PAN_KEYS, key); !pan.isNone())
        return pan;
    // Review mode ends the search here, so button letters such as X and M do nothing until review
    // is left.
    if (reviewMode)
        return lookUp(REVIEW_KEYS, key);
    if (LoggingCommand menu = lookUp(OUTSIDE_REVIEW_KEYS, key); !menu.isNone())
        return menu;
    return buttonOrStandByKey(key, state);
}

int nextFocusedButton(int focusedButton)
{
    const int next = focusedButton + 1;
    // Any index outside the four falls back to the first button: 3 gives 0, and so does -1.
    return next >= 0 && next < LOGGING_BUTTON_COUNT ? next : 0;
}

LoggingCommand commandForControl(int controlId)
{
    if (controlId >= FIRST_BUTTON_ID && controlId < FIRST_BUTTON_ID + LOGGING_BUTTON_COUNT)
        return LoggingCommand::ofButton(controlId - FIRST_BUTTON_ID);
    // Needs the nine codes to be consecutive and in button order: id 474 is offset 4, so 113 + 4 =
    // 117, Zoom In.
    if (controlId >= PAN_LEFT_BUTTON_ID && controlId <= PAN_LEFT_BUTTON_ID + 8)
        return LoggingCommand::ofCode(static_cast<CommandCode>(static_cast<int>(C::PanLeft) +
                                                               (controlId - PAN_LEFT_BUTTON_ID)));
    if (controlId == CONDUCTIVITY_SELECTOR_ID)
        return LoggingCommand::ofCode(C::ColourMapConductivity);
    if (controlId == INPHASE_SELECTOR_ID)
        return LoggingCommand::ofCode(C::ColourMapInphase);
    // Stand By's items are found in every state; commandRuns is what refuses them elsewhere.
    // Separators are skipped so that control id 0 matches nothing.
    for (const MenuEntry& item : STAND_BY_MENU)
        if (!item.separator() && item.id == controlId)
            return LoggingCommand::ofCode(item.code);
    for (const MenuEntry& item : MENU)
        if (!item.separator() && item.id == controlId)
            return LoggingCommand::ofCode(item.code);
    return LoggingCommand::none();
}

RunState commandStateOf(RunState state, bool dataFileFailed)
{
    // Only Stand By is replaced; a run in any other state keeps it even after a failed write.
    return state == RunState::StandBy && dataFileFailed ? RunState::Monitoring : state;
}

bool commandEnabledOn(LoggingCommand command, const RunScreen& screen)
{
    if (screen.firstFixControlsEnabled)
        return true;
    // Before the first fix the Monitoring button set leaves only Exit usable, while the other sets
    // leave every button usable.
    if (command.kind == LoggingCommand::Kind::Button)
        return screen.buttons != ButtonSet::Monitoring || command.button == EXIT_BUTTON;
    return !command.isCode(C::ColourMapConductivity) && !command.isCode(C::ColourMapInphase);
}

std::vector<MenuEntry> popupMenuFor(RunState state)
{
    std::vector<MenuEntry> out;
    // Stand By gets 4 + 16 = 20 entries, the fourth a separator between the two groups. The texts
    // are views of string literals, so the copies stay valid.
    if (state == RunState::StandBy)
        out.assign(std::begin(STAND_BY_MENU), std::end(STAND_BY_MENU));
    out.insert(out.end(), std::begin(MENU), std::end(MENU));
    return out;
}

bool commandRuns(LoggingCommand command, RunState state, bool dataFileOpen, bool mapVisible)
{
    const bool menuStates = state == RunState::Monitoring || state == RunState::StandBy;
    switch (command.kind) {
    case LoggingCommand::Kind::Button:
        // The first button is the one command that also runs while Logging, where it pauses the
        // recording.
        if (command.button == FIRST_BUTTON)
            return menuStates || state == RunState::Logging;
        // The bounds reject -1, the index a command holds when it is no button, and anything past
        // Menu.
        return menuStates && command.button > FIRST_BUTTON && command.button < LOGGING_BUTTON_COUNT;
    case LoggingCommand::Kind::NextDefaultButton: return menuStates;
    case LoggingCommand::Kind::Code:
        switch (command.code) {
        case C::None: return false;
        case C::NewLine:
        case C::NewStation:
        case C::Comment: return state == RunState::StandBy;
        // A newly added code lands here and runs in Monitoring and Stand By unless it gets a case
        // of its own.
        default:
            if (isPanOrZoom(command.code))
                return menuStates && dataFileOpen && mapVisible;
            return menuStates;
        }
    case LoggingCommand::Kind::None: return false;
    }
    return false;
}

std::optional<std::string> unavailableMessage(LoggingCommand command, bool instrumentEnabled, bool gpsInput,
                                              bool mapVisible, RunState state)
{
    bool needsInstrument = false;
    bool needsGps = false;
    bool needsMap = false;
    // For a button this is None until the branch below chooses the code whose needs apply.
    CommandCode code = command.code;
    if (command.kind == LoggingCommand::Kind::Button) {
        // The other three buttons never show a message.
        if (command.button != SECOND_BUTTON)
            return std::nullopt;
        needsInstrument = true;
        // In Monitoring the second button is Map Size, with Map Size's own needs.
        code = state == RunState::Monitoring ? C::MapSize : C::None;
    } else if (command.kind != LoggingCommand::Kind::Code) {
        return std::nullopt;
    }

    // Needs add up: a flag set for the button above stays set. In Stand By the code is None there,
    // so Quick Line asks for the instrument alone.
    switch (code) {
    case C::NewLine:
    case C::NewStation:
    case C::ProfileDisplayOptions: needsInstrument = true; break;
    case C::ToggleView: needsInstrument = needsGps = true; break;
    case C::ScaleSpeedBar:
    case C::GpsWarningMask:
    case C::ColourMapConductivity:
    case C::ColourMapInphase: needsGps = true; break;
    case C::MapSize:
    case C::MapDisplayOptions: needsGps = needsMap = true; break;
    default: break;
    }

    // Only the first unmet need is reported. Map Size from the button in Monitoring, with the
    // instrument on but GPS off and the map hidden, gives the GPS text.
    if (needsInstrument && !instrumentEnabled)
        return NEEDS_INSTRUMENT_TEXT;
    if (needsGps && !gpsInput)
        return NEEDS_GPS_TEXT;
    if (needsMap && !mapVisible)
        return NEEDS_MAP_TEXT;
    return std::nullopt;
}

} // namespace z31
