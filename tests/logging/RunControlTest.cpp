// The run's state table driven through RunControl with a recording view,
// scripted ports and a data file in a temporary folder.
#include "RunTestSupport.h"

#include "instrument/InstrumentPortOpening.h"
#include "logging/LineCommands.h"
#include "logging/RunMessages.h"
#include "platform/PortErrorText.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace msg = run_messages;

// Builds the expected event line: an X, the text padded or cut to 11 characters, four spaces and
// the tick right-aligned in at least 10. "PAUSED" at tick 1500 gives 26 characters: X, PAUSED and
// five blanks, four spaces, then six blanks and 1500.
std::string eventRecord(const std::string& text, Tick tick)
{
    // Enough even for a 20-digit tick: 1 + 11 + 4 + 20 characters and the terminating zero make
    // 37.
    char buf[40];
    std::snprintf(buf, sizeof buf, "X%-11.11s    %10lu", text.c_str(), static_cast<unsigned long>(tick));
    return buf;
}

// ---------------------------------------------------------------------------
// Start sequence

using RunStart = RunFixture;

// Both refusals are decided from the settings before a port is touched, which is why the open
// counts must be zero and not merely the ports closed afterwards.
TEST_F(RunStart, RefusalsLeaveEverythingClosed)
{
    struct Case {
        const char* name;
        int instrument, gps, instrumentPort, gpsPort;
        const char* title;
        const char* text;
    };
    // Port numbers in the settings count from zero while the message counts from one, so port 5 is
    // reported as COM6.
    const Case cases[] = {
        {"both disabled", 0, 0, 3, 5, "EM AND GPS DISABLED", "Instrument Disabled and GPS Disabled"},
        {"same port", 1, 1, 5, 5, "Serial Port Issue",
         "Serial Port COM6 Assigned to Instrument and GPS, please change port selection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.instrumentEnabled = c.instrument;
        config.gpsInput = c.gps;
        config.instrumentPort = c.instrumentPort;
        config.gpsPort = c.gpsPort;
        make();
        EXPECT_EQ(run->start(), StartStatus::Failed);
        // ASSERT stops the test here if no message came, since the next lines index the first
        // element.
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].title, c.title);
        EXPECT_EQ(view.messages[0].text, c.text);
        EXPECT_EQ(data.status.runState, RunState::Closed);
        EXPECT_FALSE(view.has("window", "shown"));
        EXPECT_EQ(ports.instrument.count("open"), 0);
        EXPECT_EQ(ports.gps.count("open"), 0);
        // The fixture's settings, ports and view are shared by the rows, so the engine is ended
        // and the recorded messages are dropped before the next row counts its own.
        run.reset();
        view.clear();
    }
}

TEST_F(RunStart, InstrumentPortGetsFourAttemptsAndOnlyTheLastReports)
{
    make();
    // Three scripted failures leave the fourth open to succeed, the last attempt the run allows
    // itself.
    ports.instrument.failOpens({PORT_ERROR_ACCESS_DENIED, PORT_ERROR_ACCESS_DENIED, PORT_ERROR_ACCESS_DENIED});
    const Tick before = clock.now();
    // Waiting, not Started: the port is open but the run does not begin until the instrument's
    // first frame arrives.
    EXPECT_EQ(run->start(), StartStatus::Waiting);
    EXPECT_EQ(ports.instrument.count("open"), 4);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(clock.now() - before, 30u) << "10 ms after each failed attempt";
    EXPECT_EQ(data.status.instrumentPortState, 1);
}

// One more scripted failure than in the test above exhausts the attempts. A failure on either port
// must undo the other, so that a later start finds both free.
TEST_F(RunStart, FourFailedAttemptsReportOnceAndCloseTheGpsPort)
{
    config.gpsInput = 1;
    make();
    ports.instrument.failOpens({PORT_ERROR_SHARING, PORT_ERROR_SHARING, PORT_ERROR_SHARING, PORT_ERROR_SHARING});
    EXPECT_EQ(run->start(), StartStatus::Failed);
    EXPECT_EQ(ports.instrument.count("open"), 4);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, PORT_ERROR_TITLE);
    // The text is built from the last error code and the instrument's configured port, 3, so the
    // message must name the failing device and not the GPS port.
    EXPECT_EQ(view.messages[0].text, portErrorText(PORT_ERROR_SHARING, 3, PORT_DEVICE_INSTRUMENT));
    // The GPS port was opened in the same sequence and is closed again.
    EXPECT_EQ(ports.gps.count("open"), 1);
    EXPECT_FALSE(ports.gps.isOpen());
    EXPECT_EQ(data.status.gpsPortOpen, 0);
    EXPECT_EQ(data.status.runState, RunState::Closed);
}

