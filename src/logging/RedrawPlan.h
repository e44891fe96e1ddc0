// What the logging window draws again after a settings change or a map
// command: a list of steps in the order the window performs them, and the
// view (live or review) they compose. A pure function of the command, its
// change mask and the run's state, tested as a table; the window carries the
// steps out and decides nothing itself.
#pragma once

#include "map/MapView.h"

#include <vector>

namespace z31 {

// The command that asks for the redraw. The dialogs' plans are asked for
// after OK only.
enum class RedrawAfter {
    MapDisplayOptions,
    MapSize,
    ReadingScales,
    SpeedBarScale,
    CoordinatesUnits,
    ProfileDisplayOptions,
    ColourMapChoice, // a colour map selector
    ToggleView,
    Pan,    // the view moved
    Layout, // the window was laid out again
    RemoveBackgroundFiles,
};

enum class RedrawStep {
    ChannelSelectors, // the colour map selectors follow the settings
    MapTitle,
    Legend,        // the colour legend beside the map follows the scale shown
    UpdateWindow,  // the window's panels are painted again
    Relayout,      // the window is laid out again (scales, pens, labels)
    EmptyProfiles, // the profile windows start empty (the dialog frame replays the curve)
    RebuildMap,    // "Please Wait", every tile again from the file at the map's scale
    PleaseWait,    // the map window cleared to "Please Wait" at once
    BusyMarker,    // the map window cleared white, the stepping busy marker one step on
    GridLayers,    // the grid layers and the background files drawn again
    DataLayers,    // the data layers cleared and the file replayed onto them
    ComposeMap,    // the view composed from the tiles
    MapSizeText,   // the map size in the status panel
};

struct RedrawState {
    bool reviewMode = false;
    bool dataFileOpen = false;
    bool mapVisible = false; // Toggle View has not hidden the map
    bool mapStarted = false; // the map has its first position
    int colourMapView = 0;   // as stored after the change
};

struct RedrawPlan {
    std::vector<RedrawStep> steps;
    MapViewKind view = MapViewKind::Live;
};

RedrawPlan redrawPlanFor(RedrawAfter after, int changeMask, const RedrawState& state);

} // namespace z31
