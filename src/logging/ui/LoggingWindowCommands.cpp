// The operator's side of the logging window: keys and buttons become
// commands, the popup menu, and the dialogs each command opens. What a
// command changes and redraws is the session's and the redraw plan's to say.
#include "logging/ui/LoggingWindow.h"

#include "config/SettingValues.h"
#include "gps/ui/CoordinatesUnitsDialog.h"
#include "gps/ui/GpsMaskDialog.h"
#include "logging/LoggingCommands.h"
#include "logging/RedrawPlan.h"
#include "logging/ui/AudioOptionsDialog.h"
#include "logging/ui/CommentDialog.h"
#include "logging/ui/LoggingPanels.h"
#include "logging/ui/NewLineDialog.h"
#include "logging/ui/NewStationDialog.h"
#include "map/ReadingScales.h"
#include "map/ui/ColourBarWidget.h"
#include "map/ui/MapDisplayOptionsDialog.h"
#include "map/ui/MapSizeDialog.h"
#include "map/ui/ProfileDisplayDialog.h"
#include "map/ui/ReadingScalesDialog.h"
#include "profiles/ui/SpeedScaleDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace z31 {

namespace {

// The key as the commands know it: letters by their upper-case code, the
// control keys by their virtual-key codes, the zoom keys by their characters.
int virtualKeyOf(const QKeyEvent* event)
{
    // Qt's codes for these keys equal their ASCII codes, for example Key_A is 65, so they pass
    // through unchanged.
    const int k = event->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    // Qt numbers control and function keys far above 255: Key_Left is 0x01000012 and becomes 37
    // here. Both Enter keys become 13, so the commands need not tell them apart.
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

bool LoggingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys pressed anywhere in the program's window reach the run, whichever
    // control had the focus; a dialog keeps its own keys.
    if (event->type() == QEvent::KeyPress && isVisible() && !QApplication::activeModalWidget()) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Events for this window itself take Qt's normal way to keyPressEvent. The comparison of
        // top-level windows leaves an open popup menu its own keys, since a menu is a window of
        // its own and does not count as modal. Returning true keeps the key from the watched
        // control, so Space cannot also press a button there.
        if (w && w != this && (w->window() == window())) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoggingWindow::keyPressEvent(QKeyEvent* event)
{
    // Combinations with Ctrl, Alt or Meta are swallowed without a command. Shift is left out of
    // the mask because plus and underscore need it on many keyboards.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    handleKey(virtualKeyOf(event));
}

void LoggingWindow::handleKey(int key)
{
    // Without an open run a key has no meaning, and this check comes before anything reads the
    // run's state.
    if (!session_->status().open())
        return;
    const RunStatus& st = session_->status();
    const LoggingCommand command = commandForKey(key, commandStateOf(st.runState.load(), st.dataFileFailed),
                                                 st.reviewMode != 0, config_.pauseKey, focusedButton_);
    // Moving the default button changes only this window, so it is settled here and never reaches
    // dispatch.
    if (command.kind == LoggingCommand::Kind::NextDefaultButton) {
        setDefaultButton(nextFocusedButton(focusedButton_));
        return;
    }
    dispatch(command);
}

// The pause button arrives here too, as index 0.
void LoggingWindow::onRunButton(int index) { dispatch(LoggingCommand::ofButton(index)); }

// The map button ids must be consecutive from PAN_LEFT_BUTTON_ID: index 6, Fit All, becomes
// PAN_LEFT_BUTTON_ID + 6.
void LoggingWindow::onMapButton(int index) { dispatch(commandForControl(PAN_LEFT_BUTTON_ID + index)); }

// Keys, buttons, channel selectors and menu entries all meet here, so the checks below hold for
// each of them. A command that does not fit the state or the screen is dropped silently; one that
// fits but lacks a device or the map gets a message; only then does it run. The Menu button leads
// back into this method with the chosen entry, inside the outer call.
void LoggingWindow::dispatch(LoggingCommand command)
{
    setFocus();
    const RunStatus& st = session_->status();
    // The buttons on screen decide what a command means (after a refused
    // write Stand By shows the Monitoring buttons).
    const RunState state = commandStateOf(st.runState.load(), st.dataFileFailed);
    if (command.isNone() || !commandRuns(command, state, session_->dataFile().isOpen(), st.mapVisible != 0) ||
        !commandEnabledOn(command, session_->screen()))
        return;
    // Asked after the silent checks, so the operator is told of a missing device only for a
    // command that the present state allows.
    if (const auto text = unavailableMessage(command, config_.instrumentEnabled != 0,
                                             config_.gpsInput != GPS_INPUT_DISABLED, st.mapVisible != 0, state)) {
        showMessage(UNAVAILABLE_TITLE, *text, MessageButtons::Ok);
        setFocus();
        return;
    }
    if (command.kind == LoggingCommand::Kind::Button) {
        switch (command.button) {
        case FIRST_BUTTON: session_->firstButton(); break;
        // The second button has two meanings: a quick line at Stand By, the map size dialog in
        // another state. It uses the same state as the checks above, so the meaning cannot change
        // between check and action.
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
    // The argument is the direction: 1 zooms in and -1 zooms out.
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
    // The two background file commands get their dialog frame here, while methods such as newLine
    // and mapSize open their own. Adding a frame inside those bodies would nest it.
    case CommandCode::EnterBackgroundFiles: inDialogFrame([this] { loadBackgroundFile(); }); break;
    case CommandCode::RemoveBackgroundFiles: inDialogFrame([this] { removeBackgroundFiles(); }); break;
    case CommandCode::HideMenu:
        // Needs no dialog frame: the window's fields are repainted and the curve is drawn again
        // from the data file.
        update();
        panels_->replayProfile(session_->dataFile().path());
        break;
    case CommandCode::ColourMapConductivity: selectColourMap(1); break;
    case CommandCode::ColourMapInphase: selectColourMap(2); break;
    case CommandCode::ExitReview: exitReview(); break;
    // A code without a case changes nothing, but still passes through afterCommand.
    default: break;
    }
    afterCommand();
}

void LoggingWindow::afterCommand()
{
    // A command such as Exit may have hidden the window, and then the focus must not be pulled
    // back to it.
    if (isVisible())
        setFocus();
}

// A dialog command's frame: no live drawing while the dialog is open, the
// curve redrawn from the file afterwards.
template <class Body>
void LoggingWindow::inDialogFrame(Body body)
{
    // Frames must not be nested: the inner one would switch live drawing on again while the outer
    // dialog is still open. The body returns nothing, so a cancelled dialog gets the same closing
    // steps as an accepted one. The curve is replayed before live drawing resumes, so new readings
    // continue a complete curve.
    session_->setLiveDisplay(false);
    body();
    panels_->replayProfile(session_->dataFile().path());
    session_->setLiveDisplay(true);
    setFocus();
}

void LoggingWindow::newLine()
{
    inDialogFrame([this] {
        // Cancelling yields an empty optional, and then neither the run nor the screen changes.
        if (const auto values = NewLineDialog::ask(this, session_->newLineValues())) {
            session_->applyNewLine(*values);
            update();
        }
    });
}

void LoggingWindow::quickLine()
{
    inDialogFrame([this] {
        // No dialog opens here, but the frame still holds back live drawing while the session
        // changes the line. The window is repainted only if the session reports success.
        if (session_->quickLine())
            update();
    });
}

void LoggingWindow::newStation()
{
    inDialogFrame([this] {
        if (const auto values = NewStationDialog::ask(this, session_->newStationValues()))
            session_->applyNewStation(*values);
        // Stands outside the if: the window is repainted after a cancelled dialog as well.
        update();
    });
}

void LoggingWindow::comment()
{
    inDialogFrame([this] {
        // The comment changes no field of this window, so no repaint is asked for.
        if (const auto text = CommentDialog::ask(this))
            session_->comment(*text);
    });
}

void LoggingWindow::showMenu()
{
    const RunState state = session_->status().runState.load();
    // The menu lives on the stack and exec blocks until it closes, so nothing may keep a pointer
    // to it beyond this method.
    QMenu menu(this);
    menu.setObjectName(state == RunState::StandBy ? QStringLiteral("STANDBYMENU") : QStringLiteral("MONITORINGMENU"));
    for (const MenuEntry& item : popupMenuFor(state)) {
        if (item.separator()) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromLatin1(item.text.data(), static_cast<int>(item.text.size())));
        // The command id travels with the action and is read back after exec; the text plays no
        // part in finding the command.
        a->setData(item.id);
    }
    // Set only while exec runs, so that openMenu gives the open menu and null at other times. It
    // is cleared before the choice is dispatched, because the command may open a dialog of its
    // own.
    menu_ = &menu;
    // Its top-left corner 190 pixels right of and 120 below the program window's.
    QAction* chosen = menu.exec(window()->mapToGlobal(QPoint(190, 120)));
    menu_ = nullptr;
    setFocus();
    // Null means the menu was dismissed without a choice. Otherwise the entry passes the same
    // checks as a button or key.
    if (chosen)
        dispatch(commandForControl(chosen->data().toInt()));
}

void LoggingWindow::gpsWarningMask()
{
    // The new mask is applied without a redraw plan; the frame's replay of the curve is the only
    // drawing asked for here.
    inDialogFrame([this] {
        if (const auto values = openGpsMaskCommand(this, config_))
            session_->apply(*values);
    });
}

void LoggingWindow::coordinatesUnits()
{
    inDialogFrame([this] {
        // The NMEA data setting is only passed to the dialog, while the coordinate display is the
        // value being edited. What apply returns goes into the redraw plan, so the redraw can
        // depend on the change made.
        const auto values = CoordinatesUnitsDialog::ask(this, config_.nmeaData, {config_.coordinateDisplay});
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::CoordinatesUnits, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::profileDisplayOptions()
{
    inDialogFrame([this] {
        // Both pointers can be dereferenced because the constructor put the window's own chooser
        // and colours where the options had none.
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
        // The flag follows the window's present width: 783 pixels gives true, 784 gives false.
        const auto values = MapDisplayOptionsDialog::ask(this, config_, *options_.colourPicker, width() < 784, true);
        if (values)
            carryOut(redrawPlanFor(RedrawAfter::MapDisplayOptions, session_->apply(*values), session_->redrawState()));
    });
}

void LoggingWindow::mapSize()
{
    inDialogFrame([this] {
        // Map units and grid type come straight from the configuration and are not among the
        // values edited. This dialog is reached from the menu and, outside Stand By, from the
        // second button.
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
        // A map that shows positions only, or a run without GPS input, has no use for the bar, so
        // the dialog then opens without it.
        colourBar_->setVisible(config_.colourMapView != VIEW_POSITIONS && config_.gpsInput != GPS_INPUT_DISABLED);
        colourBar_->raise();
        // The callback runs while the dialog is open and touches only the bar. The configuration
        // and the map stay as they are until the values are accepted and applied.
        const auto values = ReadingScalesDialog::ask(this, limits, [this](const ReadingScaleLimits& edited) {
            colourBar_->showLimits(edited);
        });
        // The bar is hidden and its edited limits dropped on cancel as well as on accept, before
        // the plan redraws, so no trial scale outlasts the dialog.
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
        // Runs whether or not the dialog was accepted.
        update();
    });
}

void LoggingWindow::toggleView()
{
    // Both devices are there (the availability check ran): the map and the
    // panels beside it give way to a wide profile, and back.
    session_->toggleMapVisible();
    // The view is switched before the plan is made, so the plan is built from the new state. No
    // settings were applied, hence the 0 where the dialogs pass the result of apply.
    carryOut(redrawPlanFor(RedrawAfter::ToggleView, 0, session_->redrawState()));
}

} // namespace z31