// The reverse of the case above: here the instrument port opens and the GPS port fails. The status
// flag and the reader are checked along with the port, as each could be left behind by itself.
TEST_F(RunStart, GpsPortFailureClosesTheInstrumentPort)
{
    config.gpsInput = 1;
    make();
    ports.gps.failOpens({PORT_ERROR_NOT_FOUND});
    EXPECT_EQ(run->start(), StartStatus::Failed);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, portErrorText(PORT_ERROR_NOT_FOUND, 5, PORT_DEVICE_GNSS));
    EXPECT_FALSE(ports.instrument.isOpen());
    EXPECT_EQ(data.status.instrumentPortState, 0);
    EXPECT_FALSE(run->instrumentLink().running());
}

TEST_F(RunStart, SilentInstrumentFailsAfterOneSecondEveryTime)
{
    config.gpsInput = 1;
    make();
    // The second pass proves that a failed start leaves nothing that shortens or skips the next
    // wait: the ports open again and the full second is counted anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        view.clear();
        ASSERT_EQ(run->start(), StartStatus::Waiting);
        // The wait counts from 10 ms before it began, as the supervision tick does.
        clock.advance(989);
        EXPECT_EQ(run->continueStart(), StartStatus::Waiting);
        EXPECT_TRUE(view.messages.empty());
        // With the 10 ms head start, 989 ms counted as 999 and the start was still waiting. This
        // one more makes 1000, which ends it.
        clock.advance(1);
        EXPECT_EQ(run->continueStart(), StartStatus::Failed);
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].title, "Connection Issue");
        EXPECT_EQ(view.messages[0].text, "Instrument OFF or Disconnected, or wrong COM port selected");
        EXPECT_FALSE(ports.instrument.isOpen());
        EXPECT_FALSE(ports.gps.isOpen());
        EXPECT_FALSE(run->instrumentLink().running());
        EXPECT_EQ(data.status.runState, RunState::Closed);
        EXPECT_FALSE(view.has("window", "shown"));
        // The display timer belongs to an open run, so a start that fails must leave it off.
        EXPECT_EQ(view.timerPeriod, 0);
    }
}

// The whole way in without GPS: the ports open, the first frame arrives and the window is shown in
// Monitoring with its timer running. With no positions to plot, the map stays hidden and the
// colour map view is 0.
TEST_F(RunStart, FirstFrameOpensTheRunInMonitoring)
{
    make();
    startWithFrame();
    const RunStatus& w = data.status;
    EXPECT_EQ(w.runState, RunState::Monitoring);
    EXPECT_EQ(activeWindow(), ActiveWindow::Logging);
    EXPECT_TRUE(run->liveDisplay());
    EXPECT_EQ(w.dipoleLetter, 'V');
    EXPECT_EQ(view.status, "Monitoring (Auto)");
    EXPECT_EQ(view.timerPeriod, 300);
    EXPECT_TRUE(view.has("window", "shown"));
    EXPECT_TRUE(view.has("mainButtons", "hidden"));
    EXPECT_TRUE(view.has("buttons", "Monitoring 0"));
    // Without GPS nothing waits for a first position.
    EXPECT_TRUE(view.has("enable", "MonitoringButtons on"));
    EXPECT_EQ(w.mapVisible, 0);
    EXPECT_EQ(config.colourMapView, 0);
    EXPECT_TRUE(view.messages.empty());
    // Monitoring takes every frame as a reading. The configured reading period comes into play
    // only at Go.
    EXPECT_EQ(run->instrumentLink().framesPerReading(), 1);
    EXPECT_TRUE(run->instrumentLink().running());
}

