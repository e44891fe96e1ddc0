// The screen for each run state, as a table: the window applies these values,
// the run control asks for them at every change.
#include "logging/RunScreen.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

struct ScreenCase {
    const char* name;
    RunScreenFacts facts;
    ActiveWindow active;
    bool loggingWindow;
    ButtonSet buttons;
    RunLayout layout;
    bool firstFixControls;
};

TEST(RunScreen, EachStateShowsItsWindowButtonsAndLayout)
{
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

} // namespace
} // namespace z31
