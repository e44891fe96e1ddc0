// The logging window: what it is made of (the session and its services, the
// widgets), where they sit, the start and end of a run, and painting.
#include "logging/ui/LoggingWindow.h"

#include "datafile/ui/QtFilePicker.h"
#include "logging/ui/LiveMapPainter.h"
#include "logging/ui/LoggingPanels.h"
#include "map/MapGrid.h"
#include "map/ui/ColourBarWidget.h"
#include "map/ui/MapWindowWidget.h"
#include "map/ui/TileStore.h"
#include "platform/Paths.h"
#include "platform/qt/QtAlertPlayer.h"
#include "platform/qt/QtPortFactory.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/QtColourPicker.h"
#include "platform/ui/UiFonts.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace z31 {

namespace {

// Wires one logging session to the widgets that show it, and drives the start and close of a run.
// The constructor resolves the outside services, builds the session, then the panels and the child
// widgets; later code uses store_, session_ and panels_ mostly without a null test, so that order
// must hold. startRun asks the session to start and, while the answer is Waiting, a timer repeats
// continueStart. placeChildren computes the layout from the window size and the session's status,
// then hands the resulting sizes to the session, the tile store and the panels.
QRect toQRect(const LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// Entry i is the caption of map button i, whose click calls onMapButton(i), so moving an entry
// alone would put a caption on another button's command. An ampersand marks the mnemonic: "U&p"
// reads Up and answers to Alt+P.
constexpr const char* MAP_BUTTON_TEXTS[MAP_BUTTON_COUNT] = {"&Lf",  "&Rt",      "U&p",           "&Dn",         "Zm&+",
                                                            "Zm&-", "&Fit All", "Enter Rev&iew", "&Exit Review"};

} // namespace

LoggingWindow::LoggingWindow(QWidget* parent, SurveyConfig& config, SettingsFile& settings,
                             LoggingWindowOptions options)
    : QWidget(parent), config_(config), settings_(settings), options_(std::move(options))
{
    setObjectName(QStringLiteral("ScreenLogWnd"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setGeometry(0, 0, options_.clientSize.width(), options_.clientSize.height());

    // For each service a pointer in the options wins; otherwise the window makes and owns one. The
    // own... members are declared before session_, so they are destroyed after it and outlast the
    // session that was given references to them.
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
    // The fallback is written back into options_, so code that reads the chooser from there finds
    // one in either case.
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
                // alive_ is the last member declared and so the first destroyed: the weak pointer
                // has expired before the session or the tile store goes.
                if (!alive.expired())
                    task();
            },
            Qt::QueuedConnection);
    };

    SessionServices services(config_, settings_, *this, *ports, *alerts, *picker, std::move(post));
    services.supervisionView = this;
    services.tempFolder = Paths::tempFolder();
    // store_ is null until the session calls this. setUnderlay uses store_ right after the session
    // is built, so the call has to come during the session's construction, when session_ itself is
    // not yet set and must not be used here.
    services.attachMap = [this](MapView& map) {
        store_ = std::make_unique<TileStore>(map, config_);
        livePainter_ = std::make_unique<LiveMapPainter>(*this, *store_);
    };
    // This and the busy marker callback dereference what attachMap creates, so neither may be
    // called before it.
    services.resetMapPictures = [this] { store_->resetMap(); };
    services.stepBusyMarker = [this] { livePainter_->advanceBusyMarker(); };
    // An appended file: what it holds is drawn on this run's map.
    services.replay = [this](DataFile&) { return rebuildMap(MapViewKind::Live); };
    session_ = std::make_unique<LoggingSession>(std::move(services));
    store_->setUnderlay(&session_->liveGrid());

    panels_ = std::make_unique<LoggingPanels>(this, config_, options_.largeScreen, options_.portrait);
    store_->setBackgroundLabelFont(programFont(panelFontHeight(options_.largeScreen), 400));
    // Needs the session and the panels in place: it ends in showButtonSet, which reads the
    // session's status and calls the panels.
    createChildren();

    connect(&supervisionTimer_, &QTimer::timeout, this, [this] { session_->onSupervisionTimer(); });
    // In milliseconds. The timer repeats, with the event loop running between ticks, until
    // continueStart or closeRun stops it.
    startTimer_.setInterval(5);
    connect(&startTimer_, &QTimer::timeout, this, &LoggingWindow::continueStart);
    // An explicit hide keeps Qt from showing this child together with its parent;
    // showLoggingWindow brings it up.
    hide();
}

