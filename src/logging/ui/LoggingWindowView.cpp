// The logging window as the run sees it: the RunView and SupervisionView
// calls, each turned into widgets shown, panels filled or the map painted.
#include "logging/ui/LoggingWindow.h"

#include "logging/FixHandler.h"
#include "logging/QualityChecks.h"
#include "logging/ReadingHandler.h"
#include "logging/ui/LiveMapPainter.h"
#include "logging/ui/LoggingPanels.h"
#include "map/HoleOutlines.h"
#include "map/ui/MapWindowWidget.h"
#include "map/ui/TileStore.h"
#include "platform/ui/MessageDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace z31 {

MessageAnswer LoggingWindow::showMessage(const std::string& title, const std::string& text, MessageButtons buttons)
{
    QWidget* owner = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    const int answer = z31::showMessage(owner, buttons, title, text, [&](QDialog* dialog) {
        if (dialog)
            openMessages_.push_back({title, text, dialog});
        else
            openMessages_.pop_back();
    });
    if (buttons == MessageButtons::YesNo)
        return answer == 1 ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

void LoggingWindow::withdrawMessage(const std::string& title, const std::string& text)
{
    for (const OpenMessage& m : openMessages_)
        if (m.title == title && m.text == text) {
            m.dialog->reject();
            return;
        }
}

void LoggingWindow::showLoggingWindow(bool shown)
{
    if (shown) {
        // Laid out when logging starts, never at a resize.
        placeChildren();
        show();
        raise();
        // A filter on the application sees the events of every widget, not just this window's. It
        // is therefore taken off again when the window is hidden, so keys meant for other windows
        // pass untouched.
        qApp->installEventFilter(this);
        setFocus();
    } else {
        qApp->removeEventFilter(this);
        hide();
        // The run has ended (Exit, or the program closing it); the session
        // has dropped its background files.
        store_->setBackgrounds({});
    }
    // The owner is told last, when the window is already shown or hidden. The callback may be
    // unset, as may the others in options_.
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
    // Stored before anything else, since showRunButtons decides from it which buttons are visible
    // and enableControls whether the monitoring buttons may change.
    buttonSet_ = set;
    const bool logging = set == ButtonSet::Logging;
    // Logging also gets the monitoring texts, which does no harm because showRunButtons hides
    // these buttons while logging.
    const auto& texts = set == ButtonSet::StandBy ? STAND_BY_BUTTON_TEXTS : MONITORING_BUTTON_TEXTS;
    for (std::size_t i = 0; i < runButtons_.size(); ++i) {
        // The length is passed along, so the texts need not end in a null character.
        runButtons_[i]->setText(QString::fromLatin1(texts[i].data(), static_cast<int>(texts[i].size())));
    }
    showRunButtons();
    setDefaultButton(defaultButton);
    panels_->showPauseHint(logging);
}

void LoggingWindow::setDefaultButton(int index)
{
    // Wraps around the four buttons in both directions: 4 gives 0, and -1 gives (-1 + 4) % 4 = 3.
    // The first remainder can be negative in C++, hence the added 4.
    focusedButton_ = ((index % 4) + 4) % 4;
    for (std::size_t i = 0; i < runButtons_.size(); ++i)
        runButtons_[i]->setDefault(static_cast<int>(i) == focusedButton_);
}

void LoggingWindow::enableControls(RunControls controls, bool enabled)
{
    // Only the enabled state changes here, not whether a control is visible. Each group leaves the
    // controls outside it as they were.
    switch (controls) {
    case RunControls::MonitoringButtons:
        // Under another button set the request is ignored, because the same widgets then carry
        // other commands. Button 2 is left out and keeps its state.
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
        // The line fields are filled before update() so that the queued paint shows the new
        // values.
        panels_->refreshLineFields(session_->track().gpsPositionCount);
        update();
        break;
    case RedrawTarget::Profiles: panels_->redrawProfiles(); break;
    case RedrawTarget::EmptyProfiles: panels_->emptyProfiles(); break;
    case RedrawTarget::MapFrame:
        // The waiting notice appears only with GPS input on, no map frame drawn and no first fix
        // yet; later it would cover a map already in use.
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
    // Starting a timer that is already running restarts it with the new period. Zero or a negative
    // period stops it.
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
    showHoles();
}

void LoggingWindow::showHoles()
{
    std::vector<QRect> rects;
    // Placed by the transform of the view shown, so they follow review's pans and zooms.
    const QualityChecks* checks = session_->qualityChecks();
    const MapViewKind kind = session_->status().reviewMode ? MapViewKind::Review : MapViewKind::Live;
    if (checks)
        for (const LayoutRect& r : holeWindowRects(checks->coverage().holes(), session_->map(), kind))
            rects.emplace_back(r.x, r.y, r.width, r.height);
    mapWidget_->setHoles(std::move(rects));
}

void LoggingWindow::showDilution(const std::string& text) { panels_->showDilution(text); }

void LoggingWindow::clearGpsPanel() { panels_->clearGpsPanel(); }

void LoggingWindow::showQualityWarnings(const std::vector<WarningTexts>& causes)
{
    panels_->showQualityWarnings(causes);
}

void LoggingWindow::showCoverage(const CoverageTexts& texts) { panels_->showCoverage(texts); }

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

// The curve widget keeps its own frame and picture, and the bars keep the last
// reading's bars through a silence: the operator still sees the values the
// connection was lost at. Nothing to mark or empty here.
void LoggingWindow::clearCurveFrameDrawn() {}

void LoggingWindow::showLostConnectionNotice(const std::array<std::string_view, 3>& lines)
{
    panels_->showNotice(lines);
}

// The second profile window is created hidden and never shown.
void LoggingWindow::redrawSecondProfileWindow() {}

void LoggingWindow::showInstrumentReconnected() { panels_->clearNotice(); }

} // namespace z31