TEST_F(RunStart, GpsOnlyRunHasNoInstrumentReaderAndNoTimer)
{
    config.instrumentEnabled = 0;
    config.gpsInput = 1;
    make();
    // With no instrument there is no first frame to wait for, so start() finishes in a single call
    // and continueStart() is not needed.
    EXPECT_EQ(run->start(), StartStatus::Started);
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
    EXPECT_EQ(ports.instrument.count("open"), 0);
    EXPECT_FALSE(run->instrumentLink().running());
    EXPECT_TRUE(view.of("timer").empty());
    EXPECT_EQ(data.status.mapVisible, 1);
    EXPECT_EQ(data.status.gpsStarted, 1);
    // Buttons that need a position wait for the first fix.
    EXPECT_TRUE(view.has("enable", "MonitoringButtons off"));
    EXPECT_TRUE(view.has("enable", "ColourMapSelectors off"));
    EXPECT_TRUE(view.has("redraw", "MapFrame"));
}

TEST_F(RunStart, InstrumentPortLeftOpenIsPurgedClosedAndReopened)
{
    make();
    // Opens the port behind the run's back and then clears the record, so the events checked below
    // are the run's own. The status flag is set to match, as if an earlier run had left the port
    // open.
    ports.instrument.open(3, instrumentLineSettings());
    ports.instrument.clearEvents();
    data.status.instrumentPortState = 1;
    ASSERT_EQ(run->start(), StartStatus::Waiting);
    const auto events = ports.instrument.events();
    ASSERT_GE(events.size(), 3u);
    // The order matters: purging needs an open port, and the port has to be closed before it can
    // be opened again.
    EXPECT_EQ(events[0], "purge");
    EXPECT_EQ(events[1], "close");
    EXPECT_EQ(events[2], "open");
}

// The view asked for is 1, but component 1 turns it into 2 at the start. The class width then
// comes from the inphase limits, their span divided by 50, so limits 100 apart would give a width
// of 2.
TEST_F(RunStart, InphaseComponentSelectsTheInphaseMapAndItsClassWidth)
{
    config.component = 1;
    config.gpsInput = 1;
    config.colourMapView = 1;
    make();
    startWithFrame();
    EXPECT_EQ(config.colourMapView, 2);
    EXPECT_DOUBLE_EQ(run->classWidth(), (config.inphaseMax - config.inphaseMin) / 50);
}

// ---------------------------------------------------------------------------
// File, Go, Pause

using RunStates = RunFixture;

// Each row stops the chain at a different point. A result of 0 goes straight to Stand By, -1 stays
// in Monitoring and 1 means appending, which must pass the check, take the appended part and, with
// GPS only, replay the old track onto the map. A step that fails leaves the later ones uncalled.
TEST_F(RunStates, FileResultsDecideTheState)
{
    struct Case {
        const char* name;
        int result;
        bool appendAllowed;
        bool replayFits;
        int gps;
        RunState state;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"new file", 0, true, true, 0, RunState::StandBy, {"create"}},
        {"cancelled or foreign", -1, true, true, 0, RunState::Monitoring, {"create"}},
        {"append refused", 1, false, true, 0, RunState::Monitoring, {"create", "check"}},
        {"append without GPS", 1, true, true, 0, RunState::StandBy, {"create", "check", "appendedPart"}},
        {"append replayed", 1, true, true, 1, RunState::StandBy, {"create", "check", "appendedPart", "replay"}},
        {"append too big for the map",
         1,
         true,
         false,
         1,
         RunState::Monitoring,
         {"create", "check", "appendedPart", "replay"}},
    };
    const auto existing = folder() / "old.T31";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Written afresh for each row, because a row that appends adds to this same file. The
            // inner scope closes the stream, so the text is on disk before the run opens the file.
            std::ofstream out(existing, std::ios::binary | std::ios::trunc);
            out << "ZNR31 earlier survey\n";
        }
        config.gpsInput = c.gps;
        files.result = c.result;
        files.appendAllowed = c.appendAllowed;
        files.replayFits = c.replayFits;
        files.existingFile = existing;
        files.calls.clear();
        make();
        startWithFrame();
        view.clear();
        // The first button changes meaning with the state: it is File in Monitoring, Go in Stand
        // By and Pause while logging.
        run->firstButton();
        EXPECT_EQ(files.calls, c.steps);
        EXPECT_EQ(data.status.runState, c.state);
        // An open data file and Stand By go together. In the row whose replay does not fit, the
        // run has already taken the appended part, yet it must end with the file closed.
        EXPECT_EQ(file.isOpen(), c.state == RunState::StandBy);
        if (c.state == RunState::StandBy) {
            EXPECT_TRUE(view.has("buttons", "StandBy 0"));
            EXPECT_EQ(view.status, "Stand By (Auto)");
            EXPECT_TRUE(view.has("enable", "MapPanButtons on"));
            EXPECT_THAT(view.of("file").back(), HasSubstr(file.path().filename().string()));
        } else {
            EXPECT_FALSE(view.has("buttons", "StandBy 0"));
        }
        // The bare label is expected after a cancelled or refused choice only. The rows that reach
        // Stand By show a file name, and the row whose replay does not fit is expected not to show
        // the bare label either.
        EXPECT_EQ(view.has("file", "File: "), c.state != RunState::StandBy && c.replayFits);
        EXPECT_TRUE(run->liveDisplay());
        run->exitLogging(1);
        run.reset();
        view.clear();
    }
}

