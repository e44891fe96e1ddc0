// The logging window's keys, controls and menu items as commands, which state
// runs which command, and the messages of commands that need a device or the map.
#include "logging/LoggingCommands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace z31 {

// Readable failures: "button 1", "code 113", "next default button", "none".
void PrintTo(const LoggingCommand& c, std::ostream* os)
{
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace
    // of LoggingCommand and not in the unnamed one below. The kind decides which member is
    // printed: `button` for Button, `code` for Code, neither for the other two.
    switch (c.kind) {
    case LoggingCommand::Kind::None: *os << "none"; break;
    case LoggingCommand::Kind::Button: *os << "button " << c.button; break;
    case LoggingCommand::Kind::Code: *os << "code " << static_cast<int>(c.code); break;
    case LoggingCommand::Kind::NextDefaultButton: *os << "next default button"; break;
    }
}

namespace {

using C = CommandCode;
using S = RunState;

// Short forms that keep the tables below to one line per case.
constexpr LoggingCommand NONE = LoggingCommand::none();
constexpr LoggingCommand button(int i) { return LoggingCommand::ofButton(i); }
constexpr LoggingCommand code(C c) { return LoggingCommand::ofCode(c); }

// One row of the key table: a key pressed in a given state, in or out of review, and the command
// it has to give. The same key can appear several times, since 'E' means New Line in Stand By,
// Exit Review in review and nothing in Monitoring.
struct KeyCase {
    const char* name;
    // An int because it holds both virtual key codes such as VK_F2 and plain characters such as
    // '+'.
    int key;
    RunState state;
    bool review;
    LoggingCommand expected;
};

// Every key of the table in Monitoring and Stand By, in and out of review mode.
const KeyCase KEY_CASES[] = {
    // Stand By only, outside review.
    {"E new line", 'E', S::StandBy, false, code(C::NewLine)},
    {"E nothing in Monitoring", 'E', S::Monitoring, false, NONE},
    {"N new station", 'N', S::StandBy, false, code(C::NewStation)},
    {"N nothing in Monitoring", 'N', S::Monitoring, false, NONE},
    {"C comment", 'C', S::StandBy, false, code(C::Comment)},
    {"C nothing in Monitoring", 'C', S::Monitoring, false, NONE},
    {"G go", 'G', S::StandBy, false, button(0)},
    {"F2 go", VK_F2, S::StandBy, false, button(0)},
    {"G nothing in Monitoring", 'G', S::Monitoring, false, NONE},
    {"Q quick line", 'Q', S::StandBy, false, button(1)},
    {"Q nothing in Monitoring", 'Q', S::Monitoring, false, NONE},
    // Monitoring's File.
    {"F file", 'F', S::Monitoring, false, button(0)},
    {"F nothing in Stand By", 'F', S::StandBy, false, NONE},
    // Both states, outside review.
    {"X exit", 'X', S::Monitoring, false, button(2)},
    {"X exit in Stand By", 'X', S::StandBy, false, button(2)},
    {"M menu", 'M', S::StandBy, false, button(3)},
    {"F3 menu", VK_F3, S::Monitoring, false, button(3)},
    {"A scale readings", 'A', S::Monitoring, false, code(C::ScaleReadings)},
    {"B scale speed bar", 'B', S::StandBy, false, code(C::ScaleSpeedBar)},
    {"O profile options", 'O', S::Monitoring, false, code(C::ProfileDisplayOptions)},
    {"S map size", 'S', S::StandBy, false, code(C::MapSize)},
    {"Y map options", 'Y', S::Monitoring, false, code(C::MapDisplayOptions)},
    {"W mask", 'W', S::StandBy, false, code(C::GpsWarningMask)},
    {"I enter review", 'I', S::StandBy, false, code(C::EnterReview)},
    {"T units", 'T', S::Monitoring, false, code(C::CoordinatesDisplayUnits)},
    {"V background", 'V', S::StandBy, false, code(C::EnterBackgroundFiles)},
    // Pan keys act in both modes.
    {"left arrow", VK_LEFT, S::StandBy, false, code(C::PanLeft)},
    {"L", 'L', S::StandBy, true, code(C::PanLeft)},
    {"right arrow", VK_RIGHT, S::Monitoring, true, code(C::PanRight)},
    {"R", 'R', S::Monitoring, false, code(C::PanRight)},
    {"up arrow", VK_UP, S::StandBy, true, code(C::PanUp)},
    {"P", 'P', S::StandBy, false, code(C::PanUp)},
    {"down arrow", VK_DOWN, S::StandBy, false, code(C::PanDown)},
    {"D", 'D', S::StandBy, true, code(C::PanDown)},
    // Review only: zoom, Fit All and Exit Review.
    {"+ zoom in", '+', S::StandBy, true, code(C::ZoomIn)},
    {"= zoom in", '=', S::StandBy, true, code(C::ZoomIn)},
    {"- zoom out", '-', S::StandBy, true, code(C::ZoomOut)},
    {"_ zoom out", '_', S::Monitoring, true, code(C::ZoomOut)},
    {"+ nothing outside review", '+', S::StandBy, false, NONE},
    {"- nothing outside review", '-', S::StandBy, false, NONE},
    {"E exit review", 'E', S::StandBy, true, code(C::ExitReview)},
    {"E exit review in Monitoring", 'E', S::Monitoring, true, code(C::ExitReview)},
    {"F fit all", 'F', S::StandBy, true, code(C::FitAll)},
    {"F fit all in Monitoring", 'F', S::Monitoring, true, code(C::FitAll)},
    // Letters and Menu keys outside review do nothing in review.
    {"G nothing in review", 'G', S::StandBy, true, NONE},
    {"X nothing in review", 'X', S::StandBy, true, NONE},
    {"M nothing in review", 'M', S::StandBy, true, NONE},
    {"F3 nothing in review", VK_F3, S::StandBy, true, NONE},
    {"A nothing in review", 'A', S::StandBy, true, NONE},
    {"I nothing in review", 'I', S::StandBy, true, NONE},
    {"N nothing in review", 'N', S::StandBy, true, NONE},
    // Tab and Enter in both modes.
    {"Tab", VK_TAB, S::StandBy, true, LoggingCommand::nextDefaultButton()},
    {"Enter", VK_RETURN, S::Monitoring, true, button(2)}, // focusedButton 2 below
    // Keys without a command.
    {"Z", 'Z', S::StandBy, false, NONE},
    {"space", VK_SPACE, S::Monitoring, false, NONE},
    {"lower-case e is no letter code", 'e', S::StandBy, false, NONE},
    {"no keys in a closed run", 'X', S::Closed, false, NONE},
};

TEST(LoggingCommands, KeysGiveTheCommandsOfTheKeyTable)
{
    // The last two arguments are the pause key setting and the focused button. No row is in the
    // Logging state, so the 0 has no influence here; the 2 is what makes the Enter row expect
    // button(2).
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(commandForKey(c.key, c.state, c.review, 0, 2), c.expected) << c.name;
}

// While logging, a key either gives the first button, which pauses, or nothing. Its usual meaning
// is gone: 'X' does not exit and 'P' does not pan.
TEST(LoggingCommands, WhileLoggingOnlyThePauseKeyPauses)
{
    // Chosen to include keys that have a command of their own in the other states, so a leak from
    // the normal key table would show.
    const int keys[] = {VK_RETURN, VK_SPACE, 'P', 'X', 'G', VK_TAB, VK_LEFT, 'A'};
    struct Case {
        int pauseKey;
        int pausingKey; // 0: every key pauses
    };
    // Settings 1, 2 and 3 each name a single key. Setting 0 accepts every key, and 7, which names
    // none, has to behave like 0, so that an unknown setting still leaves a way to pause.
    const Case cases[] = {{0, 0}, {1, VK_RETURN}, {2, VK_SPACE}, {3, 'P'}, {7, 0}};
    for (const Case& c : cases) {
        for (int key : keys) {
            // Review mode must make no difference while logging.
            for (bool review : {false, true}) {
                const bool pauses = c.pausingKey == 0 || key == c.pausingKey;
                // The focused button is 3 on purpose: if Enter were handled as in the other states
                // it would give button(3), not button(0) or nothing. With pause key 1, Enter gives
                // button(0) and Space gives nothing.
                EXPECT_EQ(commandForKey(key, S::Logging, review, c.pauseKey, 3), pauses ? button(0) : NONE)
                    << "pauseKey " << c.pauseKey << " key " << key;
            }
        }
    }
}

// Tab's command carries no target; nextFocusedButton() works out the new focus separately.
// Starting at 2 the focus goes 3, 0, 1 and back to 2.
TEST(LoggingCommands, TabFourTimesComesBackToTheStartingButton)
{
    for (int start = 0; start < 4; ++start) {
        int focused = start;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(commandForKey(VK_TAB, S::StandBy, false, 0, focused), LoggingCommand::nextDefaultButton());
            focused = nextFocusedButton(focused);
            // The first three steps must not land on the start, which rules out a shorter cycle
            // that would skip a button.
            if (i < 3) {
                EXPECT_NE(focused, start);
            }
        }
        EXPECT_EQ(focused, start);
    }
    // The wrap from the last button to the first, checked by itself.
    EXPECT_EQ(nextFocusedButton(3), 0);
}

