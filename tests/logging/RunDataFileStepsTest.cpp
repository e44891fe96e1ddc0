// File through the program's own steps: Create Data File with a scripted
// picker, then appending to the same file in a later run.
#include "RunTestSupport.h"

#include "logging/DataFileSteps.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::StartsWith;

// Runs the Create Data File path with the real DataFileSteps in place of the fixture's
// ScriptedRunFiles. Each test builds the run with makeWithSteps, starts it, then presses the first
// button, which asks the scripted picker for a path. The outcome is read from the run state, the
// messages in the recording view and the bytes left on disk.
class RunDataFileSteps : public RunFixture {
protected:
    RunDataFileSteps() : settings(folder() / "settings.INI") { config.dataFolder = folder().string() + "/"; }

    // Used instead of the fixture's make(). The steps are built before the dependencies because
    // those take *steps, and view.watch comes last so that recorded calls carry this run's state.
    void makeWithSteps()
    {
        steps = std::make_unique<DataFileSteps>(config, settings, picker, view, data, fixedLocalTime, clock);
        RunDependencies deps(config, data, view, ports, file, *steps, alerts, queue.poster(), clock,
                             [this](Tick ms) { clock.advance(ms); });
        run = std::make_unique<RunControl>(deps);
        view.watch(&data.status, &file);
    }

    SettingsFile settings;
    ScriptedPicker picker;
    std::unique_ptr<DataFileSteps> steps;
};

TEST_F(RunDataFileSteps, NewFileThenAppendInALaterRun)
{
    makeWithSteps();
    startWithFrame();
    const std::string path = (folder() / "240517_000.T31").string();
    picker.answers.push_back(path);
    run->firstButton();
    ASSERT_EQ(picker.requests.size(), 1u);
    // The proposed name follows the injected fixed time: 17 May 2024 gives 240517.
    EXPECT_EQ(picker.requests[0].initialName, "240517_000");
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_TRUE(view.messages.empty());
    run->go();
    feedFrame("T$-4000-0120");
    run->pause();
    ASSERT_TRUE(run->exitCommand());
    // Taken after the exit command, so it holds all that the first run wrote and can serve as the
    // reference for the append.
    const auto firstRun = records(path);
    EXPECT_THAT(firstRun.front(), StartsWith("ZNR31"));

    // The next run continues the same file.
    view.clear();
    startWithFrame();
    picker.answers.push_back(path);
    run->firstButton();
    EXPECT_TRUE(view.messages.empty()) << (view.messages.empty() ? "" : view.messages[0].text);
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    const auto appended = records(path);
    // Must be strictly larger, since the header check below reads the element just past the first
    // run's records.
    ASSERT_GT(appended.size(), firstRun.size());
    // Appending may only add: the leading records must equal the first run's, one by one.
    EXPECT_EQ(std::vector<std::string>(appended.begin(), appended.begin() + firstRun.size()), firstRun);
    EXPECT_THAT(appended[firstRun.size()], StartsWith("zNR31")) << "appended header";
}

TEST_F(RunDataFileSteps, ForeignFileIsToldOnceAndLeftAlone)
{
    const auto foreign = folder() / "notes.T31";
    {
        // The inner block closes the stream, so the text is on disk before the run opens the file.
        std::ofstream out(foreign, std::ios::binary);
        out << "shopping list\n";
    }
    makeWithSteps();
    startWithFrame();
    picker.answers.push_back(foreign.string());
    run->firstButton();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "INFORMATION");
    EXPECT_EQ(view.messages[0].text, "File not from Zandor31 program");
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
    // Compares raw bytes, because records() would return nothing for a file of 14 bytes, less than
    // one 27-byte record.
    EXPECT_EQ(readFile(foreign), "shopping list\n");
}

TEST_F(RunDataFileSteps, GpsOnlyRunFileHasNoOffsetsAndNoColourMap)
{
    config.instrumentEnabled = 0;
    config.gpsInput = 1;
    config.colourMapView = 1;
    config.gpsOffsetX = -0.3;
    config.gpsOffsetY = 0.2;
    makeWithSteps();
    // With the instrument disabled there is no first frame to wait for, so start() reports Started
    // at once and startWithFrame(), which expects Waiting, would fail.
    ASSERT_EQ(run->start(), StartStatus::Started);
    EXPECT_EQ(config.colourMapView, 1) << "the view stays until a file is open";
    picker.answers.push_back((folder() / "240517_000.gxy").string());
    run->firstButton();
    EXPECT_EQ(picker.requests.at(0).defaultExtension, "GXY");
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_EQ(config.colourMapView, 0);
    EXPECT_EQ(config.gpsOffsetX, 0.0);
    EXPECT_EQ(config.gpsOffsetY, 0.0);
}

TEST_F(RunDataFileSteps, CancelledPickerKeepsMonitoring)
{
    makeWithSteps();
    startWithFrame();
    // No answer was scripted, so the picker returns nullopt, which stands for Cancel.
    run->firstButton();
    EXPECT_EQ(picker.requests.size(), 1u);
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
    EXPECT_TRUE(view.messages.empty());
}

} // namespace
} // namespace z31::testing