TEST_F(RunStates, GoPauseAndTheirRecords)
{
    config.readingPeriod = 0.2;
    // The values worked out from the reading period do not follow it by themselves, so they are
    // recomputed before the engine is made.
    recomputeDerived(config);
    make();
    startWithFrame();
    toStandBy();
    // Taken after the file has its opening records, so the growth measured later comes from Go and
    // Pause alone.
    const auto lengthAtStandBy = std::filesystem::file_size(file.path());
    view.clear();

    const Tick goTick = clock.now();
    run->firstButton();
    EXPECT_EQ(data.status.runState, RunState::Logging);
    EXPECT_EQ(data.status.goTick, goTick);
    EXPECT_EQ(view.status, "Logging (Auto)");
    EXPECT_TRUE(view.has("buttons", "Logging 0"));
    EXPECT_TRUE(view.has("layout", "WithoutMenuButtons"));
    EXPECT_TRUE(view.has("enable", "MapButtons off"));
    EXPECT_EQ(run->instrumentLink().framesPerReading(), framesPerReadingFor(0.2));
    // The NMEA reader checks the run-start tick once it sees Logging: the
    // first call made in the Logging state already finds it set.
    bool sawLogging = false;
    // The view notes the run state and start tick at each call. Only the first call made in
    // Logging is tested, since a later one would pass even if the tick were set too late.
    for (const ViewCall& c : view.calls) {
        if (c.runState == RunState::Logging) {
            EXPECT_EQ(c.runStartTick, goTick) << c.what << " " << c.arg;
            sawLogging = true;
            break;
        }
    }
    // Without this the loop would pass when no call was made in Logging at all.
    EXPECT_TRUE(sawLogging);

    clock.advance(1500);
    view.clear();
    run->firstButton(); // Pause
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_EQ(view.status, "Stand By (Auto)");
    EXPECT_TRUE(view.has("buttons", "StandBy 0"));
    EXPECT_TRUE(view.has("layout", "Full"));
    EXPECT_EQ(run->instrumentLink().framesPerReading(), 1);
    EXPECT_TRUE(view.messages.empty());

    // Both records are in the file on disk, each whole, in order.
    EXPECT_EQ(std::filesystem::file_size(file.path()), lengthAtStandBy + 2 * 27);
    const auto recs = records(file.path());
    ASSERT_GE(recs.size(), 2u);
    // Counted from the end, as the records written on the way to Stand By come first and their
    // number does not matter here.
    EXPECT_EQ(recs[recs.size() - 2], eventRecord("$STARTED", goTick));
    EXPECT_EQ(recs.back(), eventRecord("PAUSED", goTick + 1500));
}

