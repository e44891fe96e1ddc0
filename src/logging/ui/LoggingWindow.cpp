#include "logging/ui/LoggingWindow.h"

#include "config/SettingValues.h"
#include "datafile/ui/QtFilePicker.h"
#include "gps/ui/CoordinatesUnitsDialog.h"
#include "gps/ui/GpsMaskDialog.h"
#include "logging/FixHandler.h"
#include "logging/LoggingCommands.h"
#include "logging/ReadingHandler.h"
#include "logging/RedrawPlan.h"
#include "logging/ui/AudioOptionsDialog.h"
#include "logging/ui/CommentDialog.h"
#include "logging/ui/LoggingPanels.h"
#include "logging/ui/NewLineDialog.h"
#include "logging/ui/NewStationDialog.h"
#include "map/BackgroundDrawing.h"
#include "map/DisplayOptions.h"
#include "map/MapGrid.h"
#include "map/ReadingScales.h"
#include "map/ui/BackgroundDialogs.h"
#include "map/ui/ColourBarWidget.h"
#include "map/ui/MapDisplayOptionsDialog.h"
#include "map/ui/MapSizeDialog.h"
#include "map/ui/MapWindowWidget.h"
#include "map/ui/ProfileDisplayDialog.h"
#include "map/ui/ReadingScalesDialog.h"
#include "map/ui/TileStore.h"
#include "platform/Paths.h"
#include "platform/qt/QtAlertPlayer.h"
#include "platform/qt/QtPortFactory.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/QtColourPicker.h"
#include "platform/ui/UiFonts.h"
#include "profiles/ui/SpeedScaleDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace z31 {

