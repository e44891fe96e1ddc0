/*
 * Runs the start window: a fixed-size screen of command buttons that gives way to the logging
 * window or the GPS monitor, or opens a setup dialog over itself. activeWindow_ records who has
 * the screen (0 start screen, 1 logging, 2 GPS monitor), and keys, commands and painting check it
 * before acting. Button clicks and command keys both lead to runCommand; a dialog's values go
 * through changes_ and the start screen is then redrawn from the record. The constructor works out
 * geometry and loads settings first, because the buttons and both child windows are built from
 * them. Ways out go through close(), so closeEvent can end an open monitor or run.
 */
#include "app/MainWindow.h"

#include "config/SettingsSummary.h"
#include "config/ui/GeometryDrawing.h"
#include "config/ui/GeometrySetupDialog.h"
#include "config/ui/SurveySetupDialog.h"
#include "config/ui/SystemSetupDialog.h"
#include "gps/ui/GpsMonitorWindow.h"
#include "gps/ui/GpsPortSetupDialog.h"
#include "logging/ui/LoggingWindow.h"
#include "map/ui/MapDisplayOptionsDialog.h"
#include "map/ui/ProfileDisplayDialog.h"
#include "platform/Paths.h"
#include "platform/qt/QtPortFactory.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/QtColourPicker.h"
#include "platform/ui/UiFonts.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace z31 {