TEST_F(RunStates, ModesPrepareTheReaderAtGoAndPause)
{
    struct Case {
        int mode;
        const char* name;
        int framesAtGo;
        int timerAfterGo;
        int timerAfterPause;
    };
    // Wheel mode is the odd one: its timer is off while logging and runs at 100 after Pause, where
    // the other two keep 300 throughout. Frames per reading are 1 at Go in all three rows, so the
    // mode alone makes the differences.
    const Case cases[] = {
        {0, "Auto", 1, 300, 300},
        {1, "Wheel", 1, 0, 100},
        {2, "Manual", 1, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.surveyMode = c.mode;
        make();
        startWithFrame();
        toStandBy();
        // One acknowledgement is ready for the stop command, so Wheel mode needs a single attempt
        // and writes "HX" once.
        ports.instrument.scriptReplies({"OK"});
        ports.instrument.clearEvents();
        // The port keeps what earlier rows wrote, so only the text after this point is compared.
        const std::size_t writtenBefore = ports.instrument.written().size();
        run->go();
        EXPECT_EQ(view.status, std::string("Logging (") + c.name + ")");
        EXPECT_EQ(run->instrumentLink().framesPerReading(), c.framesAtGo);
        EXPECT_EQ(view.timerPeriod, c.timerAfterGo);
        run->pause();
        EXPECT_EQ(view.status, std::string("Stand By (") + c.name + ")");
        EXPECT_EQ(view.timerPeriod, c.timerAfterPause);
        EXPECT_EQ(run->instrumentLink().framesPerReading(), 1);
        EXPECT_TRUE(run->instrumentLink().running());
        if (c.mode == 1) {
            // The stop command goes out on a purged port while the reader is held.
            EXPECT_EQ(ports.instrument.written().substr(writtenBefore), "HX");
            const auto events = ports.instrument.events();
            const auto purge = std::find(events.begin(), events.end(), "purge");
            const auto h = std::find(events.begin(), events.end(), "wH");
            // Both searches must have found something before their positions are compared; a
            // missing event would sit at the end and could satisfy or fail the comparison by
            // accident.
            ASSERT_NE(purge, events.end());
            ASSERT_NE(h, events.end());
            EXPECT_LT(purge, h);
        } else {
            EXPECT_EQ(ports.instrument.written().substr(writtenBefore), "");
        }
        run->exitLogging(1);
        run.reset();
        view.clear();
    }
}

TEST_F(RunStates, WheelPauseCompletesWhenTheInstrumentNeverAcknowledges)
{
    config.surveyMode = 1;
    make();
    startWithFrame();
    toStandBy();
    run->go();
    // Time has to pass while the run waits for a reply that never comes, or its timeout could not
    // expire on a simulated clock. It is switched off again straight after Pause.
    ports.instrument.setAdvanceClockOnEmptyRead(true);
    run->pause();
    ports.instrument.setAdvanceClockOnEmptyRead(false);
    EXPECT_EQ(ports.instrument.written(), "HXHXHX") << "three attempts";
    // A silent instrument must not trap the operator in Logging: after the third attempt Pause
    // completes as usual, with the Wheel timer and the reader running again.
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_EQ(view.timerPeriod, 100);
    EXPECT_TRUE(run->instrumentLink().running());
}

// Follows the edge state through its cycle: at the edge, Pause warns once and sets it to warned;
// while warned, Go is refused; back at normal, Go works. The warning waits for Pause, so logging
// itself is not interrupted.
TEST_F(RunStates, MapEdgeAtPauseWarnsAndBlocksTheNextGo)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    data.status.mapEdgeState = MAP_EDGE_TRACK_AT_EDGE; // the track renderer found the border
    const Tick pauseTick = clock.now();
    run->pause();
    EXPECT_EQ(data.status.mapEdgeState, MAP_EDGE_WARNED);
    // The pause record carries the extra BMP when the track has reached the edge. Eleven
    // characters are kept, so "PAUSED BMP" fits whole with one blank.
    EXPECT_EQ(records(file.path()).back(), eventRecord("PAUSED BMP", pauseTick));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "WARNING");
    EXPECT_EQ(view.messages[0].text, "Please select Map Size option\r\nand increase the map size\r\nby 20-25%.");
    EXPECT_THAT(alerts.clips(), ElementsAre("SOUND_RING_2S"));

    // A refused Go must not leave a start record in the file, so the length is compared before and
    // after the attempt.
    const auto length = std::filesystem::file_size(file.path());
    run->go();
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[1].title, "WARNING");
    EXPECT_EQ(view.messages[1].text, "Cannot start logging.\r\nPlease increase the map size\r\nby 20-25%.");
    EXPECT_THAT(alerts.clips(), ElementsAre("SOUND_RING_2S", "SOUND_RING"));
    EXPECT_EQ(std::filesystem::file_size(file.path()), length);

    // Map Size sets the state back once the track fits; Go then works.
    data.status.mapEdgeState = MAP_EDGE_NORMAL;
    run->go();
    EXPECT_EQ(data.status.runState, RunState::Logging);
}