namespace {

QRect toQRect(const LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

constexpr const char* MAP_BUTTON_TEXTS[MAP_BUTTON_COUNT] = {"&Lf",  "&Rt",      "U&p",           "&Dn",         "Zm&+",
                                                            "Zm&-", "&Fit All", "Enter Rev&iew", "&Exit Review"};

// The key as the commands know it: letters by their upper-case code, the
// control keys by their virtual-key codes, the zoom keys by their characters.
int virtualKeyOf(const QKeyEvent* event)
{
    const int k = event->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    switch (k) {
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_F2: return 113;
    case Qt::Key_F3: return 114;
    case Qt::Key_Plus: return 43;
    case Qt::Key_Equal: return 61;
    case Qt::Key_Minus: return 45;
    case Qt::Key_Underscore: return 95;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Any other key still counts as "any key" for the pause key.
    return k > 0 && k < 256 ? k : 255;
}

} // namespace

// The window's side of every fix and of a replay: the tile store draws and
// the map window shows it.
class LiveMapPainter final : public ReplayCanvas {
public:
    LiveMapPainter(LoggingWindow& window, TileStore& store) : window_(window), store_(store) {}

    // The map's part of a fix: its drawings, in order.
    void paintFix(const FixDisplay& fix)
    {
        for (const FixDrawing& drawing : fix.drawings) {
            store_.paintFix(drawing);
            if (drawing.firstPosition)
                window_.mapFrameDrawn_ = true;
            window_.fixPainted_ = true;
            window_.mapWidget_->update();
        }
    }

    void drawMarks(const TrackMarks& marks) override { store_.drawMarks(marks); }
    void advanceBusyMarker() override
    {
        store_.stepBusyMarker();
        // A replay runs on this thread: show the step now.
        window_.mapWidget_->repaint();
    }

private:
    LoggingWindow& window_;
    TileStore& store_;
};

LoggingWindow::LoggingWindow(QWidget* parent, SurveyConfig& config, SettingsFile& settings,
                             LoggingWindowOptions options)
    : QWidget(parent), config_(config), settings_(settings), options_(std::move(options))
{
    setObjectName(QStringLiteral("ScreenLogWnd"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setGeometry(0, 0, options_.clientSize.width(), options_.clientSize.height());

    PortFactory* ports = options_.ports;
    if (!ports) {
        ownPorts_ = std::make_unique<QtPortFactory>();
        ports = ownPorts_.get();
    }
    FilePicker* picker = options_.picker;
    if (!picker) {
        ownPicker_ = std::make_unique<QtFilePicker>(this);
        picker = ownPicker_.get();
    }
    if (!options_.colourPicker) {
        ownColourPicker_ = std::make_unique<QtColourPicker>();
        options_.colourPicker = ownColourPicker_.get();
    }
    if (!options_.profileCustomColours)
        options_.profileCustomColours = &ownCustomColours_;
    AlertPlayer* alerts = options_.alerts;
    if (!alerts) {
        ownAlerts_ = std::make_unique<QtAlertPlayer>();
        alerts = ownAlerts_.get();
    }

    // Tasks of the reader threads run here, on the UI thread; a task that
    // arrives after the window is gone is dropped.
    std::weak_ptr<int> alive = alive_;
    UiPost post = [this, alive](std::function<void()> task) {
        QMetaObject::invokeMethod(
            this,
            [alive, task = std::move(task)] {
                if (!alive.expired())
                    task();
            },
            Qt::QueuedConnection);
    };

    SessionServices services(config_, settings_, *this, *ports, *alerts, *picker, std::move(post));
    services.supervisionView = this;
    services.tempFolder = Paths::tempFolder();
    services.attachMap = [this](MapView& map) {
        store_ = std::make_unique<TileStore>(map, config_);
        livePainter_ = std::make_unique<LiveMapPainter>(*this, *store_);
    };
    services.resetMapPictures = [this] { store_->resetMap(); };
    services.stepBusyMarker = [this] { livePainter_->advanceBusyMarker(); };
    // An appended file: what it holds is drawn on this run's map.
    services.replay = [this](DataFile&) { return rebuildMap(MapViewKind::Live); };
    session_ = std::make_unique<LoggingSession>(std::move(services));

    panels_ = std::make_unique<LoggingPanels>(this, config_, options_.largeScreen, options_.portrait);
    createChildren();

    connect(&supervisionTimer_, &QTimer::timeout, this, [this] { session_->onSupervisionTimer(); });
    startTimer_.setInterval(5);
    connect(&startTimer_, &QTimer::timeout, this, &LoggingWindow::continueStart);
    hide();
}

LoggingWindow::~LoggingWindow()
{
    qApp->removeEventFilter(this);
    closeRun();
}

const QImage& LoggingWindow::mapImage() const { return store_->window(); }

const std::string& LoggingWindow::panelText(PanelField field) const { return panels_->fieldText(field); }

void LoggingWindow::createChildren()
{
    mapWidget_ = new MapWindowWidget(this, *store_);
    if (options_.fixLatencyLog) {
        mapWidget_->setAfterPaint([this] {
            if (!fixPainted_)
                return;
            fixPainted_ = false;
            std::fprintf(options_.fixLatencyLog, "%u\n", static_cast<unsigned>(systemTicks().now()));
            std::fflush(options_.fixLatencyLog);
        });
    }
    for (std::size_t i = 0; i < runButtons_.size(); ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("id%1").arg(460 + static_cast<int>(i)));
        // Keys always reach the window, which moves the default style itself.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { onRunButton(static_cast<int>(i)); });
        runButtons_[i] = b;
    }
    pauseButton_ = new QPushButton(QString::fromLatin1(PAUSE_BUTTON_TEXT.data(), PAUSE_BUTTON_TEXT.size()), this);
    pauseButton_->setObjectName(QStringLiteral("pause460"));
    pauseButton_->setFocusPolicy(Qt::NoFocus);
    pauseButton_->setDefault(true);
    pauseButton_->hide();
    connect(pauseButton_, &QPushButton::clicked, this, [this] { onRunButton(0); });
    colourBar_ = new ColourBarWidget(this, config_);
    colourBar_->move(30, 25);
    colourBar_->hide();
    for (std::size_t i = 0; i < mapButtons_.size(); ++i) {
        auto* b = new QPushButton(QString::fromLatin1(MAP_BUTTON_TEXTS[i]), this);
        b->setObjectName(QStringLiteral("id%1").arg(470 + static_cast<int>(i)));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { onMapButton(static_cast<int>(i)); });
        mapButtons_[i] = b;
    }
    for (std::size_t i = 0; i < selectors_.size(); ++i) {
        auto* r = new QRadioButton(this);
        r->setObjectName(QStringLiteral("id%1").arg(480 + static_cast<int>(i)));
        r->setFocusPolicy(Qt::NoFocus);
        // The window decides which is checked; each is a command.
        r->setAutoExclusive(false);
        r->hide();
        connect(r, &QRadioButton::clicked, this,
                [this, i] { dispatch(commandForControl(CONDUCTIVITY_SELECTOR_ID + static_cast<int>(i))); });
        selectors_[i] = r;
    }
    showButtonSet(ButtonSet::Monitoring, 0);
}

void LoggingWindow::placeChildren()
{
    LoggingLayoutInput in;
    in.width = width();
    in.height = height();
    in.lineHeight = options_.lineHeight;
    in.portrait = options_.portrait;
    // Toggle View hides the map: the layout without it.
    in.gpsLayout = session_->status().mapVisible != 0;
    in.gpsInput = config_.gpsInput != GPS_INPUT_DISABLED;
    layout_ = loggingWindowLayout(in);

    const QFont buttonFont = programFont(layout_.buttonFontHeight, 600);
    mapWidget_->setGeometry(toQRect(layout_.map.rect));
    mapWidget_->setVisible(layout_.map.shown && session_->status().mapVisible);
    for (std::size_t i = 0; i < runButtons_.size(); ++i) {
        runButtons_[i]->setGeometry(toQRect(layout_.buttons[i]));
        runButtons_[i]->setFont(buttonFont);
    }
    pauseButton_->setGeometry(toQRect(layout_.pause));
    pauseButton_->setFont(buttonFont);
    for (std::size_t i = 0; i < mapButtons_.size(); ++i) {
        mapButtons_[i]->setGeometry(toQRect(layout_.mapButtons[i].rect));
        mapButtons_[i]->setFont(buttonFont);
    }
    for (std::size_t i = 0; i < selectors_.size(); ++i)
        selectors_[i]->setGeometry(toQRect(layout_.channelSelectors[i]));
    showChannelSelectors();
    showReviewButtons();
    // The map buttons need a data file (and the zoom buttons review).
    enableControls(RunControls::MapButtons, false);
    if (session_->dataFile().isOpen() && !session_->status().logging())
        enableControls(session_->status().reviewMode ? RunControls::MapButtons : RunControls::MapButtonsNoZoom, true);

    // The map is laid out on the map window's inside, less its border.
    const QSize client = mapWidget_->clientSize();
    session_->setMapWindowSize(client.width(), client.height());
    // The speed bar's drawing area is inside its border.
    session_->setSpeedBarWidth(std::max(1, layout_.speedBar.rect.width - 2));
    store_->windowResized();
    store_->setGrid(computeGridParameters(config_, session_->map().tileWidth()));
    panels_->place(layout_, session_->status(), options_.lineHeight,
                   Paths::toText(session_->dataFile().path().filename()), session_->track().gpsPositionCount);
    updateMapSizeText();
    updateMapTitle();
    carryOut(redrawPlanFor(RedrawAfter::Layout, 0, session_->redrawState()));
    update();
}

void LoggingWindow::startRun()
{
    if (session_->status().open() || session_->starting())
        return;
    mapFrameDrawn_ = false;
    // Every run starts without background files (the session drops them).
    store_->setBackgrounds({});
    setGeometry(0, 0, parentWidget() ? parentWidget()->width() : width(),
                parentWidget() ? parentWidget()->height() : height());
    const StartStatus s = session_->start();
    if (s == StartStatus::Waiting)
        startTimer_.start();
}

void LoggingWindow::continueStart()
{
    if (session_->continueStart() != StartStatus::Waiting)
        startTimer_.stop();
}

void LoggingWindow::closeRun()
{
    startTimer_.stop();
    if (session_ && (session_->status().open() || session_->starting()))
        session_->exitLogging(1);
}

// ---------------------------------------------------------------- RunView

MessageAnswer LoggingWindow::showMessage(const std::string& title, const std::string& text, MessageButtons buttons)
{
    QWidget* owner = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    const int answer = z31::showMessage(owner, buttons, title, text);
    if (buttons == MessageButtons::YesNo)
        return answer == 1 ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

void LoggingWindow::showLoggingWindow(bool shown)
{
    if (shown) {
        // Laid out when logging starts, never at a resize.
        placeChildren();
        show();
        raise();
        qApp->installEventFilter(this);
        setFocus();
    } else {
        qApp->removeEventFilter(this);
        hide();
        // The run has ended (Exit, or the program closing it); the session
        // has dropped its background files.
        store_->setBackgrounds({});
    }
    if (options_.loggingWindowShown)
        options_.loggingWindowShown(shown);
}

void LoggingWindow::showMainButtons(bool shown)
{
    if (options_.showMainButtons)
        options_.showMainButtons(shown);
}

void LoggingWindow::showButtonSet(ButtonSet set, int defaultButton)
{
    buttonSet_ = set;
    const bool logging = set == ButtonSet::Logging;
    const auto& texts = set == ButtonSet::StandBy ? STAND_BY_BUTTON_TEXTS : MONITORING_BUTTON_TEXTS;
    for (std::size_t i = 0; i < runButtons_.size(); ++i) {
        runButtons_[i]->setText(QString::fromLatin1(texts[i].data(), static_cast<int>(texts[i].size())));
    }
    showRunButtons();
    setDefaultButton(defaultButton);
    panels_->showPauseHint(logging);
}

void LoggingWindow::setDefaultButton(int index)
{
    focusedButton_ = ((index % 4) + 4) % 4;
    for (std::size_t i = 0; i < runButtons_.size(); ++i)
        runButtons_[i]->setDefault(static_cast<int>(i) == focusedButton_);
}

void LoggingWindow::enableControls(RunControls controls, bool enabled)
{
    switch (controls) {
    case RunControls::MonitoringButtons:
        if (buttonSet_ == ButtonSet::Monitoring)
            for (int i : {0, 1, 3})
                runButtons_[static_cast<std::size_t>(i)]->setEnabled(enabled);
        break;
    case RunControls::ColourMapSelectors:
        for (QRadioButton* r : selectors_)
            r->setEnabled(enabled);
        break;
    case RunControls::MapPanButtons:
        for (int i : {MAP_LEFT, MAP_RIGHT, MAP_UP, MAP_DOWN, MAP_ENTER_REVIEW})
            mapButtons_[static_cast<std::size_t>(i)]->setEnabled(enabled);
        break;
    case RunControls::MapButtons:
        for (QPushButton* b : mapButtons_)
            b->setEnabled(enabled);
        break;
    case RunControls::MapButtonsNoZoom:
        for (std::size_t i = 0; i < mapButtons_.size(); ++i)
            if (i != MAP_ZOOM_IN && i != MAP_ZOOM_OUT && i != MAP_FIT_ALL)
                mapButtons_[i]->setEnabled(enabled);
        break;
    }
}

void LoggingWindow::applyLayout(RunLayout layout)
{
    runLayout_ = layout;
    showRunButtons();
}

void LoggingWindow::showRunButtons()
{
    // While logging only PAUSE; while reviewing the map buttons take the run buttons' place.
    const bool logging = buttonSet_ == ButtonSet::Logging || runLayout_ == RunLayout::WithoutMenuButtons;
    for (QPushButton* b : runButtons_)
        b->setVisible(!logging && session_->status().reviewMode == 0);
    pauseButton_->setVisible(logging);
}

void LoggingWindow::showStatus(const std::string& text) { panels_->showStatus(text); }

void LoggingWindow::showFileName(const std::string& text) { panels_->showFileName(text); }

void LoggingWindow::redraw(RedrawTarget target)
{
    switch (target) {
    case RedrawTarget::MainWindow:
        if (options_.redrawMainWindow)
            options_.redrawMainWindow();
        break;
    case RedrawTarget::LoggingWindow:
        panels_->refreshLineFields(session_->track().gpsPositionCount);
        update();
        break;
    case RedrawTarget::Profiles: panels_->redrawProfiles(); break;
    case RedrawTarget::EmptyProfiles: panels_->emptyProfiles(); break;
    case RedrawTarget::MapFrame:
        if (config_.gpsInput != GPS_INPUT_DISABLED && !mapFrameDrawn_ && !session_->track().firstFixDone) {
            store_->showWaitingForFix();
            mapWidget_->update();
        }
        break;
    case RedrawTarget::GpsPanel: panels_->redrawGpsPanel(session_->status()); break;
    }
}

void LoggingWindow::focusLoggingWindow() { setFocus(); }

void LoggingWindow::setSupervisionTimer(int periodMs)
{
    if (periodMs > 0)
        supervisionTimer_.start(periodMs);
    else
        supervisionTimer_.stop();
}

void LoggingWindow::showReading(const ReadingDisplay& display) { panels_->showReading(display); }

void LoggingWindow::showFix(const FixDisplay& fix)
{
    // The panel and the map read the same value.
    panels_->showFix(fix);
    if (fix.firstFix) {
        enableControls(RunControls::MonitoringButtons, true);
        enableControls(RunControls::ColourMapSelectors, true);
    }
    livePainter_->paintFix(fix);
}

void LoggingWindow::showDilution(const std::string& text) { panels_->showDilution(text); }

void LoggingWindow::clearGpsPanel() { panels_->clearGpsPanel(); }

void LoggingWindow::resetCurvePosition() { panels_->resetCurve(); }

void LoggingWindow::leaveReview()
{
    // Exit while reviewing: the map keeps the scale saved at Enter Review.
    session_->exitReview();
    showReviewButtons();
}

void LoggingWindow::quitProgram()
{
    if (options_.quitProgram)
        options_.quitProgram();
}

void LoggingWindow::clearCurveFrameDrawn() { panels_->redrawProfiles(); }

void LoggingWindow::showLostConnectionNotice(const std::array<std::string_view, 3>& lines)
{
    panels_->showNotice(lines);
}

void LoggingWindow::redrawSecondProfileWindow() { panels_->redrawProfiles(); }

void LoggingWindow::showInstrumentReconnected() { panels_->clearNotice(); }

// ---------------------------------------------------------------- events

bool LoggingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys pressed anywhere in the program's window reach the run, whichever
    // control had the focus; a dialog keeps its own keys.
    if (event->type() == QEvent::KeyPress && isVisible() && !QApplication::activeModalWidget()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && (w->window() == window())) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoggingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    handleKey(virtualKeyOf(event));
}

void LoggingWindow::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    panels_->paint(p, event->rect());
}

// ---------------------------------------------------------------- commands

void LoggingWindow::handleKey(int key)
{
    if (!session_->status().open())
        return;
    const RunStatus& st = session_->status();
    const LoggingCommand command =
        commandForKey(key, st.runState.load(), st.reviewMode != 0, config_.pauseKey, focusedButton_);
    if (command.kind == LoggingCommand::Kind::NextDefaultButton) {
        setDefaultButton(nextFocusedButton(focusedButton_));
        return;
    }
    dispatch(command);
}

void LoggingWindow::onRunButton(int index) { dispatch(LoggingCommand::ofButton(index)); }

void LoggingWindow::onMapButton(int index) { dispatch(commandForControl(PAN_LEFT_BUTTON_ID + index)); }

void LoggingWindow::dispatch(LoggingCommand command)
{
    setFocus();
    const RunStatus& st = session_->status();
    const RunState state = st.runState.load();
    if (command.isNone() || !commandRuns(command, state, session_->dataFile().isOpen(), st.mapVisible != 0))
        return;
    if (const auto text = unavailableMessage(command, config_.instrumentEnabled != 0,
                                             config_.gpsInput != GPS_INPUT_DISABLED, st.mapVisible != 0, state)) {
        showMessage(UNAVAILABLE_TITLE, *text, MessageButtons::Ok);
        setFocus();
        return;
    }
    if (command.kind == LoggingCommand::Kind::Button) {
        switch (command.button) {
        case FIRST_BUTTON: session_->firstButton(); break;
        case SECOND_BUTTON:
            if (state == RunState::StandBy)
                quickLine();
            else
                mapSize();
            break;
        case EXIT_BUTTON: session_->exitCommand(); break;
        case MENU_BUTTON: showMenu(); break;
        default: break;
        }
        afterCommand();
        return;
    }
    switch (command.code) {
    case CommandCode::NewLine: newLine(); break;
    case CommandCode::NewStation: newStation(); break;
    case CommandCode::Comment: comment(); break;
    case CommandCode::PanLeft: panMap(ScrollDirection::West); break;
    case CommandCode::PanRight: panMap(ScrollDirection::East); break;
    case CommandCode::PanUp: panMap(ScrollDirection::North); break;
    case CommandCode::PanDown: panMap(ScrollDirection::South); break;
    case CommandCode::ZoomIn: zoom(1); break;
    case CommandCode::ZoomOut: zoom(-1); break;
    case CommandCode::FitAll: fitAll(); break;
    case CommandCode::EnterReview: enterReview(); break;
    case CommandCode::MapSize: mapSize(); break;
    case CommandCode::ScaleSpeedBar: speedBarScale(); break;
    case CommandCode::ScaleReadings: readingScales(); break;
    case CommandCode::AudioOptions: audioOptions(); break;
    case CommandCode::GpsWarningMask: gpsWarningMask(); break;
    case CommandCode::CoordinatesDisplayUnits: coordinatesUnits(); break;
    case CommandCode::ProfileDisplayOptions: profileDisplayOptions(); break;
    case CommandCode::MapDisplayOptions: mapDisplayOptions(); break;
    case CommandCode::ToggleView: toggleView(); break;
    case CommandCode::EnterBackgroundFiles: inDialogFrame([this] { loadBackgroundFile(); }); break;
    case CommandCode::RemoveBackgroundFiles: inDialogFrame([this] { removeBackgroundFiles(); }); break;
    case CommandCode::HideMenu:
        update();
        panels_->replayProfile(session_->dataFile().path());
        break;
    case CommandCode::ColourMapConductivity: selectColourMap(1); break;
    case CommandCode::ColourMapInphase: selectColourMap(2); break;
    case CommandCode::ExitReview: exitReview(); break;
    default: break;
    }
    afterCommand();
}

void LoggingWindow::afterCommand()
{
    if (isVisible())
        setFocus();
}

// A dialog command's frame: no live drawing while the dialog is open, the
// curve redrawn from the file afterwards.
template <class Body>
void LoggingWindow::inDialogFrame(Body body)
{
    session_->setLiveDisplay(false);
    body();
    panels_->replayProfile(session_->dataFile().path());
    session_->setLiveDisplay(true);
    setFocus();
}

void LoggingWindow::newLine()
{
    inDialogFrame([this] {
        if (const auto values = NewLineDialog::ask(this, session_->newLineValues())) {
            session_->applyNewLine(*values);
            update();
        }
    });
}

void LoggingWindow::quickLine()
{
    inDialogFrame([this] {
        if (session_->quickLine())
            update();
    });
}

void LoggingWindow::newStation()
{
    inDialogFrame([this] {
        if (const auto values = NewStationDialog::ask(this, session_->newStationValues()))
            session_->applyNewStation(*values);
        update();
    });
}

void LoggingWindow::comment()
{
    inDialogFrame([this] {
        if (const auto text = CommentDialog::ask(this))
            session_->comment(*text);
    });
}

// ---------------------------------------------------------------- menu and dialogs

void LoggingWindow::showMenu()
{
    const RunState state = session_->status().runState.load();
    QMenu menu(this);
    menu.setObjectName(state == RunState::StandBy ? QStringLiteral("STANDBYMENU") : QStringLiteral("MONITORINGMENU"));
    for (const MenuEntry& item : popupMenuFor(state)) {
        if (item.separator()) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromLatin1(item.text.data(), static_cast<int>(item.text.size())));
        a->setData(item.id);
    }
    menu_ = &menu;
    // Its top-left corner 190 pixels right of and 120 below the program window's.
    QAction* chosen = menu.exec(window()->mapToGlobal(QPoint(190, 120)));
    menu_ = nullptr;
    setFocus();
    if (chosen)
        dispatch(commandForControl(chosen->data().toInt()));
}

