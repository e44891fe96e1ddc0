// The map window of the logging window: carrying out a redraw plan, the
// map and review commands, the colour-map selectors and the background files.
#include "logging/ui/LoggingWindow.h"

#include "logging/RedrawPlan.h"
#include "logging/ui/LiveMapPainter.h"
#include "logging/ui/LoggingPanels.h"
#include "map/BackgroundDrawing.h"
#include "map/MapGrid.h"
#include "map/ui/BackgroundDialogs.h"
#include "map/ui/MapWindowWidget.h"
#include "map/ui/TileStore.h"

#include <QPushButton>
#include <QRadioButton>

namespace z31 {

// Turns map commands into session calls and the redraws that follow. The pan, zoom and review
// commands check the state, change the session, then redraw through carryOut, which runs a plan's
// steps in their given order, or directly through rebuildMap and composeMap. rebuildMap replays
// the data file into the tile store; composeMap only puts a view together from the session's
// tiles. Both draw into store_, and mapWidget_ brings the result to the screen.
void LoggingWindow::carryOut(const RedrawPlan& plan)
{
    for (const RedrawStep step : plan.steps) {
        switch (step) {
        case RedrawStep::ChannelSelectors: showChannelSelectors(); break;
        case RedrawStep::MapTitle: updateMapTitle(); break;
        case RedrawStep::Legend: panels_->showLegend(); break;
        case RedrawStep::UpdateWindow: update(); break;
        case RedrawStep::Relayout: placeChildren(); break;
        case RedrawStep::EmptyProfiles: panels_->emptyProfiles(); break;
        case RedrawStep::RebuildMap: rebuildMap(plan.view); break;
        case RedrawStep::PleaseWait:
            store_->clearWindow();
            store_->showPleaseWait(session_->status().mapVisible != 0);
            // repaint draws before it returns. update would only queue the paint, and the steps
            // that follow keep the event loop from running, so the notice would come too late.
            mapWidget_->repaint();
            break;
        case RedrawStep::BusyMarker:
            store_->clearWindow();
            livePainter_->advanceBusyMarker();
            mapWidget_->repaint();
            break;
        case RedrawStep::GridLayers:
            // The grid goes into the store before its layers are redrawn, and the background marks
            // come after both.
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

void LoggingWindow::loadBackgroundFile()
{
    if (session_->backgroundLoadRefused())
        return;
    const std::optional<BackgroundLoadValues> values =
        BackgroundLoadDialog::ask(this, backgroundLoadValues(config_), session_->backgroundFiles().count());
    // No values means no load: neither the session nor the store has been changed.
    if (!values)
        return;
    if (std::optional<BackgroundMarks> drawn =
            session_->loadBackgroundFile(*values, store_->backgroundLabelMeasure())) {
        // The store takes the whole set of marks, so the new file's are appended to a copy of the
        // present ones. Passing drawn alone would take the earlier files off the map.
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
    // The files leave the session first, because the redraw plan is made from the state it reports
    // afterwards.
    session_->removeBackgroundFiles(*ticked);
    carryOut(redrawPlanFor(RedrawAfter::RemoveBackgroundFiles, 0, session_->redrawState()));
}

int LoggingWindow::backgroundLabelHeight() const { return store_->backgroundLabelFont().pixelSize(); }

void LoggingWindow::redrawBackgroundFiles()
{
    if (session_->backgroundFiles().count() == 0)
        return;
    // Replaces the whole set instead of appending, so repeated redraws do not double the marks.
    store_->setBackgrounds(session_->redrawBackgroundFiles(store_->backgroundLabelMeasure()));
}

// The condition shared by pan, zoom, Fit All and Enter Review. exitReview does not ask for it, so
// review can be left even with the map hidden.
bool LoggingWindow::mapCommandsAvailable() const
{
    return session_->dataFile().isOpen() && session_->status().mapVisible != 0;
}

// Clears the window picture first, so nothing of the last view remains where no tile is drawn. The
// hole outlines follow the tiles because they are placed by the session's map as it stands after
// composing.
void LoggingWindow::composeMap(MapViewKind kind)
{
    store_->clearWindow();
    store_->composeView(session_->composeTiles(kind, *livePainter_));
    showHoles();
    mapWidget_->update();
}

void LoggingWindow::panMap(ScrollDirection direction)
{
    if (!mapCommandsAvailable())
        return;
    // A pan that did not move the map costs no redraw.
    if (session_->scrollMap(direction).moved)
        carryOut(redrawPlanFor(RedrawAfter::Pan, 0, session_->redrawState()));
}

// The result says only whether the data file opened. The map is cleared and redrawn either way, so
// false does not mean that the old picture is still there.
bool LoggingWindow::rebuildMap(MapViewKind kind)
{
    // A new scale: the file is walked again (the tiles are drawn from it as
    // they are shown), which takes a moment on a long survey, so the
    // operator sees "Please Wait" and the stepping marker meanwhile.
    store_->clearWindow();
    store_->showPleaseWait(session_->status().mapVisible != 0);
    mapWidget_->setHoles({}); // placed again with the view at the new scale
    mapWidget_->repaint();
    // Worked out again because it depends on the session's tile width, and set before the layers
    // are redrawn on it.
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
    // The session switches first: the buttons, the title and the hole outlines all read the review
    // state from it.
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
    // A colour map chosen in review is undone: the legend follows.
    panels_->showLegend();
    rebuildMap(MapViewKind::Live);
    // rebuildMap leaves the live view to the next fix. With a map already started it is composed
    // here at once, so the operator does not have to wait for that fix.
    if (session_->map().mapStarted)
        composeMap(MapViewKind::Live);
    panels_->replayProfile(session_->dataFile().path());
}

void LoggingWindow::zoom(int direction)
{
    if (!mapCommandsAvailable() || !session_->status().reviewMode)
        return;
    // A direction of 1 zooms in; zero or less zooms out. Only a positive result leads to the
    // rebuild, which has to read the whole file.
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
        // The layout's own flag decides only for the pan buttons. The others follow the review
        // state: Zm+, Zm-, Fit All and Exit Review show in review, Enter Review outside it, so
        // Enter and Exit are never shown together.
        bool shown = gps && layout_.mapButtons[i].shown;
        if (i == MAP_ZOOM_IN || i == MAP_ZOOM_OUT || i == MAP_FIT_ALL || i == MAP_EXIT_REVIEW)
            shown = gps && screen.reviewButtons;
        else if (i == MAP_ENTER_REVIEW)
            shown = gps && !screen.reviewButtons;
        mapButtons_[i]->setVisible(shown);
        // Only enables, never disables; outside review the enabled state is left to
        // enableControls.
        if (screen.reviewButtons && shown)
            mapButtons_[i]->setEnabled(true);
    }
    // The run buttons depend on the review state too, so they are refreshed along with the map
    // buttons.
    showRunButtons();
}

void LoggingWindow::showChannelSelectors()
{
    const RunScreen screen = session_->screen();
    const bool room = layout_.map.shown;
    // Auto-exclusion is off, so both selectors are set on every pass: with checkedChannel 1 the
    // first is cleared and the second checked. A value matching neither index clears both.
    // setChecked does not emit clicked, so no command is dispatched from here.
    for (std::size_t i = 0; i < selectors_.size(); ++i) {
        selectors_[i]->setVisible(room && screen.channelSelectors[i]);
        selectors_[i]->setChecked(room && screen.checkedChannel == static_cast<int>(i));
    }
}

void LoggingWindow::selectColourMap(int view)
{
    // The session makes the choice first; its mask and its new state then decide which steps the
    // plan holds.
    const int mask = session_->chooseColourMap(view);
    carryOut(redrawPlanFor(RedrawAfter::ColourMapChoice, mask, session_->redrawState()));
}

void LoggingWindow::updateMapSizeText() { panels_->setMapSize(config_.mapSize, config_.mapUnits); }

void LoggingWindow::updateMapTitle()
{
    panels_->setMapTitle(config_.colourMapView, session_->status().reviewMode != 0);
}

} // namespace z31