// Commands given in the wrong state are ignored without a message, so a late or repeated button
// press does no harm. Each pair below is sent in a state that does not accept it.
TEST_F(RunStates, CommandsOutsideTheirStatesChangeNothing)
{
    make();
    startWithFrame();
    run->go(); // Monitoring: no file yet
    run->pause();
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
    toStandBy();
    run->file(); // Stand By with a good file
    run->pause();
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    // The one call comes from reaching Stand By. The second File command did not ask for a file
    // again, and so could not replace the open one.
    EXPECT_EQ(files.calls.size(), 1u);
    run->go();
    EXPECT_FALSE(run->exitCommand()) << "Exit is reached only after pausing";
    EXPECT_EQ(data.status.runState, RunState::Logging);
    EXPECT_TRUE(view.messages.empty());
}

// ---------------------------------------------------------------------------
// The GPS reader's port failures: it retries every few seconds behind the
// modal message, so its later failures arrive while the first is still open.

using RunPortMessages = RunFixture;

TEST_F(RunPortMessages, OneMessageAtATimeAndItGoesWhenThePortIsBack)
{
    make();
    startWithFrame();
    const std::string title = "Serial Port";
    const std::string text = "Port COM6 does not exists";
    // Runs while the first message is still on screen, so these calls arrive nested inside the
    // outer onGpsPortFailed. The two further failures must add no message, and the port's return
    // must take the open one down.
    view.whileMessageOpen = [&] {
        run->onGpsPortFailed(title, text);
        run->onGpsPortFailed(title, text);
        run->onGpsPortBack();
    };
    run->onGpsPortFailed(title, text);
    EXPECT_EQ(view.of("message"), std::vector<std::string>{title + "|" + text});
    EXPECT_EQ(view.of("withdraw"), std::vector<std::string>{title + "|" + text});

    // Answered: the port back then has nothing to take down; the next failure
    // is a new message.
    run->onGpsPortBack();
    EXPECT_EQ(view.of("withdraw").size(), 1u);
    run->onGpsPortFailed(title, text);
    // The count covers the whole test: one message from the first outage and one from this. The
    // first answer therefore cleared the mark that a message was open, or this failure would have
    // been swallowed.
    EXPECT_EQ(view.of("message").size(), 2u);
    EXPECT_EQ(data.status.runState, RunState::Monitoring) << "the run goes on";
}

// ---------------------------------------------------------------------------
// Exit

using RunExit = RunFixture;

// In Monitoring there is no data file to lose, so Exit goes ahead without the question that Stand
// By asks.
TEST_F(RunExit, FromMonitoringAsksNothing)
{
    make();
    startWithFrame();
    view.clear();
    EXPECT_TRUE(run->exitCommand());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(data.status.runState, RunState::Closed);
    EXPECT_EQ(activeWindow(), ActiveWindow::Main);
    EXPECT_TRUE(view.has("window", "hidden"));
    EXPECT_TRUE(view.has("mainButtons", "shown"));
    // The buttons go back to their Monitoring set on the way out, ready for the next run.
    EXPECT_TRUE(view.has("buttons", "Monitoring 0"));
    EXPECT_TRUE(view.has("timer", "0"));
    EXPECT_FALSE(ports.instrument.isOpen());
    EXPECT_FALSE(run->instrumentLink().running());
    EXPECT_EQ(data.status.instrumentPortState, 0);
}