void LoggingWindow::gpsWarningMask()
{
    inDialogFrame([this] {
        if (const auto values = openGpsMaskCommand(this, config_))
            session_->apply(*values);
    });
}

void LoggingWindow::coordinatesUnits()
{
    inDialogFrame([this] {
        const auto values = CoordinatesUnitsDialog::ask(this, config_.nmeaData, {config_.coordinateDisplay});
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::CoordinatesUnits, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::profileDisplayOptions()
{
    inDialogFrame([this] {
        const auto values = ProfileDisplayDialog::ask(this, profileDisplayValues(config_), *options_.colourPicker,
                                                      *options_.profileCustomColours);
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::ProfileDisplayOptions, session_->apply(*values),
                                   session_->redrawState()));
    });
}

void LoggingWindow::mapDisplayOptions()
{
    inDialogFrame([this] {
        const auto values = MapDisplayOptionsDialog::ask(this, config_, *options_.colourPicker, width() < 784, true);
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::MapDisplayOptions, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::mapSize()
{
    inDialogFrame([this] {
        const auto values = MapSizeDialog::ask(this, mapSizeValues(config_), config_.mapUnits, config_.mapGridType);
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::MapSize, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::speedBarScale()
{
    inDialogFrame([this] {
        if (const auto values = SpeedScaleDialog::ask(this, speedScaleValues(config_)))
            carryOut(redrawPlanFor(RedrawAfter::SpeedBarScale, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::readingScales()
{
    inDialogFrame([this] {
        // The colour bar shows what a scale does to the map while it is edited.
        const ReadingScaleLimits limits = readingScaleLimits(config_);
        colourBar_->showLimits(limits);
        colourBar_->setVisible(config_.colourMapView != VIEW_POSITIONS && config_.gpsInput != GPS_INPUT_DISABLED);
        colourBar_->raise();
        const auto values = ReadingScalesDialog::ask(this, limits, [this](const ReadingScaleLimits& edited) {
            colourBar_->showLimits(edited);
        });
        colourBar_->hide();
        colourBar_->showLimits(std::nullopt);
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::ReadingScales, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::audioOptions()
{
    inDialogFrame([this] {
        if (const auto values = AudioOptionsDialog::ask(this, audioOptionsValues(config_)))
            session_->apply(*values);
        update();
    });
}

void LoggingWindow::toggleView()
{
    // Both devices are there (the availability check ran): the map and the
    // panels beside it give way to a wide profile, and back.
    session_->toggleMapVisible();
    carryOut(redrawPlanFor(RedrawAfter::ToggleView, 0, session_->redrawState()));
}

void LoggingWindow::carryOut(const RedrawPlan& plan)
{
    for (const RedrawStep step : plan.steps) {
        switch (step) {
        case RedrawStep::ChannelSelectors: showChannelSelectors(); break;
        case RedrawStep::MapTitle: updateMapTitle(); break;
        case RedrawStep::UpdateWindow: update(); break;
        case RedrawStep::Relayout: placeChildren(); break;
        case RedrawStep::EmptyProfiles: panels_->emptyProfiles(); break;
        case RedrawStep::RebuildMap: rebuildMap(plan.view); break;
        case RedrawStep::PleaseWait:
            store_->clearWindow();
            store_->showPleaseWait(session_->status().mapVisible != 0);
            mapWidget_->repaint();
            break;
        case RedrawStep::GridLayers:
            store_->setGrid(computeGridParameters(config_, session_->map().tileWidth()));
            store_->redrawLayers(RedrawMode::GridChanged);
            redrawBackgroundFiles();
            break;
        case RedrawStep::DataLayers:
            store_->redrawLayers(RedrawMode::DataRedraw);
            session_->replayMap(*livePainter_);
            break;
        case RedrawStep::ComposeMap: composeMap(plan.view); break;
        case RedrawStep::MapSizeText: updateMapSizeText(); break;
        }
    }
}

// ---------------------------------------------------------------- background files

void LoggingWindow::loadBackgroundFile()
{
    if (session_->backgroundLoadRefused())
        return;
    const std::optional<BackgroundLoadValues> values =
        BackgroundLoadDialog::ask(this, backgroundLoadValues(config_), session_->backgroundFiles().count());
    if (!values)
        return;
    if (std::optional<BackgroundMarks> drawn =
            session_->loadBackgroundFile(*values, store_->backgroundLabelMeasure())) {
        BackgroundMarks marks = store_->backgrounds();
        marks.append(*drawn);
        store_->setBackgrounds(std::move(marks));
        // Shown when the view is next composed, as the survey's own marks are.
    }
}

void LoggingWindow::removeBackgroundFiles()
{
    if (session_->noBackgroundFilesToRemove())
        return;
    const std::optional<std::vector<bool>> ticked = BackgroundRemoveDialog::ask(this, session_->backgroundFiles());
    if (!ticked)
        return;
    session_->removeBackgroundFiles(*ticked);
    carryOut(redrawPlanFor(RedrawAfter::RemoveBackgroundFiles, 0, session_->redrawState()));
}

void LoggingWindow::redrawBackgroundFiles()
{
    if (session_->backgroundFiles().count() == 0)
        return;
    store_->setBackgrounds(session_->redrawBackgroundFiles(store_->backgroundLabelMeasure()));
}

// ---------------------------------------------------------------- map

bool LoggingWindow::mapCommandsAvailable() const
{
    return session_->dataFile().isOpen() && session_->status().mapVisible != 0;
}

void LoggingWindow::composeMap(MapViewKind kind)
{
    store_->clearWindow();
    store_->composeView(session_->composeTiles(kind));
    mapWidget_->update();
}

void LoggingWindow::panMap(ScrollDirection direction)
{
    if (!mapCommandsAvailable())
        return;
    if (session_->scrollMap(direction).moved)
        carryOut(redrawPlanFor(RedrawAfter::Pan, 0, session_->redrawState()));
}

bool LoggingWindow::rebuildMap(MapViewKind kind)
{
    // A new scale: every tile is drawn again from the file, which takes a
    // while on a long survey, so the operator sees "Please Wait" and the
    // stepping marker meanwhile.
    store_->clearWindow();
    store_->showPleaseWait(session_->status().mapVisible != 0);
    mapWidget_->repaint();
    store_->setGrid(computeGridParameters(config_, session_->map().tileWidth()));
    store_->redrawLayers(RedrawMode::ScaleChanged);
    const ReplayResult replayed = session_->replayMap(*livePainter_);
    redrawBackgroundFiles();
    if (kind == MapViewKind::Review)
        composeMap(kind);
    else
        mapWidget_->update(); // the next fix composes the live view around the cursor
    updateMapSizeText();
    return replayed.opened;
}

void LoggingWindow::enterReview()
{
    if (!mapCommandsAvailable() || session_->status().reviewMode || session_->status().logging())
        return;
    session_->enterReview();
    showReviewButtons();
    updateMapTitle();
    composeMap(MapViewKind::Review);
}

void LoggingWindow::exitReview()
{
    if (!session_->status().reviewMode)
        return;
    session_->exitReview();
    showReviewButtons();
    updateMapTitle();
    rebuildMap(MapViewKind::Live);
    if (session_->map().mapStarted)
        composeMap(MapViewKind::Live);
    panels_->replayProfile(session_->dataFile().path());
}

void LoggingWindow::zoom(int direction)
{
    if (!mapCommandsAvailable() || !session_->status().reviewMode)
        return;
    if ((direction > 0 ? session_->zoomIn() : session_->zoomOut()) > 0)
        rebuildMap(MapViewKind::Review);
}

void LoggingWindow::fitAll()
{
    if (!mapCommandsAvailable() || !session_->status().reviewMode)
        return;
    if (session_->fitAll().applied)
        rebuildMap(MapViewKind::Review);
}

void LoggingWindow::showReviewButtons()
{
    // The layout says where the map buttons go and whether the map is there at all.
    const RunScreen screen = session_->screen();
    const bool gps = layout_.map.shown;
    for (std::size_t i = 0; i < mapButtons_.size(); ++i) {
        bool shown = gps && layout_.mapButtons[i].shown;
        if (i == MAP_ZOOM_IN || i == MAP_ZOOM_OUT || i == MAP_FIT_ALL || i == MAP_EXIT_REVIEW)
            shown = gps && screen.reviewButtons;
        else if (i == MAP_ENTER_REVIEW)
            shown = gps && !screen.reviewButtons;
        mapButtons_[i]->setVisible(shown);
        if (screen.reviewButtons && shown)
            mapButtons_[i]->setEnabled(true);
    }
    showRunButtons();
}

void LoggingWindow::showChannelSelectors()
{
    const RunScreen screen = session_->screen();
    const bool room = layout_.map.shown;
    for (std::size_t i = 0; i < selectors_.size(); ++i) {
        selectors_[i]->setVisible(room && screen.channelSelectors[i]);
        selectors_[i]->setChecked(room && screen.checkedChannel == static_cast<int>(i));
    }
}

void LoggingWindow::selectColourMap(int view)
{
    const int mask = session_->chooseColourMap(view);
    carryOut(redrawPlanFor(RedrawAfter::ColourMapChoice, mask, session_->redrawState()));
}

void LoggingWindow::updateMapSizeText() { panels_->setMapSize(config_.mapSize, config_.mapUnits); }

void LoggingWindow::updateMapTitle()
{
    panels_->setMapTitle(config_.colourMapView, session_->status().reviewMode != 0);
}

} // namespace z31