TEST(LoggingCommands, EnterGivesTheButtonWithTheDefaultStyle)
{
    // Enter has no fixed command; it repeats the focused button's index, so the focus passed in
    // must be the button that is drawn as default.
    for (int focused = 0; focused < 4; ++focused)
        EXPECT_EQ(commandForKey(VK_RETURN, S::StandBy, false, 0, focused), button(focused));
}

TEST(LoggingCommands, ControlsAndMenuItems)
{
    // Buttons run from 460 to 463 and the pan, zoom and review controls from 470 to 478. The ids
    // expected to give NONE lie just past or between the groups, such as 464, 479, 504 and 513,
    // and catch a range check that reaches one too far.
    const std::pair<int, LoggingCommand> cases[] = {
        {460, button(0)},
        {461, button(1)},
        {462, button(2)},
        {463, button(3)},
        {464, NONE},
        {470, code(C::PanLeft)},
        {471, code(C::PanRight)},
        {472, code(C::PanUp)},
        {473, code(C::PanDown)},
        {474, code(C::ZoomIn)},
        {475, code(C::ZoomOut)},
        {476, code(C::FitAll)},
        {477, code(C::EnterReview)},
        {478, code(C::ExitReview)},
        {479, NONE},
        {480, code(C::ColourMapConductivity)},
        {481, code(C::ColourMapInphase)},
        {501, code(C::NewLine)},
        {502, code(C::NewStation)},
        {503, code(C::Comment)},
        {504, NONE},
        {505, code(C::ScaleReadings)},
        {506, code(C::ScaleSpeedBar)},
        {507, code(C::ProfileDisplayOptions)},
        {508, code(C::HideMenu)},
        {509, code(C::MapSize)},
        {510, code(C::MapDisplayOptions)},
        {511, code(C::ToggleView)},
        {512, code(C::GpsWarningMask)},
        {513, NONE},
        {514, code(C::AudioOptions)},
        {515, code(C::CoordinatesDisplayUnits)},
        {518, code(C::EnterBackgroundFiles)},
        {519, code(C::RemoveBackgroundFiles)},
        {521, NONE},
        {0, NONE},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(commandForControl(id), expected) << "control " << id;
}

// The menu's order and texts are compared whole, and each entry's id is sent through
// commandForControl() to show that choosing it gives the same command as the entry's own code.
TEST(LoggingCommands, ThePopupMenuOfEachStateAndItsCommands)
{
    // Turns a menu into a list of texts, with "-" for a separator. Separators have no command, so
    // the id check skips them.
    const auto textsOf = [](RunState state) {
        std::vector<std::string> out;
        for (const MenuEntry& e : popupMenuFor(state)) {
            out.push_back(e.separator() ? "-" : std::string(e.text));
            if (!e.separator())
                EXPECT_EQ(commandForControl(e.id), code(e.code)) << e.text;
        }
        return out;
    };
    // The '&' stands before the letter that Windows underlines as the access key, so moving it
    // changes the menu even though the words stay the same.
    const std::vector<std::string> monitoring = {"Map &Size",
                                                 "Sc&ale Readings",
                                                 "Scale Speed &Bar",
                                                 "-",
                                                 "Map Displa&y Options",
                                                 "Pr&ofile Display Options",
                                                 "Au&dio Options",
                                                 "-",
                                                 "Toggle &View",
                                                 "GPS &Warning Mask",
                                                 "Coordina&tes Display Units",
                                                 "-",
                                                 "Enter Bac&kground Files",
                                                 "Re&move Background Files",
                                                 "-",
                                                 "&Hide Menu"};
    EXPECT_EQ(textsOf(RunState::Monitoring), monitoring);
    // Stand By puts three line commands and a separator in front of the whole Monitoring menu, 4 +
    // 16 = 20 entries. Building the list from `monitoring` keeps the shared part identical in both
    // expectations.
    std::vector<std::string> standBy = {"New Lin&e", "&New Station", "&Comment", "-"};
    standBy.insert(standBy.end(), monitoring.begin(), monitoring.end());
    EXPECT_EQ(textsOf(RunState::StandBy), standBy);
}

// A key must not get round a control that is greyed on screen. The same commands are checked on
// three screens: GPS on without a fix, GPS on with a fix, and GPS off.
TEST(LoggingCommands, BeforeTheFirstFixKeysDoWhatTheirGreyedControlsDo)
{
    // The four values are the run state, whether the data file failed, whether GPS is in use and
    // whether the first fix has arrived.
    RunScreen waiting = runScreenFor({RunState::Monitoring, false, true, false});
    // The premise of the test: if this screen did not wait for a fix, the checks below would prove
    // nothing.
    ASSERT_FALSE(waiting.firstFixControlsEnabled);
    RunScreen fixed = runScreenFor({RunState::Monitoring, false, true, true});
    RunScreen noGps = runScreenFor({RunState::Monitoring, false, false, false});
    struct Case {
        const char* name;
        LoggingCommand command;
        // Expected on the waiting screen only; on the other two screens every command in the table
        // is enabled.
        bool beforeFix;
    };
    // Exit and Toggle View stay available, so the user can leave or switch the view while no fix
    // comes in. The others wait.
    const Case cases[] = {
        {"File", button(FIRST_BUTTON), false},
        {"Map Size", button(SECOND_BUTTON), false},
        {"Exit", button(EXIT_BUTTON), true},
        {"Menu", button(MENU_BUTTON), false},
        {"conductivity selector", code(C::ColourMapConductivity), false},
        {"inphase selector", code(C::ColourMapInphase), false},
        {"Toggle View", code(C::ToggleView), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commandEnabledOn(c.command, waiting), c.beforeFix);
        EXPECT_TRUE(commandEnabledOn(c.command, fixed));
        EXPECT_TRUE(commandEnabledOn(c.command, noGps)) << "without GPS nothing waits for a fix";
    }
    // Each key of those controls is refused the same way.
    EXPECT_FALSE(commandEnabledOn(commandForKey('F', RunState::Monitoring, false, 0, 0), waiting));
    // 'M' gives button(3), the Menu button, so the key is refused by way of its command.
    EXPECT_FALSE(commandEnabledOn(commandForKey('M', RunState::Monitoring, false, 0, 0), waiting));
    // Enter takes on the command of the focused button. With the focus on Menu it is refused just
    // like a click on Menu.
    EXPECT_FALSE(commandEnabledOn(commandForKey(VK_RETURN, RunState::Monitoring, false, 0, MENU_BUTTON), waiting));
}

// Ties three things together that are worked out separately: the button texts on screen, the state
// used to interpret keys, and the key table. If one changes alone, a button would show a letter
// that does something else.
TEST(LoggingCommands, EveryVisibleButtonsKeyDoesWhatItsLabelSays)
{
    struct Case {
        const char* name;
        RunState state;
        bool dataFileFailed;
    };
    // The third row is the special one. After a refused write the run is in Stand By but the
    // Monitoring buttons are shown, so 'F' must mean File and not be ignored as it is in ordinary
    // Stand By.
    const Case cases[] = {
        {"monitoring", RunState::Monitoring, false},
        {"stand by", RunState::StandBy, false},
        {"stand by after a refused write", RunState::StandBy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunScreen screen = runScreenFor({c.state, c.dataFileFailed, true, true});
        // The state to use for commands, which can differ from the run state: with a failed data
        // file, Stand By is treated here as Monitoring.
        const RunState commands = commandStateOf(c.state, c.dataFileFailed);
        const auto& texts = screen.buttons == ButtonSet::StandBy ? STAND_BY_BUTTON_TEXTS : MONITORING_BUTTON_TEXTS;
        // The condition that keeps keys and labels in step: Stand By commands go with Stand By
        // buttons, and neither appears without the other.
        EXPECT_EQ(commands == RunState::StandBy, screen.buttons == ButtonSet::StandBy);
        for (int i = 0; i < LOGGING_BUTTON_COUNT; ++i) {
            const std::string_view label = texts[static_cast<std::size_t>(i)];
            // Takes the letter after '&' and raises it to upper case, since the key table has
            // upper-case letters: "Map &Size" gives 'S'. The cast to unsigned char is needed
            // because toupper() is undefined for negative values other than EOF.
            const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(label[label.find('&') + 1])));
            const LoggingCommand command = commandForKey(key, commands, false, 1, 0);
            SCOPED_TRACE(std::string(label));
            // Map Size's key is the menu's Map Size command; every other key is its button.
            if (label == "Map &Size")
                EXPECT_EQ(command, code(C::MapSize));
            else
                EXPECT_EQ(command, button(i));
            // Being mapped is not enough: the command must also be allowed in this state and not
            // be greyed on this screen.
            EXPECT_TRUE(commandRuns(command, commands, true, true));
            EXPECT_TRUE(commandEnabledOn(command, screen));
        }
    }
}

