// The GPS monitor ("MonitorGPSWnd"): a child of the main window that covers
// it while shown, listing the raw GPS stream line by line, with a command box
// and the buttons "&Go", "&Pause", "&Send" and "E&xit". Outside a logging run
// the monitor owns the GPS port: openMonitor() opens it and starts the
// monitor's reader, "E&xit" closes both and emits exited().
//
// Threads: lines come from the reader thread by value through a queued call,
// so the UI thread never shares a buffer with it and closing never waits on
// a reader that waits on the UI.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsMonitorButtons.h"
#include "gps/GpsMonitorReader.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace z31 {

inline constexpr const char* GPS_DEFAULT_COMMAND = "$PASHS,NME,SAT,A,ON";

class GpsMonitorWindow : public QWidget {
    Q_OBJECT
public:
    // largeButtonFont: the 28/600 button font (portrait, or a main window
    // wider than 1024 pixels), else 24/600. `clock` must outlive the window.
    GpsMonitorWindow(QWidget* parent, SurveyConfig& cfg, std::unique_ptr<SerialPort> port, bool largeButtonFont = true,
                     const TickSource& clock = systemTicks());
    ~GpsMonitorWindow() override;

    // The main menu's GPS Monitoring command, port side: with GPS input
    // Enabled, opens the GPS port (a failure is reported to the operator and
    // gives false: the monitor stays closed) and starts the reader. True:
    // the caller hides its buttons and shows and focuses this window.
    bool openMonitor();
    // Between a successful openMonitor() and "E&xit".
    bool isActive() const { return active_; }
    // Program end: stops the reader and closes the port without a message.
    void closeQuietly();

    // The commands of the four buttons (also reached by keys).
    void goCommand();
    void pauseCommand();
    void sendCommand();
    void exitCommand();

    QListWidget* lineList() const { return list_; }
    QString commandText() const { return commandText_; }
    const GpsMonitorButtons& buttonState() const { return buttons_; }

signals:
    // "E&xit" has closed the port and hidden the monitor.
    void exited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void showButtons();
    void appendLine(const std::string& line);
    void activate(MonitorButton button);
    void reportToOperator(const std::string& title, const std::string& text);

    SurveyConfig& cfg_;
    const TickSource& clock_;
    std::unique_ptr<SerialPort> port_;
    // Declared after the port: destroyed (joined) before it.
    std::unique_ptr<GpsMonitorReader> reader_;
    GpsMonitorButtons buttons_;
    QString commandText_ = QString::fromLatin1(GPS_DEFAULT_COMMAND);
    bool active_ = false;

    QListWidget* list_ = nullptr;
    QLineEdit* commandBox_ = nullptr;
    QPushButton* buttonWidgets_[GpsMonitorButtons::BUTTON_COUNT] = {};
};

} // namespace z31
