// The logging window: the view of a run. It builds the run's LoggingSession,
// shows what the session asks for (button sets, status texts, readings, fixes,
// messages) and turns buttons and keys into the session's commands. Every
// decision is the engine's: the layout comes from loggingWindowLayout, the
// screen of a state from the session, the map from the tile store.
//
// It covers the main window's client area while a run is open.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "logging/ConnectionSupervision.h"
#include "logging/LoggingCommands.h"
#include "logging/LoggingSession.h"
#include "logging/RunView.h"
#include "map/BackgroundList.h"
#include "panels/LoggingWindowLayout.h"
#include "panels/StatusPanelLayout.h"
#include "platform/ColourPicker.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPushButton;
class QRadioButton;

namespace z31 {

class ColourBarWidget;
struct RedrawPlan;
class TileStore;
class MapView;
class MapWindowWidget;
class LiveMapPainter;
class LoggingPanels;

struct LoggingWindowOptions {
    int lineHeight = 16;
    bool largeScreen = false;
    bool portrait = false;
    // The main window's client size, which the logging window fills.
    QSize clientSize{1280, 762};
    // What the outside provides; nullptr: the platform's own.
    PortFactory* ports = nullptr;
    FilePicker* picker = nullptr;
    AlertPlayer* alerts = nullptr;
    // The main window's side of a run.
    std::function<void(bool)> showMainButtons;
    std::function<void()> redrawMainWindow;
    std::function<void(bool)> loggingWindowShown; // the logging window takes or gives back the keyboard
    std::function<void()> quitProgram;
    // A measured run: the tick (ms) at which each fix reached the screen, one a
    // line; nullptr: not noted.
    std::FILE* fixLatencyLog = nullptr;
    // The display dialogs' colour chooser and the profile colours' custom set;
    // nullptr: the platform's chooser and a set of the window's own.
    ColourPicker* colourPicker = nullptr;
    CustomColours* profileCustomColours = nullptr;
};

class LoggingWindow : public QWidget, public RunView, public SupervisionView {
    Q_OBJECT
public:
    LoggingWindow(QWidget* parent, SurveyConfig& config, SettingsFile& settings, LoggingWindowOptions options);
    ~LoggingWindow() override;

    // The Logging command: the start sequence. It waits for the instrument's
    // first frame on a timer, so the window stays alive meanwhile.
    void startRun();
    // Ends an open run without asking (the program is closing).
    void closeRun();

    // Keys as the operator presses them, whichever control has the focus.
    void handleKey(int key);

    const LoggingSession& session() const { return *session_; }
    const LoggingWindowLayout& windowLayout() const { return layout_; }
    const QImage& mapImage() const;
    // The background files on the map now.
    const BackgroundList& backgroundFiles() const { return session_->backgroundFiles(); }
    // The pixel height of the font their labels are drawn in.
    int backgroundLabelHeight() const;
    // The popup menu while it is open (the Menu button, M or F3), else null.
    QMenu* openMenu() const { return menu_; }
    QPushButton* runButton(int index) const { return runButtons_.at(static_cast<std::size_t>(index)); }
    QPushButton* pauseButton() const { return pauseButton_; }
    QPushButton* mapButton(int index) const { return mapButtons_.at(static_cast<std::size_t>(index)); }
    int focusedButton() const { return focusedButton_; }
    // The value a status field shows now.
    const std::string& panelText(PanelField field) const;

    // --- RunView
    MessageAnswer showMessage(const std::string& title, const std::string& text, MessageButtons buttons) override;
    void withdrawMessage(const std::string& title, const std::string& text) override;
    void showLoggingWindow(bool shown) override;
    void showMainButtons(bool shown) override;
    void showButtonSet(ButtonSet set, int defaultButton) override;
    void enableControls(RunControls controls, bool enabled) override;
    void applyLayout(RunLayout layout) override;
    void showStatus(const std::string& text) override;
    void showFileName(const std::string& text) override;
    void redraw(RedrawTarget target) override;
    void focusLoggingWindow() override;
    void setSupervisionTimer(int periodMs) override;
    void showReading(const ReadingDisplay& display) override;
    void showFix(const FixDisplay& fix) override;
    void showDilution(const std::string& text) override;
    void clearGpsPanel() override;
    void showQualityWarnings(const std::vector<WarningTexts>& causes) override;
    void showCoverage(const CoverageTexts& texts) override;
    void resetCurvePosition() override;
    void leaveReview() override;
    void quitProgram() override;