// The run is closed in the body, while the members still exist, because the session has this
// window as its view and may call back into it. Removing a filter that was never installed does
// nothing.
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
        // Runs after each paint of the map but writes only when a fix was waiting for the screen.
        // The flag is cleared at once, so a later repaint adds no line, and two fixes drawn before
        // one paint give a single line.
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
        // The four run buttons are named id460 to id463.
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
    // PAUSE passes index 0, the same as the first run button, so onRunButton cannot tell the two
    // apart by its argument.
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
    // The run buttons have no caption until this call, which also touches the pause button, so
    // both must exist by now.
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
    // Both calls read layout_.map.shown, so they come after layout_ is filled.
    showChannelSelectors();
    showReviewButtons();
    // The map buttons need a data file (and the zoom buttons review).
    enableControls(RunControls::MapButtons, false);
    // An open file is not enough: during logging all map buttons stay disabled. This comes after
    // showReviewButtons, which enables buttons by itself, so the rule here has the last word.
    if (session_->dataFile().isOpen() && !session_->status().logging())
        enableControls(session_->status().reviewMode ? RunControls::MapButtons : RunControls::MapButtonsNoZoom, true);

    // The map is laid out on the map window's inside, less its border.
    const QSize client = mapWidget_->clientSize();
    // The size travels in order: the widget's geometry was set above, the session takes the inside
    // of it, then the store follows. The grid is computed last, from the session's tile width.
    session_->setMapWindowSize(client.width(), client.height());
    // The speed bar's drawing area is inside its border.
    session_->setSpeedBarWidth(std::max(1, layout_.speedBar.rect.width - 2));
    store_->windowResized();
    store_->setGrid(computeGridParameters(config_, session_->map().tileWidth()));
    panels_->place(layout_, session_->status(), options_.lineHeight,
                   Paths::toText(session_->dataFile().path().filename()), session_->track().gpsPositionCount);
    updateMapSizeText();
    updateMapTitle();
    // The plan for Layout must not hold a Relayout step: carryOut would call placeChildren again
    // without end.
    carryOut(redrawPlanFor(RedrawAfter::Layout, 0, session_->redrawState()));
    update();
}

void LoggingWindow::startRun()
{
    // A second Logging command during a run, or while one is still starting, changes nothing.
    if (session_->status().open() || session_->starting())
        return;
    mapFrameDrawn_ = false;
    // Every run starts without background files (the session drops them).
    store_->setBackgrounds({});
    // placeChildren works from width() and height() and is not run at a resize, so the parent's
    // present size is taken here, before the session starts. Without a parent the window keeps its
    // own size.
    setGeometry(0, 0, parentWidget() ? parentWidget()->width() : width(),
                parentWidget() ? parentWidget()->height() : height());
    // A damaged quality settings file is told once, before the first run
    // uses its defaults.
    if (!qualityMessageShown_ && !session_->qualitySettingsMessage().empty()) {
        // Set before the message opens, so a start requested while it is still up does not show it
        // again.
        qualityMessageShown_ = true;
        z31::showMessage(parentWidget(), MessageButtons::Ok, "WARNING", session_->qualitySettingsMessage());
    }
    const StartStatus s = session_->start();
    // Any answer but Waiting ends the start sequence at once, and the timer is not needed.
    if (s == StartStatus::Waiting)
        startTimer_.start();
}

// One tick of the start: each call lets the session go a step further, and any answer other than
// Waiting stops the ticks.
void LoggingWindow::continueStart()
{
    if (session_->continueStart() != StartStatus::Waiting)
        startTimer_.stop();
}

void LoggingWindow::closeRun()
{
    // Stopped first, so that no tick carries on a start that is being ended.
    startTimer_.stop();
    // A start still waiting counts as a run to end, though its status is not open yet. With
    // neither, nothing is called, so closing twice does no harm.
    if (session_ && (session_->status().open() || session_->starting()))
        session_->exitLogging(1);
}

// Paints only what lies directly on this window, limited to the region Qt asks for; the map, the
// colour bar and the buttons are child widgets and paint themselves.
void LoggingWindow::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    panels_->paint(p, event->region());
}

} // namespace z31
