#include "logging/RedrawPlan.h"

#include "map/DisplayOptions.h"

namespace z31 {

namespace {

using S = RedrawStep;

void mapDisplayOptions(std::vector<S>& steps, int mask, const RedrawState& state)
{
    if (mask == 0)
        return;
    steps.insert(steps.end(), {S::ChannelSelectors, S::MapTitle, S::UpdateWindow});
    if (mask & CHANGED_COLOUR_MAP_VIEW)
        steps.push_back(S::Legend);
    // A new scale: the whole map again from the file.
    if (mask & CHANGED_MAP_SIZE) {
        steps.push_back(S::RebuildMap);
        return;
    }
    steps.push_back(S::PleaseWait);
    if (mask & (CHANGED_MAP_GRID_TYPE | CHANGED_GRID_INTERVAL | CHANGED_LINES_ANGLE))
        steps.push_back(S::GridLayers);
    // The position marks show only in the positions view; a new view colours
    // every bar again.
    const bool positionsView = state.colourMapView == VIEW_POSITIONS;
    if (((mask & (CHANGED_POSITION_SIZE | CHANGED_POSITION_COLOUR)) && positionsView) ||
        (mask & CHANGED_COLOUR_MAP_VIEW))
        steps.push_back(S::DataLayers);
    steps.push_back(S::ComposeMap);
}

void mapSize(std::vector<S>& steps, int mask)
{
    if (mask & CHANGED_MAP_SIZE)
        steps.insert(steps.end(), {S::RebuildMap, S::MapSizeText});
    else if (mask & CHANGED_GRID_INTERVAL)
        steps.insert(steps.end(), {S::GridLayers, S::ComposeMap, S::MapSizeText});
}

void readingScales(std::vector<S>& steps, int mask, const RedrawState& state)
{
    // New scales for the curve and the bars; the panels laid out again label
    // the legend with the new limits.
    steps.push_back(S::Relayout);
    if ((mask & CHANGED_COLOUR_SCALE) && state.colourMapView != VIEW_POSITIONS && state.dataFileOpen)
        steps.insert(steps.end(), {S::PleaseWait, S::DataLayers, S::ComposeMap});
}

void colourMapChoice(std::vector<S>& steps, int mask, const RedrawState& state)
{
    steps.push_back(S::ChannelSelectors);
    // In review the picture stays; leaving review restores the view it had.
    if (mask == 0 || state.reviewMode)
        return;
    steps.insert(steps.end(), {S::MapTitle, S::Legend});
    if (state.dataFileOpen)
        steps.push_back(S::RebuildMap);
    if (state.mapStarted)
        steps.push_back(S::ComposeMap);
}

} // namespace

RedrawPlan redrawPlanFor(RedrawAfter after, int changeMask, const RedrawState& state)
{
    RedrawPlan plan;
    plan.view = state.reviewMode ? MapViewKind::Review : MapViewKind::Live;
    std::vector<S>& steps = plan.steps;
    switch (after) {
    case RedrawAfter::MapDisplayOptions: mapDisplayOptions(steps, changeMask, state); break;
    case RedrawAfter::MapSize: mapSize(steps, changeMask); break;
    case RedrawAfter::ReadingScales: readingScales(steps, changeMask, state); break;
    // The scale texts at the bar's ends follow; the bar fills again with the next fix.
    case RedrawAfter::SpeedBarScale: steps.push_back(S::Relayout); break;
    // New coordinate labels, or new pens and the grid the curve follows: the
    // dialog frame redraws the curve from the file into the emptied profiles.
    case RedrawAfter::CoordinatesUnits:
    case RedrawAfter::ProfileDisplayOptions: steps.insert(steps.end(), {S::Relayout, S::EmptyProfiles}); break;
    case RedrawAfter::ColourMapChoice: colourMapChoice(steps, changeMask, state); break;
    case RedrawAfter::ToggleView:
        steps.insert(steps.end(), {S::Relayout, S::EmptyProfiles});
        if (state.mapVisible && state.mapStarted)
            steps.push_back(S::ComposeMap);
        break;
    case RedrawAfter::Pan: steps.push_back(S::ComposeMap); break;
    // The files left are drawn again with the grid they lie in.
    case RedrawAfter::RemoveBackgroundFiles:
        steps.insert(steps.end(), {S::BusyMarker, S::GridLayers});
        if (state.mapStarted)
            steps.push_back(S::ComposeMap);
        break;
    // Laid out again during a run: the map window shows its view at once.
    case RedrawAfter::Layout:
        if (state.mapStarted && state.mapVisible)
            steps.push_back(S::ComposeMap);
        break;
    }
    return plan;
}

} // namespace z31
