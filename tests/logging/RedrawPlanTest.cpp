// What the logging window draws again after each dialog and map command, as
// a table: the command, its change mask and the run's state give the steps in
// the window's order and the view they compose.
#include "logging/RedrawPlan.h"

#include "map/DisplayOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace z31 {
namespace {

using S = RedrawStep;

// One row of the table: the first four fields feed the planner and the last two are what it must
// return. The name is only used to label a failure, so it should say what sets the row apart from
// its neighbours.
struct Case {
    const char* name;
    RedrawAfter after;
    int mask;
    RedrawState state;
    std::vector<RedrawStep> steps;
    MapViewKind view;
};

// reviewMode, dataFileOpen, mapVisible, mapStarted, colourMapView
constexpr RedrawState LIVE{false, true, true, true, VIEW_CONDUCTIVITY};
// Differs from LIVE in reviewMode alone, so a row that expects other steps here than its LIVE twin
// pins down what review itself changes. The colour map selector is the example: review leaves only
// ChannelSelectors of the five live steps.
constexpr RedrawState REVIEW{true, true, true, true, VIEW_CONDUCTIVITY};
// Differs from LIVE in the view alone. It separates the changes that matter only under a colour
// map, such as the colour scale, from those that matter only to position marks.
constexpr RedrawState POSITIONS{false, true, true, true, VIEW_POSITIONS};
// Two flags are off together here, the data file and the started map, so a row using this state
// shows their joint effect and cannot tell which of the two dropped a step.
constexpr RedrawState NO_FILE{false, false, true, false, VIEW_CONDUCTIVITY};
// The map has started but is not shown. Toggle and layout rows use it to prove that a hidden map
// is not composed even though it could be.
constexpr RedrawState MAP_HIDDEN{false, true, false, true, VIEW_CONDUCTIVITY};

// The expected view follows reviewMode in each row: R goes with REVIEW and L with the other four
// states, whatever the command or mask.
constexpr MapViewKind L = MapViewKind::Live;
constexpr MapViewKind R = MapViewKind::Review;

TEST(RedrawPlan, StepsAfterEachCommand)
{
    // The steps that open the plan for Map Display Options whenever its mask is not zero. With a
    // zero mask the plan is empty, so these must not be expected there.
    const std::vector<S> headed = {S::ChannelSelectors, S::MapTitle, S::UpdateWindow};
    // Copies the shared opening steps and puts the tail after them, leaving the original untouched
    // for the next row. For example, a tail of RebuildMap gives ChannelSelectors, MapTitle,
    // UpdateWindow, RebuildMap.
    const auto plus = [&](std::vector<S> tail) {
        std::vector<S> all = headed;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Rows with several mask bits show which change wins. After Map Display Options, a new size
    // with a new view gives Legend and RebuildMap, with no PleaseWait, layer or ComposeMap step,
    // because the rebuild takes their place. A new grid type with a new view instead lists both
    // layer steps and composes once at the end. A new command or mask bit needs a row here for
    // each state that alters its steps.
    const Case cases[] = {
        // Map Display Options.
        {"display: nothing changed", RedrawAfter::MapDisplayOptions, 0, LIVE, {}, L},
        {"display: a new size rebuilds the map", RedrawAfter::MapDisplayOptions, CHANGED_MAP_SIZE | CHANGED_LINES_ANGLE,
         REVIEW, plus({S::RebuildMap}), R},
        {"display: the grid", RedrawAfter::MapDisplayOptions, CHANGED_GRID_INTERVAL, LIVE,
         plus({S::PleaseWait, S::GridLayers, S::ComposeMap}), L},
        {"display: position marks in the positions view", RedrawAfter::MapDisplayOptions, CHANGED_POSITION_SIZE,
         POSITIONS, plus({S::PleaseWait, S::DataLayers, S::ComposeMap}), L},
        {"display: position marks under a colour map", RedrawAfter::MapDisplayOptions, CHANGED_POSITION_COLOUR, LIVE,
         plus({S::PleaseWait, S::ComposeMap}), L},
        {"display: a new view and grid type", RedrawAfter::MapDisplayOptions,
         CHANGED_COLOUR_MAP_VIEW | CHANGED_MAP_GRID_TYPE, REVIEW,
         plus({S::Legend, S::PleaseWait, S::GridLayers, S::DataLayers, S::ComposeMap}), R},
        {"display: a new view and size", RedrawAfter::MapDisplayOptions, CHANGED_COLOUR_MAP_VIEW | CHANGED_MAP_SIZE,
         LIVE, plus({S::Legend, S::RebuildMap}), L},
        {"display: units alone", RedrawAfter::MapDisplayOptions, CHANGED_MAP_UNITS, LIVE,
         plus({S::PleaseWait, S::ComposeMap}), L},
        // Map Size.
        {"size: refused or unchanged", RedrawAfter::MapSize, 0, LIVE, {}, L},
        {"size: a new scale",
         RedrawAfter::MapSize,
         CHANGED_MAP_SIZE | CHANGED_GRID_INTERVAL,
         REVIEW,
         {S::RebuildMap, S::MapSizeText},
         R},
        {"size: the interval alone",
         RedrawAfter::MapSize,
         CHANGED_GRID_INTERVAL,
         LIVE,
         {S::GridLayers, S::ComposeMap, S::MapSizeText},
         L},
        // Readings Scales.
        {"scales: not the map's", RedrawAfter::ReadingScales, CHANGED_READING_SCALES, LIVE, {S::Relayout}, L},
        {"scales: the map's",
         RedrawAfter::ReadingScales,
         CHANGED_READING_SCALES | CHANGED_COLOUR_SCALE,
         REVIEW,
         {S::Relayout, S::PleaseWait, S::DataLayers, S::ComposeMap},
         R},
        {"scales: the map's, no data file",
         RedrawAfter::ReadingScales,
         CHANGED_COLOUR_SCALE,
         NO_FILE,
         {S::Relayout},
         L},
        {"scales: the map's, positions view",
         RedrawAfter::ReadingScales,
         CHANGED_COLOUR_SCALE,
         POSITIONS,
         {S::Relayout},
         L},
        // Dialogs that lay the window out again on every OK.
        {"speed bar", RedrawAfter::SpeedBarScale, 0, LIVE, {S::Relayout}, L},
        {"coordinates units", RedrawAfter::CoordinatesUnits, 0, LIVE, {S::Relayout, S::EmptyProfiles}, L},
        {"profile display",
         RedrawAfter::ProfileDisplayOptions,
         CHANGED_PROFILE_DISPLAY,
         REVIEW,
         {S::Relayout, S::EmptyProfiles},
         R},
        // The colour map selectors.
        {"selector: the view it shows", RedrawAfter::ColourMapChoice, 0, LIVE, {S::ChannelSelectors}, L},
        {"selector: in review",
         RedrawAfter::ColourMapChoice,
         CHANGED_COLOUR_MAP_VIEW,
         REVIEW,
         {S::ChannelSelectors},
         R},
        {"selector: live",
         RedrawAfter::ColourMapChoice,
         CHANGED_COLOUR_MAP_VIEW,
         LIVE,
         {S::ChannelSelectors, S::MapTitle, S::Legend, S::RebuildMap, S::ComposeMap},
         L},
        {"selector: before a file and a fix",
         RedrawAfter::ColourMapChoice,
         CHANGED_COLOUR_MAP_VIEW,
         NO_FILE,
         {S::ChannelSelectors, S::MapTitle, S::Legend},
         L},
        // Toggle View, pan and a new layout.
        {"toggle: map shown", RedrawAfter::ToggleView, 0, REVIEW, {S::Relayout, S::EmptyProfiles, S::ComposeMap}, R},
        {"toggle: map hidden", RedrawAfter::ToggleView, 0, MAP_HIDDEN, {S::Relayout, S::EmptyProfiles}, L},
        {"toggle: no fix yet", RedrawAfter::ToggleView, 0, NO_FILE, {S::Relayout, S::EmptyProfiles}, L},
        {"pan", RedrawAfter::Pan, 0, REVIEW, {S::ComposeMap}, R},
        {"background files removed",
         RedrawAfter::RemoveBackgroundFiles,
         0,
         LIVE,
         {S::BusyMarker, S::GridLayers, S::ComposeMap},
         L},
        {"background files removed in review",
         RedrawAfter::RemoveBackgroundFiles,
         0,
         REVIEW,
         {S::BusyMarker, S::GridLayers, S::ComposeMap},
         R},
        {"background files removed before the first position",
         RedrawAfter::RemoveBackgroundFiles,
         0,
         NO_FILE,
         {S::BusyMarker, S::GridLayers},
         L},
        {"layout: map started", RedrawAfter::Layout, 0, LIVE, {S::ComposeMap}, L},
        {"layout: map hidden", RedrawAfter::Layout, 0, MAP_HIDDEN, {}, L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RedrawPlan plan = redrawPlanFor(c.after, c.mask, c.state);
        // The vectors are compared element by element, so a right set of steps in the wrong order
        // fails too. EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(plan.steps, c.steps);
        EXPECT_EQ(plan.view, c.view);
    }
}

} // namespace
} // namespace z31
