/*
 * Shows serial lines as they arrive and turns clicks and keys into commands for the reader.
 * openMonitor() opens the port and starts a GpsMonitorReader, whose lines are queued to the UI
 * thread and end in appendLine(). Clicks and keys both go through activate(), which runs a command
 * that updates the reader, then buttons_, then the widgets through showButtons(). With GPS input
 * not Enabled there is no reader, so the commands test reader_ before using it. exitCommand() and
 * closeQuietly() close the port but keep the reader object, which the next openMonitor() checks
 * and drops.
 */
#include "gps/ui/GpsMonitorWindow.h"

#include "config/SettingValues.h"
#include "gps/GpsPortOpening.h"
#include "gps/ui/GpsMessageDialog.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/UiFonts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace z31 {

namespace {

constexpr int BUTTON_WIDTH = 180;
constexpr int BUTTON_HEIGHT = 65;
constexpr int FIRST_BUTTON_ID = 750;
// The order must match MonitorButton: the loop index is cast to that enum for clicks and
// visibility, and object names count up from FIRST_BUTTON_ID, giving id750 to id753.
const char* const BUTTON_TEXTS[GpsMonitorButtons::BUTTON_COUNT] = {"&Go", "&Pause", "&Send", "E&xit"};
const char* const COMMAND_LABEL = "Enter Command Text";

} // namespace

GpsMonitorWindow::GpsMonitorWindow(QWidget* parent, SurveyConfig& cfg, std::unique_ptr<SerialPort> port,
                                   bool largeButtonFont, const TickSource& clock)
    : QWidget(parent), cfg_(cfg), clock_(clock), port_(std::move(port))
{
    setObjectName(QStringLiteral("MonitorGPSWnd"));
    setWindowTitle(QStringLiteral("Monitor GPS"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button)); // the button-face colour
    setPalette(pal);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("gpsLines"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list, the command box and the buttons all refuse focus, so key presses reach this
    // window's own handlers.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFont(programFont(16, 400));
    list_->setUniformItemSizes(true);

    // Shown, never edited in place: "&Send" edits it in its dialog.
    commandBox_ = new QLineEdit(commandText_, this);
    commandBox_->setObjectName(QStringLiteral("commandText"));
    commandBox_->setReadOnly(true);
    commandBox_->setFocusPolicy(Qt::NoFocus);
    commandBox_->setFont(programFont(16, 400));

    const QFont buttonFont = programFont(largeButtonFont ? 28 : 24, 600);
    for (int i = 0; i < GpsMonitorButtons::BUTTON_COUNT; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(BUTTON_TEXTS[i]), this);
        b->setObjectName(QStringLiteral("id%1").arg(FIRST_BUTTON_ID + i));
        b->setFont(buttonFont);
        b->setFocusPolicy(Qt::NoFocus); // the monitor keeps the keyboard
        connect(b, &QPushButton::clicked, this, [this, i] { activate(static_cast<MonitorButton>(i)); });
        buttonWidgets_[i] = b;
    }
    showButtons();
    // Covers the main window, and keeps covering it when that is resized.
    if (parent) {
        // A child widget does not follow its parent's size by itself; the filter installed here
        // passes the parent's resize events to eventFilter().
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    layOut();
}

bool GpsMonitorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed: the base result lets the parent go on to handle its own resize.
    return QWidget::eventFilter(watched, event);
}

GpsMonitorWindow::~GpsMonitorWindow()
{
    // Joined here, while the window can still take the lines in flight.
    reader_.reset();
}

// The message belongs to the main window where there is one, because openMonitor() can report a
// failure while the monitor itself is still hidden.
void GpsMonitorWindow::reportToOperator(const std::string& title, const std::string& text)
{
    showMessage(parentWidget() ? parentWidget()->window() : this, MessageButtons::Ok, title, text);
}

bool GpsMonitorWindow::openMonitor()
{
    // Dropping a reader joins its thread, which could block the UI while that thread still runs,
    // so the opening is refused before reader_ is touched.
    if (reader_ && reader_->threadRunning()) {
        // An earlier reader never let go of the port.
        reportToOperator("WARNING", GPS_PORT_NOT_CLOSED_TEXT);
        return false;
    }
    // The finished reader goes before the port is opened again, since it holds a reference to the
    // same port.
    reader_.reset();
    if (cfg_.gpsInput == GPS_INPUT_ENABLED) {
        const ShowMessage report = [this](const std::string& title, const std::string& text) {
            reportToOperator(title, text);
        };
        if (OpenGpsPort(*port_, cfg_, report) != 1)
            return false;
        // This callback runs on the reader thread. The line is moved into the queued call, and
        // with the window as context object Qt drops calls still pending when the window is
        // destroyed.
        reader_ = std::make_unique<GpsMonitorReader>(*port_, clock_, [this](std::string line) {
            QMetaObject::invokeMethod(
                this, [this, line = std::move(line)] { appendLine(line); }, Qt::QueuedConnection);
        });
        reader_->start();
    }
    // Also reached without a port when GPS input is not Enabled: the monitor opens all the same,
    // with no lines coming in.
    buttons_.reset();
    showButtons();
    active_ = true;
    return true;
}

// Unlike exitCommand(), this passes no reporter and does not emit exited().
void GpsMonitorWindow::closeQuietly()
{
    if (reader_)
        reader_->closeGpsPort(nullptr);
    active_ = false;
    hide();
}