    // --- SupervisionView
    void clearCurveFrameDrawn() override;
    void showLostConnectionNotice(const std::array<std::string_view, 3>& lines) override;
    void redrawSecondProfileWindow() override;
    void showInstrumentReconnected() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class LiveMapPainter;

    void createChildren();
    void placeChildren();
    void setDefaultButton(int index);
    void showRunButtons();
    // The coverage holes still open, outlined over the live map.
    void showHoles();
    void onRunButton(int index);
    void onMapButton(int index);
    void dispatch(LoggingCommand command);
    template <class Body>
    void inDialogFrame(Body body);
    void continueStart();
    void afterCommand();

    // Map commands.
    void panMap(ScrollDirection direction);
    void enterReview();
    void exitReview();
    void zoom(int direction);
    void fitAll();
    // Every tile drawn again from the data file at the map's scale; false when the file could not be read.
    bool rebuildMap(MapViewKind kind);
    void composeMap(MapViewKind kind);
    void showReviewButtons();
    void updateMapSizeText();
    void showChannelSelectors();
    void selectColourMap(int view);
    void updateMapTitle();

    // The popup menu of the state and the dialogs it opens.
    void showMenu();
    void mapSize();
    void speedBarScale();
    void readingScales();
    void audioOptions();
    void gpsWarningMask();
    void coordinatesUnits();
    void profileDisplayOptions();
    void mapDisplayOptions();
    void toggleView();
    // The steps of an engine redraw plan, in order.
    void carryOut(const RedrawPlan& plan);

    // Background files: loaded into the list and the tile store's grid layers,
    // drawn again from their temporary files after every grid redraw.
    void loadBackgroundFile();
    void removeBackgroundFiles();
    void redrawBackgroundFiles();

    // Line commands.
    void newLine();
    void quickLine();
    void newStation();
    void comment();

    bool mapCommandsAvailable() const;

    SurveyConfig& config_;
    SettingsFile& settings_;
    LoggingWindowOptions options_;
    std::unique_ptr<PortFactory> ownPorts_;
    std::unique_ptr<FilePicker> ownPicker_;
    std::unique_ptr<AlertPlayer> ownAlerts_;
    std::unique_ptr<ColourPicker> ownColourPicker_;
    CustomColours ownCustomColours_{};
    std::unique_ptr<TileStore> store_;
    std::unique_ptr<LiveMapPainter> livePainter_;
    std::unique_ptr<LoggingSession> session_;
    std::unique_ptr<LoggingPanels> panels_;

    // The messages now open, innermost last (a message can open over another).
    struct OpenMessage {
        std::string title, text;
        QDialog* dialog;
    };
    std::vector<OpenMessage> openMessages_;
    bool qualityMessageShown_ = false;

    LoggingWindowLayout layout_;
    RunLayout runLayout_ = RunLayout::Full;
    ButtonSet buttonSet_ = ButtonSet::Monitoring;
    int focusedButton_ = 0;
    bool mapFrameDrawn_ = false;
    bool fixPainted_ = false; // a fix was drawn and is not on screen yet

    MapWindowWidget* mapWidget_ = nullptr;
    ColourBarWidget* colourBar_ = nullptr;
    std::array<QPushButton*, 4> runButtons_{};
    QPushButton* pauseButton_ = nullptr;
    std::array<QPushButton*, MAP_BUTTON_COUNT> mapButtons_{};
    std::array<QRadioButton*, 2> selectors_{};

    QMenu* menu_ = nullptr;
    QTimer supervisionTimer_;
    QTimer startTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace z31
