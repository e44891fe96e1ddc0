/*
 * Drives the main menu by key events and checks which button is the default, which message or
 * window a command brings up, and what is left in the settings file. Each test starts a window
 * through the shared fixture, and a command expected to raise a message has its answer registered
 * before the key is sent. Settings that must be in force from the start are saved before the
 * window is created. An activeWindow value of 0 means the menu is showing, and 2 the GPS monitor.
 */
#include "AppTestSupport.h"

#include "../gpsui/GpsUiTestSupport.h"
#include "logging/ui/LoggingWindow.h"

#include "config/SettingsSummary.h"
#include "gps/ui/GpsMonitorWindow.h"
#include "platform/ui/MessageDialog.h"

#include <QPushButton>

namespace z31::test {
namespace {

using MainMenuTest = AppTest;

// The ten buttons form a ring: Left from 0 gives 9, Tab from 9 gives 0, then Right and Down reach
// 2 and Up returns to 1. The default mark has to follow the focus.
TEST_F(MainMenuTest, ArrowsAndTabMoveTheDefaultButtonWithWrap)
{
    MainWindow& w = start();
    ASSERT_EQ(w.focusedButton(), 0);
    EXPECT_TRUE(w.button(0)->isDefault());

    QTest::keyClick(&w, Qt::Key_Left); // from Logging back to Exit
    EXPECT_EQ(w.focusedButton(), 9);
    EXPECT_TRUE(w.button(9)->isDefault());
    EXPECT_FALSE(w.button(0)->isDefault());

    QTest::keyClick(&w, Qt::Key_Tab); // Exit wraps to Logging
    EXPECT_EQ(w.focusedButton(), 0);
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(w.focusedButton(), 2);
    QTest::keyClick(&w, Qt::Key_Up);
    EXPECT_EQ(w.focusedButton(), 1);
    // Checks all ten, so a mark left behind on an earlier button is caught.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.button(i)->isDefault(), i == 1);
}

TEST_F(MainMenuTest, LoggingWithoutItsPortsReportsAndKeepsTheMenu)
{
    // A fresh program data folder links no serial port: the start sequence
    // reports the port and nothing stays open.
    MainWindow& w = start();
    // Changes the running configuration only; the settings file keeps its default input.
    config().gpsInput = 0; // one port, one report
    const auto seen = answerNextMessage(Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_L);
    // The report may come after the key click has returned, so events are pumped until it has been
    // shown.
    ASSERT_TRUE(waitWithEvents([&] { return seen->shown; }));
    EXPECT_EQ(seen->kind, "MESSAGEOK");
    QApplication::processEvents();
    EXPECT_EQ(w.activeWindow(), 0);
    EXPECT_TRUE(w.button(0)->isVisible());
    EXPECT_FALSE(w.loggingWindow()->isVisible());
    EXPECT_FALSE(w.loggingWindow()->session().status().open());
}

// Left twice goes from 0 to 9 to 8, and Return must run button 8 rather than the first one. Escape
// declines the question, which is why the window is still there.
TEST_F(MainMenuTest, EnterRunsTheDefaultButtonsCommand)
{
    MainWindow& w = start();
    const auto seen = answerNextMessage(Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Left); // Exit ...
    QTest::keyClick(&w, Qt::Key_Left); // ... Reset to Default
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(seen->kind, "MESSAGEOKCANCEL");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainMenuTest, ResetToDefaultCancelKeepsTheFileAndOkRemovesItAndCloses)
{
    // A non-default start station, stored as the dialogs would.
    {
        SurveyConfig cfg;
        setDefaults(cfg);
        cfg.startStation = 250.0;
        // Saved before the start, because the window reads its configuration from the file then.
        ASSERT_TRUE(SettingsFile().save(cfg));
    }
    const std::string before = settingsText();
    MainWindow& w = start();
    EXPECT_DOUBLE_EQ(config().startStation, 250.0);

    const auto seen = answerNextMessage(Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_R);
    EXPECT_EQ(seen->title, "Reset to Default Setting");
    EXPECT_EQ(seen->text, "Program settings will be reset to default and the program will close");
    EXPECT_EQ(settingsText(), before);
    EXPECT_TRUE(w.isVisible());

    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    QTest::keyClick(&w, Qt::Key_R);
    // Checked after the window has closed, so it also shows that closing does not write the
    // settings back.
    EXPECT_FALSE(std::filesystem::exists(Paths::settingsFile()));
    EXPECT_FALSE(w.isVisible());

    // The next start uses and writes the defaults.
    window_.reset();
    start();
    SurveyConfig defaults;
    setDefaults(defaults);
    EXPECT_DOUBLE_EQ(config().startStation, 0.0);
    EXPECT_EQ(settingsText(), settingsFileText(defaults));
}

TEST_F(MainMenuTest, ExitClosesTheWindow)
{
    MainWindow& w = start();
    QTest::keyClick(&w, Qt::Key_X);
    EXPECT_FALSE(w.isVisible());
}

// The limit is exclusive: UPTIME_STOP_TICKS + 1 stops the program, while UPTIME_STOP_TICKS itself
// still lets it run. The manual tick source makes this testable without a long uptime.
TEST_F(MainMenuTest, UptimeBeyondTwentyDaysStopsTheProgramAfterTheMessage)
{
    ManualTicks ticks(UPTIME_STOP_TICKS + 1);
    MainWindowOptions options;
    options.ticks = &ticks;
    const auto seen = answerNextMessage(Qt::Key_Return);
    MainWindow& w = start(QSize(1920, 1080), options);
    EXPECT_TRUE(w.uptimeStop());
    // The stop flag is set as soon as start returns, but the message and the closing need the
    // event loop; 200 waits of 10 ms allow about two seconds.
    for (int i = 0; i < 200 && w.isVisible(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Program Stop");
    EXPECT_EQ(seen->text,
              "Windows has run for more than 20 days.\n"
              "Please restart the system to ensure efficient use of Windows timer.\n"
              "Use RESTART not SHUT DOWN.");
    EXPECT_FALSE(w.isVisible());

    // Just below the limit nothing happens.
    ticks.set(UPTIME_STOP_TICKS);
    window_.reset();
    EXPECT_FALSE(start(QSize(1920, 1080), options).uptimeStop());
}

TEST_F(MainMenuTest, GpsMonitoringWithAMissingPortShowsThePortErrorAndKeepsTheMenu)
{
    MainWindow& w = start();
    // COM6 (the default GPS port) points at a device that is not there.
    std::filesystem::create_directories(Paths::portsFolder());
    // A symbolic link may point at nothing, so the port name is present in the folder while its
    // device cannot be opened.
    std::filesystem::create_symlink(home_ / "no-such-device", Paths::portsFolder() / "COM6");
    const auto seen = answerNextMessage(Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_O);
    ASSERT_TRUE(seen->shown);
    EXPECT_NE(seen->text.find("COM6"), std::string::npos) << seen->text;
    EXPECT_EQ(w.activeWindow(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(w.button(i)->isVisible());
}

TEST_F(MainMenuTest, GpsMonitoringWithGpsDisabledOpensTheMonitorAndExitReturns)
{
    {
        SurveyConfig cfg;
        setDefaults(cfg);
        // With GPS input off no port is needed, so the monitor opens without the error of the
        // previous test.
        cfg.gpsInput = 0;
        ASSERT_TRUE(SettingsFile().save(cfg));
    }
    MainWindow& w = start();
    QTest::keyClick(&w, Qt::Key_O);
    EXPECT_EQ(w.activeWindow(), 2);
    EXPECT_FALSE(w.button(0)->isVisible());
    // Keys meant for the main menu do not reach its commands now.
    QTest::keyClick(&w, Qt::Key_R);
    EXPECT_EQ(w.activeWindow(), 2);

    // This key goes to the monitor, where it returns to the menu; the same key sent to the main
    // window closes the program.
    QTest::keyClick(w.gpsMonitor(), Qt::Key_X);
    EXPECT_EQ(w.activeWindow(), 0);
    EXPECT_TRUE(w.button(0)->isVisible());
}

} // namespace
} // namespace z31::test