void GpsMonitorWindow::appendLine(const std::string& line)
{
    // cfg_ is a reference, so the setting is tested as each line is delivered, not as it was at
    // the opening.
    if (cfg_.gpsInput != GPS_INPUT_ENABLED)
        return;
    // Latin-1 maps every byte to one character and the length is passed explicitly, so odd bytes
    // or a NUL do not cut the line short.
    auto* item = new QListWidgetItem(QString::fromLatin1(line.data(), qsizetype(line.size())));
    list_->addItem(item);
    list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void GpsMonitorWindow::showButtons()
{
    for (int i = 0; i < GpsMonitorButtons::BUTTON_COUNT; ++i) {
        QPushButton* b = buttonWidgets_[i];
        const bool shown = buttons_.shown(static_cast<MonitorButton>(i));
        b->setVisible(shown);
        b->setEnabled(shown);
        // The default mark only shows which button Enter will run; keyPressEvent() takes the
        // choice from buttons_.
        b->setDefault(i == buttons_.focusIndex());
    }
}

// In a 1024 by 768 window the list is 994 by 628, and the buttons stand at y 688 with x 238, 238,
// 422 and 606, 4 pixels apart. Go and Pause share one place. The max() calls keep sizes from going
// negative in a tiny window.
void GpsMonitorWindow::layOut()
{
    const int w = width();
    const int h = height();
    list_->setGeometry(10, 10, std::max(0, w - 30), std::max(0, h - 140));
    // The box starts at 190, right of its label; where the label's font is
    // wider than the one it was laid out for, the box gives way to it.
    const int labelRight =
        10 + QFontMetrics(programFont(20, 200)).horizontalAdvance(QString::fromLatin1(COMMAND_LABEL));
    const int boxX = std::max(190, labelRight + 8);
    commandBox_->setGeometry(boxX, h - 122, std::max(0, w - 20 - boxX), 28);
    const int xs[GpsMonitorButtons::BUTTON_COUNT] = {w / 2 - 274, w / 2 - 274, w / 2 - 90, w / 2 + 94};
    for (int i = 0; i < GpsMonitorButtons::BUTTON_COUNT; ++i)
        buttonWidgets_[i]->setGeometry(xs[i], h - 80, BUTTON_WIDTH, BUTTON_HEIGHT);
}

void GpsMonitorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
    // Before a successful opening and after the exit, a resize must not pull the keyboard away
    // from the main window.
    if (active_)
        setFocus();
}

void GpsMonitorWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(programFont(20, 200));
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    // drawText() takes the baseline, so the ascent is added to put the top of the text at height()
    // - 120, next to the box at h - 122.
    painter.drawText(10, height() - 120 + metrics.ascent(), QString::fromLatin1(COMMAND_LABEL));
}

bool GpsMonitorWindow::event(QEvent* event)
{
    // Tab moves the default button here, not the keyboard focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event() would try to move the focus on Tab, so the key is handed over
            // directly and true ends its handling.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void GpsMonitorWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        buttons_.focusNext();
        showButtons();
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        buttons_.focusPrevious();
        showButtons();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: activate(buttons_.focused()); break;
    // The letters work without Alt and call the command directly, whichever button is marked as
    // default.
    case Qt::Key_G: activate(MonitorButton::Go); break;
    case Qt::Key_P: activate(MonitorButton::Pause); break;
    case Qt::Key_S: activate(MonitorButton::Send); break;
    case Qt::Key_X: activate(MonitorButton::Exit); break;
    // Returning here skips accept(), so keys not used by the monitor can travel on to the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void GpsMonitorWindow::activate(MonitorButton button)
{
    setFocus();
    switch (button) {
    case MonitorButton::Go: goCommand(); break;
    case MonitorButton::Pause: pauseCommand(); break;
    case MonitorButton::Send: sendCommand(); break;
    case MonitorButton::Exit: exitCommand(); break;
    }
}

void GpsMonitorWindow::goCommand()
{
    if (reader_)
        reader_->resume();
    buttons_.go();
    showButtons();
}

void GpsMonitorWindow::pauseCommand()
{
    if (reader_)
        reader_->pause();
    buttons_.pause();
    showButtons();
}

void GpsMonitorWindow::sendCommand()
{
    commandText_ = commandBox_->text();
    GpsMessageDialog dialog(this, commandText_);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The keyboard comes back to the monitor after Cancel as well, hence before the test of ok.
    setFocus();
    if (!ok)
        return;
    commandText_ = dialog.command();
    commandBox_->setText(commandText_);
    // Without a reader the edited text is still kept and shown, but nothing is sent.
    if (reader_)
        reader_->sendCommand(gpsCommandBytes(commandText_.toStdU16String()));
    buttons_.sent();
    showButtons();
}

void GpsMonitorWindow::exitCommand()
{
    // Cleared first, because closing may put up a message, and a resize during it would otherwise
    // take the focus back.
    active_ = false;
    // A reader exists only when GPS input was Enabled at the opening.
    if (reader_) {
        reader_->setPaused(true);
        reader_->closeGpsPort([this](const std::string& title, const std::string& text) {
            reportToOperator(title, text);
        });
    }
    // Hidden before the signal, so that a directly connected slot already finds the monitor out of
    // the way.
    hide();
    emit exited();
}

} // namespace z31
