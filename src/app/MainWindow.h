// The main window: start screen, the ten command buttons and their keys, and
// the owner of the GPS monitor. Everything it places comes from the engine's
// layout functions; it only draws and dispatches.
#pragma once

#include "config/SettingsFile.h"
#include "logging/SettingsChanges.h"
#include "panels/MainWindowLayout.h"
#include "platform/ColourPicker.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <QFont>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

class QPushButton;

namespace z31 {

class GpsMonitorWindow;
class LoggingWindow;
class PortFactory;
class FilePicker;
class AlertPlayer;

// System uptime beyond which the program asks for a restart (20 days): the
// 32-bit millisecond tick wraps after 49.7 days.
inline constexpr Tick UPTIME_STOP_TICKS = 1728000000u;

struct MainWindowOptions {
    QSize screenSize{1920, 1080};             // the whole screen, taskbar included
    const TickSource* ticks = &systemTicks(); // uptime check
    ColourPicker* colourPicker = nullptr;     // nullptr: the platform's colour dialog
    // The GPS monitor's port; nullptr: a serial port of the platform.
    std::function<std::unique_ptr<SerialPort>()> makeGpsPort;
    // A run's ports, Create Data File chooser and sounds; nullptr: the platform's.
    PortFactory* runPorts = nullptr;
    FilePicker* filePicker = nullptr;
    AlertPlayer* alerts = nullptr;
    // The tick at which each fix reached the map window, one a line (--latency-log).
    std::FILE* fixLatencyLog = nullptr;
};

enum MainCommand : int {
    CMD_LOGGING = 0,
    CMD_SURVEY_SETUP,
    CMD_SYSTEM_SETUP,
    CMD_GEOMETRY_SETUP,
    CMD_GPS_PORT_SETUP,
    CMD_GPS_MONITORING,
    CMD_MAP_OPTIONS,
    CMD_PROFILES_OPTIONS,
    CMD_RESET_TO_DEFAULT,
    CMD_EXIT,
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options = {});
    ~MainWindow() override;

    const MainWindowGeometry& windowGeometry() const { return geometry_; }
    bool largeScreen() const { return largeScreen_; }
    bool uptimeStop() const { return uptimeStop_; }
    // Panel font height + 2: the row step of the logging window's panels.
    int lineHeight() const { return lineHeight_; }
    int focusedButton() const { return focusedButton_; }
    // 0 main menu, 1 logging window, 2 GPS monitor.
    int activeWindow() const { return activeWindow_; }
    QPushButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    GpsMonitorWindow* gpsMonitor() const { return monitor_; }
    LoggingWindow* loggingWindow() const { return logging_; }

    // Runs a command as its button or key would.
    void runCommand(int index);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createButtons();
    void moveDefaultButton(int index);
    void showMainButtons(bool shown);
    void openGpsMonitor();
    void gpsMonitorExited();
    void resetToDefault();
    void afterDialog();
    void stopForUptime();
    void drawStartScreen(QPainter& painter);

    MainWindowOptions options_;
    MainWindowGeometry geometry_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool largeScreen_ = false;
    bool uptimeStop_ = false;
    bool uptimeHandled_ = false;
    int lineHeight_ = 16;
    int focusedButton_ = 0;
    int activeWindow_ = 0;
    SettingsFile settings_;
    // The dialogs' values are applied and saved here.
    SettingsChanges changes_{config(), settings_};
    std::unique_ptr<ColourPicker> ownPicker_;
    ColourPicker* picker_ = nullptr;
    CustomColours profileCustomColours_{};
    std::array<QPushButton*, MAIN_BUTTON_COUNT> buttons_{};
    GpsMonitorWindow* monitor_ = nullptr;
    LoggingWindow* logging_ = nullptr;
    QFont panelFont_;
};

} // namespace z31
