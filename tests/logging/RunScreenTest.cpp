// The screen for each run state, as a table: the window applies these values,
// the run control asks for them at every change.
#include "logging/RunScreen.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

// Checks runScreenFor, which turns a set of run facts into the values the window applies. The
// first table covers the window, buttons and layout for each run state; the second covers the
// review buttons and the colour map selectors. Both loops pass each row's facts to the function
// and compare the result field by field. Rows are filled by position, so a change in the order of
// the RunScreenFacts members changes their meaning.
struct ScreenCase {
    const char* name;
    RunScreenFacts facts;
    ActiveWindow active;
    // Also gives the expected main buttons, which are shown exactly when the logging window is
    // not.
    bool loggingWindow;
    ButtonSet buttons;
    RunLayout layout;
    // True when no GPS is in use or the first fix is done, but false when the run is closed, even
    // with a fix.
    bool firstFixControls;
};

TEST(RunScreen, EachStateShowsItsWindowButtonsAndLayout)
{
    // The facts are run state, data file failed, GPS in use and first fix done; members left out
    // take their defaults. The failed flag turns the stand by buttons back into the Monitoring
    // set.
    const ScreenCase cases[] = {
        {"closed: the main window",
         {RunState::Closed, false, true, true},
         ActiveWindow::Main,
         false,
         ButtonSet::Monitoring,
         RunLayout::Full,
         false},
        {"monitoring without GPS",
         {RunState::Monitoring, false, false, false},
         ActiveWindow::Logging,
         true,
         ButtonSet::Monitoring,
         RunLayout::Full,
         true},
        {"monitoring before the first fix",
         {RunState::Monitoring, false, true, false},
         ActiveWindow::Logging,
         true,
         ButtonSet::Monitoring,
         RunLayout::Full,
         false},
        {"monitoring after the first fix",
         {RunState::Monitoring, false, true, true},
         ActiveWindow::Logging,
         true,
         ButtonSet::Monitoring,
         RunLayout::Full,
         true},
        {"stand by",
         {RunState::StandBy, false, true, true},
         ActiveWindow::Logging,
         true,
         ButtonSet::StandBy,
         RunLayout::Full,
         true},
        {"stand by after a refused write offers File",
         {RunState::StandBy, true, true, true},
         ActiveWindow::Logging,
         true,
         ButtonSet::Monitoring,
         RunLayout::Full,
         true},
        {"logging: the PAUSE button alone",
         {RunState::Logging, false, true, true},
         ActiveWindow::Logging,
         true,
         ButtonSet::Logging,
         RunLayout::WithoutMenuButtons,
         true},
    };
    for (const ScreenCase& c : cases) {
        // Names the row in a failure; as the checks are EXPECTs, the remaining rows still run.
        SCOPED_TRACE(c.name);
        const RunScreen s = runScreenFor(c.facts);
        EXPECT_EQ(s.activeWindow, c.active);
        EXPECT_EQ(s.loggingWindowShown(), c.loggingWindow);
        EXPECT_EQ(s.mainButtonsShown(), !c.loggingWindow);
        EXPECT_EQ(s.buttons, c.buttons);
        EXPECT_EQ(s.defaultButton, 0);
        EXPECT_EQ(s.layout, c.layout);
        EXPECT_EQ(s.firstFixControlsEnabled, c.firstFixControls);
    }
}

TEST(RunScreen, ReviewButtonsAndColourMapSelectors)
{
    struct Case {
        const char* name;
        RunScreenFacts facts;
        bool reviewButtons;
        // Conductivity first, then inphase; empty braces mean that neither is offered.
        std::array<bool, 2> selectors;
        // Index of the checked selector, or -1 for none. Map view 1 gives 0 and view 2 gives 1.
        int checked;
    };
    // The last three facts are review, map view and inphase-only survey. A chosen view counts only
    // with GPS in use and the run open: the no GPS and closed rows both have view 1, yet expect
    // -1.
    const Case cases[] = {
        {"positions view: no selectors", {RunState::Monitoring, false, true, true, false, 0, false}, false, {}, -1},
        {"conductivity map", {RunState::Monitoring, false, true, true, false, 1, false}, false, {true, true}, 0},
        {"inphase map in review", {RunState::StandBy, false, true, true, true, 2, false}, true, {true, true}, 1},
        {"inphase-only survey", {RunState::StandBy, false, true, true, false, 2, true}, false, {false, true}, 1},
        {"no GPS: no map to choose", {RunState::Monitoring, false, false, false, false, 1, false}, false, {}, -1},
        {"closed", {RunState::Closed, false, true, true, true, 1, false}, false, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunScreen s = runScreenFor(c.facts);
        EXPECT_EQ(s.reviewButtons, c.reviewButtons);
        EXPECT_EQ(s.channelSelectors, c.selectors);
        EXPECT_EQ(s.checkedChannel, c.checked);
    }
}

} // namespace
} // namespace z31