// Being allowed in a state is separate from the key mapping, so commands that arrive from a
// control or a menu are held to the same table.
TEST(LoggingCommands, WhichStateRunsWhichCommand)
{
    struct Case {
        const char* name;
        LoggingCommand command;
        // The expected answer per state. Closed has no column because it refuses every command in
        // the table.
        bool monitoring, standBy, logging;
    };
    // While logging, just the first button gets through, since it is the one that pauses. New
    // Line, New Station and Comment need Stand By; the rest of the real commands run in Monitoring
    // too.
    const Case cases[] = {
        {"first button", button(0), true, true, true},
        {"second button", button(1), true, true, false},
        {"exit", button(2), true, true, false},
        {"menu", button(3), true, true, false},
        {"tab", LoggingCommand::nextDefaultButton(), true, true, false},
        {"new line", code(C::NewLine), false, true, false},
        {"new station", code(C::NewStation), false, true, false},
        {"comment", code(C::Comment), false, true, false},
        {"scale readings", code(C::ScaleReadings), true, true, false},
        {"toggle view", code(C::ToggleView), true, true, false},
        {"enter review", code(C::EnterReview), true, true, false},
        {"colour map", code(C::ColourMapInphase), true, true, false},
        {"none", NONE, false, false, false},
    };
    for (const Case& c : cases) {
        // The two true arguments stand for an open file and a visible map, so that here the state
        // alone decides.
        EXPECT_EQ(commandRuns(c.command, S::Monitoring, true, true), c.monitoring) << c.name;
        EXPECT_EQ(commandRuns(c.command, S::StandBy, true, true), c.standBy) << c.name;
        EXPECT_EQ(commandRuns(c.command, S::Logging, true, true), c.logging) << c.name;
        EXPECT_FALSE(commandRuns(c.command, S::Closed, true, true)) << c.name;
    }
}