namespace {

// The position in this table is the command number: the key table, the button rectangles and the
// CMD_ cases in runCommand must keep the same order. The letter after each ampersand is the one
// listed in COMMAND_KEYS; Qt itself only binds it together with Alt, so the plain letter is
// handled in keyPressEvent.
constexpr const char* BUTTON_TEXTS[MAIN_BUTTON_COUNT] = {
    "&Logging",        "&Survey Setup", "Sys&tem Setup",     "G&eometry Setup",   "&GPS Port Setup",
    "GPS M&onitoring", "&Map Options",  "&Profiles Options", "&Reset to Default", "E&xit"};

// The command letters of the buttons, in button order.
constexpr int COMMAND_KEYS[MAIN_BUTTON_COUNT] = {Qt::Key_L, Qt::Key_S, Qt::Key_T, Qt::Key_E, Qt::Key_G,
                                                 Qt::Key_O, Qt::Key_M, Qt::Key_P, Qt::Key_R, Qt::Key_X};

constexpr QColor MAKER_COLOUR{0, 0, 255};
constexpr QColor PRODUCT_COLOUR{160, 160, 160};
constexpr QColor CAPTION_COLOUR{80, 80, 80};

const char* const MAKER_TEXT = "Quorvan Software Inc.";
const char* const PRODUCT_TEXT = "Zandor31";
const char* const VERSION_TEXT = "Version 2.30";

QRect toQRect(const LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

} // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      options_(std::move(options))
{
    setObjectName(QStringLiteral("Zandor"));
    setWindowTitle(QStringLiteral("Zandor31"));
    // Closing only hides the window; the object stays alive for whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The buttons refuse the focus, so the window itself must be able to hold it for the keys to
    // arrive.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    geometry_ = mainWindowGeometry(options_.screenSize.width(), options_.screenSize.height());
    // The outer size of the rules is taken as the client area here: Qt sizes
    // the client and the window manager adds its own frame.
    clientWidth_ = geometry_.width;
    clientHeight_ = geometry_.height;
    setFixedSize(clientWidth_, clientHeight_);
    move(geometry_.x, geometry_.y);
    largeScreen_ = isLargeScreen(geometry_.portrait, clientWidth_, clientHeight_);

    // Temporary point files of the background layers live here.
    std::error_code ec;
    // With the error code passed in, a folder that can't be made throws nothing and start-up goes
    // on.
    std::filesystem::create_directories(Paths::tempFolder(), ec);

    // Has to come before the monitor and logging windows below, which are constructed with this
    // record.
    loadAtStartup(config(), settings_);

    // Only noted here, as the message needs a visible window; showEvent acts on it. Without a tick
    // source in the options the check is skipped.
    if (options_.ticks && options_.ticks->now() > UPTIME_STOP_TICKS)
        uptimeStop_ = true;

    panelFont_ = programFont(largeScreen_ ? 16 : 14, 400);
    lineHeight_ = lineHeightFor(QFontMetrics(panelFont_).height());

    // A picker from the options is borrowed, otherwise the window makes and owns one. Either way
    // picker_ is set from here on, and runCommand dereferences it without a test.
    if (options_.colourPicker) {
        picker_ = options_.colourPicker;
    } else {
        ownPicker_ = std::make_unique<QtColourPicker>(this);
        picker_ = ownPicker_.get();
    }

    createButtons();

    std::unique_ptr<SerialPort> gpsPort = options_.makeGpsPort ? options_.makeGpsPort() : makeSystemSerialPort();
    // The last argument is true in portrait or above 1024 pixels of width: a landscape client of
    // 1024 gives false, 1025 gives true.
    monitor_ = new GpsMonitorWindow(this, config(), std::move(gpsPort), geometry_.portrait || clientWidth_ > 1024);
    monitor_->setGeometry(0, 0, clientWidth_, clientHeight_);
    monitor_->hide();
    connect(monitor_, &GpsMonitorWindow::exited, this, &MainWindow::gpsMonitorExited);

    LoggingWindowOptions run;
    run.lineHeight = lineHeight_;
    run.largeScreen = largeScreen_;
    run.portrait = geometry_.portrait;
    run.clientSize = QSize(clientWidth_, clientHeight_);
    run.ports = options_.runPorts;
    run.picker = options_.filePicker;
    run.alerts = options_.alerts;
    run.fixLatencyLog = options_.fixLatencyLog;
    run.colourPicker = picker_;
    // Passed by address, so the logging window works on the same custom colours as the profile
    // dialog opened from the main menu.
    run.profileCustomColours = &profileCustomColours_;
    run.showMainButtons = [this](bool shown) { showMainButtons(shown); };
    run.redrawMainWindow = [this] { update(); };
    // The logging window reports its own showing and hiding, so runCommand does not set
    // activeWindow_ for it. On hiding, the focus must come back or the start screen would get no
    // keys.
    run.loggingWindowShown = [this](bool shown) {
        activeWindow_ = shown ? 1 : 0;
        if (!shown)
            setFocus();
    };
    run.quitProgram = [this] { close(); };
    logging_ = new LoggingWindow(this, config(), settings_, std::move(run));
}

MainWindow::~MainWindow() = default;

void MainWindow::createButtons()
{
    const QFont font = programFont(mainButtonFontHeight(geometry_.portrait, clientWidth_, clientHeight_), 600);
    const MainButtonRects rects = mainButtonLayout(geometry_.portrait, clientWidth_, clientHeight_);
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(BUTTON_TEXTS[i]), this);
        // Names run on from id420 in button order, so index 3 is id423.
        b->setObjectName(QStringLiteral("id%1").arg(420 + i));
        b->setFont(font);
        // The window moves the default style with Tab and the arrows itself,
        // so the buttons never take the keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(toQRect(rects[static_cast<std::size_t>(i)]));
        // The index is captured by value; a click then takes the same path as the command letter,
        // including the check that the start screen is active.
        connect(b, &QPushButton::clicked, this, [this, i] { runCommand(i); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    moveDefaultButton(0);
}

void MainWindow::moveDefaultButton(int index)
{
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With ten buttons, -1 becomes 9 and 10 becomes 0, which wraps the
    // selection at both ends.
    focusedButton_ = ((index % MAIN_BUTTON_COUNT) + MAIN_BUTTON_COUNT) % MAIN_BUTTON_COUNT;
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
        buttons_[static_cast<std::size_t>(i)]->setDefault(i == focusedButton_);
}

void MainWindow::showMainButtons(bool shown)
{
    // Hiding a button also switches off its Alt shortcut, so the menu can't be reached from under
    // another window.
    for (QPushButton* b : buttons_)
        b->setVisible(shown);
}

bool MainWindow::event(QEvent* event)
{
    // Tab moves the default button instead of the keyboard focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so it is
        // caught here. While another window is active, Tab keeps its normal Qt meaning.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && activeWindow_ == 0) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A key that lands here while the monitor is open only returns the focus to it; the key itself
    // is dropped.
    if (activeWindow_ == 2 && monitor_) {
        monitor_->setFocus();
        return;
    }
    if (activeWindow_ != 0)
        return;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down: moveDefaultButton(focusedButton_ + 1); return;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up: moveDefaultButton(focusedButton_ - 1); return;
    case Qt::Key_Return:
    // Qt presses a default button on Enter only inside a QDialog, so this window has to run the
    // marked command itself.
    case Qt::Key_Enter: runCommand(focusedButton_); return;
    default: break;
    }
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        // Shift is allowed, so l and L both work. Combinations with Ctrl, Alt or Meta fall through
        // to the base class.
        if (event->key() == COMMAND_KEYS[i] &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            runCommand(i);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::runCommand(int index)
{
    if (activeWindow_ != 0)
        return;
    const SurveyConfig& cfg = config();
    // Each dialog hands back its values after OK; the settings change applies
    // and saves them. The start screen shows the record either way.
    const auto apply = [this](const auto& values) {
        // Being generic, the lambda lets each dialog's result type choose its own apply. A result
        // that tests false leaves the record unchanged.
        if (values)
            changes_.apply(*values);
        afterDialog();
    };
    switch (index) {
    case CMD_LOGGING: logging_->startRun(); break;
    case CMD_SURVEY_SETUP: apply(SurveySetupDialog::ask(this, surveySetupValues(cfg))); break;
    // The last argument asks for the narrow form below a width that differs by dialog: here 639
    // gives true and 640 false.
    case CMD_SYSTEM_SETUP: apply(SystemSetupDialog::ask(this, systemSetupValues(cfg), clientWidth_ < 640)); break;
    case CMD_GEOMETRY_SETUP: apply(GeometrySetupDialog::ask(this, cfg)); break;
    case CMD_GPS_PORT_SETUP: apply(GpsPortSetupDialog::ask(this, gpsPortSelections(cfg), clientWidth_ < 600)); break;
    case CMD_GPS_MONITORING: openGpsMonitor(); break;
    case CMD_MAP_OPTIONS: apply(MapDisplayOptionsDialog::ask(this, cfg, *picker_, clientWidth_ < 784, false)); break;
    case CMD_PROFILES_OPTIONS:
        apply(ProfileDisplayDialog::ask(this, profileDisplayValues(cfg), *picker_, profileCustomColours_));
        break;
    case CMD_RESET_TO_DEFAULT: resetToDefault(); break;
    case CMD_EXIT: close(); break;
    default: break;
    }
}

void MainWindow::afterDialog()
{
    // The summary on the start screen shows the values just stored.
    update();
    setFocus();
}

void MainWindow::openGpsMonitor()
{
    // The state changes only after the monitor has opened, so a failure leaves buttons, focus and
    // activeWindow_ as they were.
    if (!monitor_->openMonitor())
        return; // the port error has been shown; the main menu stays
    showMainButtons(false);
    activeWindow_ = 2;
    monitor_->setGeometry(0, 0, width(), height());
    monitor_->show();
    monitor_->raise();
    monitor_->setFocus();
    update();
}

void MainWindow::gpsMonitorExited()
{
    // Must be back at 0 before the repaint, since paintEvent draws the start screen for that value
    // alone.
    activeWindow_ = 0;
    showMainButtons(true);
    setFocus();
    update();
}

void MainWindow::resetToDefault()
{
    // Any answer other than 1 counts as a refusal and leaves the settings alone.
    if (showMessage(this, MessageButtons::OkCancel, "Reset to Default Setting",
                    "Program settings will be reset to default and the program will close") != 1) {
        setFocus();
        return;
    }
    // The record in memory is not reset; the reset consists of removing the stored settings and
    // ending the program.
    settings_.remove();
    QThread::msleep(100);
    close();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
    // A window can be shown more than once, so the second flag keeps the message from being queued
    // again.
    if (uptimeStop_ && !uptimeHandled_) {
        uptimeHandled_ = true;
        // After the start screen has been drawn once.
        QTimer::singleShot(0, this, &MainWindow::stopForUptime);
    }
}

void MainWindow::stopForUptime()
{
    showMessage(this, MessageButtons::Ok, "Program Stop",
                "Windows has run for more than 20 days.\r\n"
                "Please restart the system to ensure efficient use of Windows timer.\r\n"
                "Use RESTART not SHUT DOWN.");
    QThread::msleep(100);
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ending the program never asks: the GPS monitor's port is closed quietly.
    if (monitor_ && activeWindow_ == 2)
        monitor_->closeQuietly();
    // An open run is closed without asking: its file is closed whole.
    if (logging_)
        logging_->closeRun();
    // Accepted without condition, after the port and the run have been dealt with; nothing here
    // can hold the program open.
    event->accept();
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Keeps the one-pixel frame and box lines sharp while text is still smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (activeWindow_ != 0)
        return;
    drawStartScreen(painter);
}

void MainWindow::drawStartScreen(QPainter& painter)
{
    const int W = clientWidth_;
    const int H = clientHeight_;
    const bool portrait = geometry_.portrait;
    const QFont productFont = portrait ? programFont(48, 800) : programFont(28, 600);
    const QFontMetrics panelMetrics(panelFont_);
    const QFontMetrics productMetrics(productFont);

    // Each text is measured in the font it is drawn with below: maker and version in the panel
    // font, product in its own. A font changed in one place must be changed in both.
    StartScreenTextSizes sizes;
    sizes.makerWidth = panelMetrics.horizontalAdvance(QString::fromLatin1(MAKER_TEXT));
    sizes.makerHeight = panelMetrics.height();
    sizes.productWidth = productMetrics.horizontalAdvance(QString::fromLatin1(PRODUCT_TEXT));
    sizes.productHeight = productMetrics.height();
    sizes.versionWidth = panelMetrics.horizontalAdvance(QString::fromLatin1(VERSION_TEXT));
    sizes.versionHeight = panelMetrics.height();
    // Same arguments as in createButtons, so the texts and the box are placed around the buttons'
    // real positions.
    const MainButtonRects buttons = mainButtonLayout(portrait, W, H);
    const StartScreenLayout s = startScreenLayout(portrait, W, H, buttons, sizes);

    // Frame with small circles in the corners.
    const int f = s.frameInset;
    const int d = s.cornerDiameter;
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(Qt::NoBrush);
    // The lines stop half a diameter short of each corner to meet the circles. With an inset of 10
    // and a diameter of 8, the top line starts at x = 14, the right edge of the circle centred on
    // 10.
    painter.drawLine(f + d / 2, f, W - f - d / 2, f);
    painter.drawLine(f + d / 2, H - f, W - f - d / 2, H - f);
    painter.drawLine(f, f + d / 2, f, H - f - d / 2);
    painter.drawLine(W - f, f + d / 2, W - f, H - f - d / 2);
    for (const QPoint c : {QPoint(f, f), QPoint(W - f, f), QPoint(f, H - f), QPoint(W - f, H - f)})
        painter.drawEllipse(c, d / 2, d / 2);

    painter.setFont(panelFont_);
    painter.setPen(MAKER_COLOUR);
    painter.drawText(toQRect(s.maker), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(MAKER_TEXT));
    painter.drawText(toQRect(s.version), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(VERSION_TEXT));
    painter.setFont(productFont);
    painter.setPen(PRODUCT_COLOUR);
    painter.drawText(toQRect(s.product), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(PRODUCT_TEXT));

    // The box with its caption on the top border.
    const QRect box = toQRect(s.summaryBox);
    const QString caption = QStringLiteral("Geometry Setup");
    painter.setFont(panelFont_);
    // The extra 12 pixels leave 6 on each side of the caption. The top border is drawn in two
    // pieces around this gap, so no background has to be painted over a line.
    const int captionWidth = panelMetrics.horizontalAdvance(caption) + 12;
    const int captionLeft = box.center().x() - captionWidth / 2;
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(box.left(), box.top(), captionLeft, box.top());
    painter.drawLine(captionLeft + captionWidth, box.top(), box.right(), box.top());
    painter.drawLine(box.left(), box.top(), box.left(), box.bottom());
    painter.drawLine(box.right(), box.top(), box.right(), box.bottom());
    painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    painter.setPen(CAPTION_COLOUR);
    painter.drawText(QRect(captionLeft, box.top() - panelMetrics.height() / 2, captionWidth, panelMetrics.height()),
                     Qt::AlignCenter, caption);

    // The settings summary at the top of the box, in the caller's text colour.
    const SummaryMetrics metrics = summaryMetrics(portrait, H);
    const QFont summaryFont = programFont(metrics.fontHeight, metrics.fontWeight);
    const QFontMetrics summaryFm(summaryFont);
    painter.setFont(summaryFont);
    painter.setPen(Qt::black);
    // The caption reaches half a line below the border, so starting a full line down keeps the
    // summary clear of it.
    const int summaryTop = box.top() + panelMetrics.height();
    const auto texts =
        settingsSummaryLayout(config(), metrics, box.left(), box.right(), summaryTop, [&](const std::string& t) {
            return summaryFm.horizontalAdvance(QString::fromLatin1(t.c_str()));
        });
    // Starting from the top means that an empty summary still gives the drawing a valid place to
    // begin.
    int summaryBottom = summaryTop;
    for (const SummaryText& t : texts) {
        const QString text = QString::fromLatin1(t.text.c_str());
        const int width = summaryFm.horizontalAdvance(text);
        // For a centred text t.x is its middle: at 200 with a width of 80 it starts at 160.
        const int x = t.centred ? t.x - width / 2 : t.x;
        painter.drawText(QRect(x, t.y, width + 2, summaryFm.height()), Qt::AlignLeft | Qt::AlignTop, text);
        // The lowest edge so far is kept, so the texts need not come in order from top to bottom.
        summaryBottom = std::max(summaryBottom, t.y + summaryFm.height());
    }

    // The instrument geometry below the summary.
    const QRect drawing(box.left() + 10, summaryBottom + 12, box.width() - 20, box.bottom() - summaryBottom - 22);
    // The drawing leaves 12 pixels above and 10 below: with the box ending at 500 and the summary
    // at 380, it is 98 high, from 392 to 490. A summary ending at 438 leaves only 40, and the
    // drawing is left out.
    if (drawing.width() > 40 && drawing.height() > 40)
        drawInstrumentGeometry(painter, drawing, config());
}

} // namespace z31