TEST_F(RunExit, DeclinedInStandByKeepsTheFile)
{
    make();
    startWithFrame();
    toStandBy();
    // The answer is queued first because the question is asked and answered inside exitCommand().
    view.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(run->exitCommand());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "Confirm Exit");
    EXPECT_EQ(view.messages[0].text, "Exit Logging?");
    EXPECT_EQ(view.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(data.status.runState, RunState::StandBy);
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(ports.instrument.isOpen());
    EXPECT_TRUE(run->liveDisplay());
}

// Gives the run something to reset: two readings, a pause and a new line that moves the start
// station from 10 to 50. After Exit the counters are zero and the current station is 10, the
// Survey Setup value, not 50.
TEST_F(RunExit, ConfirmedInStandByClosesAndResetsTheRun)
{
    // As Survey Setup leaves it; the new line below moves the start station on.
    config.startStation = config.setupStartStation = 10.0;
    make();
    startWithFrame();
    toStandBy();
    run->go();
    feedFrame("T$-4000-0120");
    feedFrame("T$-4000-0120");
    run->pause();
    // At one frame per reading the two frames fed while logging count as two readings.
    EXPECT_EQ(data.status.totalReadingCount, 2);
    NewLineValues line = newLineValues(config);
    line.startStation = "50.000";
    applyNewLine(config, data.status, line);
    EXPECT_DOUBLE_EQ(config.startStation, 50.0);

    view.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(run->exitCommand());
    EXPECT_EQ(data.status.runState, RunState::Closed);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(data.status.totalReadingCount, 0);
    EXPECT_EQ(data.status.lineReadingCount, 0);
    EXPECT_EQ(data.status.elapsedBeforeGo, 0u);
    EXPECT_DOUBLE_EQ(config.currentStation, 10.0);
    EXPECT_EQ(activeWindow(), ActiveWindow::Main);

    // A second run starts afresh on the same ports.
    view.clear();
    startWithFrame();
    EXPECT_EQ(data.status.runState, RunState::Monitoring);
}

TEST_F(RunExit, DropsTheBackgroundFiles)
{
    int dropped = 0;
    // Built by hand so that the hook can be added before the engine exists. The last argument is
    // the run's sleep: it moves the simulated clock instead of waiting, so retries and timeouts
    // take no real time.
    RunDependencies deps(config, data, view, ports, file, files, alerts, queue.poster(), clock,
                         [this](Tick ms) { clock.advance(ms); });
    deps.dropBackgroundFiles = [&dropped] { ++dropped; };
    run = std::make_unique<RunControl>(deps);
    view.watch(&data.status, &file);
    startWithFrame();
    // Starting a run must leave the background files alone; they go once, at Exit.
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(run->exitCommand());
    EXPECT_EQ(dropped, 1);
}

TEST_F(RunExit, QuietExitWhileLoggingAsksNothing)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    // Unlike exitCommand(), which refuses while logging, this call ends the run from any state
    // reached in these tests and asks nothing. It returns 1 when the run is closed.
    EXPECT_EQ(run->exitLogging(1), 1);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(data.status.runState, RunState::Closed);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.runStartTick(), 0u);
    EXPECT_FALSE(run->instrumentLink().running());
    // Closing a closed run is harmless.
    EXPECT_EQ(run->exitLogging(1), 1);
}

TEST_F(RunExit, DestroyingTheEngineEndsARunWithGpsReader)
{
    config.gpsInput = 1;
    make();
    startWithFrame();
    toStandBy();
    run->go();
    // Destroying the engine in the middle of logging has to stop its readers and close everything
    // itself. The file and the ports belong to the fixture and outlive it, so they can still be
    // inspected.
    run.reset();
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(ports.gps.isOpen());
    EXPECT_FALSE(ports.instrument.isOpen());
}

// The start is left half done, with the port open and no frame received. Exit has to abandon it,
// so that starting() is false and a later continueStart() has nothing pending.
TEST_F(RunExit, ProgramClosingDuringTheFirstFrameWait)
{
    make();
    ASSERT_EQ(run->start(), StartStatus::Waiting);
    EXPECT_EQ(run->exitLogging(1), 1);
    EXPECT_FALSE(run->starting());
    EXPECT_FALSE(ports.instrument.isOpen());
    EXPECT_FALSE(run->instrumentLink().running());
}

} // namespace
} // namespace z31::testing