TEST(LoggingCommands, PanAndZoomNeedAnOpenFileAndAVisibleMap)
{
    // Counts through the enum values, so whatever lies between PanLeft and FitAll is held to this
    // rule. A code that does not move the map must not be inserted in that range.
    for (int c = static_cast<int>(C::PanLeft); c <= static_cast<int>(C::FitAll); ++c) {
        const LoggingCommand pan = code(static_cast<C>(c));
        // Either condition missing is enough to refuse the command, so each is switched off by
        // itself.
        for (RunState state : {S::Monitoring, S::StandBy}) {
            EXPECT_TRUE(commandRuns(pan, state, true, true)) << c;
            EXPECT_FALSE(commandRuns(pan, state, false, true)) << c;
            EXPECT_FALSE(commandRuns(pan, state, true, false)) << c;
        }
        // Refused while logging even with both conditions met.
        EXPECT_FALSE(commandRuns(pan, S::Logging, true, true)) << c;
    }
}

// Unlike the state check above, these refusals tell the user what is missing.
TEST(LoggingCommands, CommandsThatNeedADeviceOrTheMapSayWhich)
{
    const std::string instrument = "Option avaiable only when Instrument is enabled";
    const std::string gps = "Option avaiable only when GPS is enabled";
    const std::string map = "Option avaiable only when map is visible";
    struct Case {
        const char* name;
        LoggingCommand command;
        RunState state;
        bool instrumentEnabled, gpsInput, mapVisible;
        // Empty when the command can go ahead and no message is due.
        std::optional<std::string> expected;
    };
    // When GPS and map are both missing, the GPS message wins, as in "map size without GPS".
    // button(1) depends on the state: in Stand By it is Quick Line and needs the instrument, in
    // Monitoring it is Map Size. The button asks for the instrument as well, while the menu's Map
    // Size command does not. Toggle View has no need of a visible map.
    const Case cases[] = {
        {"new line", code(C::NewLine), S::StandBy, false, true, true, instrument},
        {"new station", code(C::NewStation), S::StandBy, false, true, true, instrument},
        {"profile options", code(C::ProfileDisplayOptions), S::Monitoring, false, true, true, instrument},
        {"quick line", button(1), S::StandBy, false, true, true, instrument},
        {"quick line needs no GPS", button(1), S::StandBy, true, false, false, std::nullopt},
        {"map size button", button(1), S::Monitoring, false, true, true, instrument},
        {"map size button without GPS", button(1), S::Monitoring, true, false, true, gps},
        {"map size button without map", button(1), S::Monitoring, true, true, false, map},
        {"comment needs nothing", code(C::Comment), S::StandBy, false, false, false, std::nullopt},
        {"toggle view without instrument", code(C::ToggleView), S::StandBy, false, true, true, instrument},
        {"toggle view without GPS", code(C::ToggleView), S::StandBy, true, false, false, gps},
        {"toggle view with a hidden map", code(C::ToggleView), S::StandBy, true, true, false, std::nullopt},
        {"speed bar", code(C::ScaleSpeedBar), S::Monitoring, true, false, true, gps},
        {"mask", code(C::GpsWarningMask), S::Monitoring, true, false, true, gps},
        {"conductivity selector", code(C::ColourMapConductivity), S::StandBy, true, false, true, gps},
        {"inphase selector", code(C::ColourMapInphase), S::StandBy, true, false, true, gps},
        {"map size without GPS", code(C::MapSize), S::StandBy, true, false, false, gps},
        {"map size with a hidden map", code(C::MapSize), S::StandBy, true, true, false, map},
        {"map size needs no instrument", code(C::MapSize), S::StandBy, false, true, true, std::nullopt},
        {"map options with a hidden map", code(C::MapDisplayOptions), S::Monitoring, false, true, false, map},
        {"scale readings needs nothing", code(C::ScaleReadings), S::Monitoring, false, false, false, std::nullopt},
        {"first button", button(0), S::Monitoring, false, false, false, std::nullopt},
        {"everything there", code(C::MapSize), S::StandBy, true, true, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unavailableMessage(c.command, c.instrumentEnabled, c.gpsInput, c.mapVisible, c.state), c.expected)
            << c.name;
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings could compare the pointers.
    EXPECT_STREQ(UNAVAILABLE_TITLE, "INFORMATION");
}

} // namespace
} // namespace z31
