// A whole survey from the window program against z31 sim, driven by keys as
// an operator drives it: Logging, File, Go, walking, Pause, review, a quick
// line, Go again, Pause, Exit. The verdict comes from the data file. The run
// writes screenshots of each state for a person to look at.
#include "AppTestSupport.h"

#include "../gpsui/GpsUiTestSupport.h"
#include "datafile/FilePicker.h"
#include "datafile/RecordReader.h"
#include "datafile/SurveyFileInfo.h"
#include "logging/ui/LoggingWindow.h"
#include "map/BackgroundDrawing.h"
#include "map/ColourScale.h"
#include "platform/Alerts.h"
#include "platform/Paths.h"
#include "platform/ui/GdiPainter.h"
#include "platform/ui/UiFonts.h"
#include "profiles/ui/BarWidget.h"
#include "profiles/ui/NumbersPanelWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace z31::test {
namespace {

using namespace std::chrono_literals;

// Answers both file dialogs without showing one: saveFile gives back the path fixed at
// construction whatever is asked, openFile gives openPath, which holds nothing until a test sets
// it. The last title and open request are kept so that a test can check what the program asked
// for. Assigning a new FixedPicker to the fixture's member replaces these records as well as the
// path.
class FixedPicker final : public FilePicker {
public:
    explicit FixedPicker(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> saveFile(const SaveFileRequest& request) override
    {
        title = request.title;
        return path_;
    }
    std::optional<std::string> openFile(const OpenFileRequest& request) override
    {
        opened = request;
        return openPath;
    }
    std::string title;
    OpenFileRequest opened;
    std::optional<std::string> openPath;

private:
    std::string path_;
};

// Keeps the names of the alerts in the order they were asked for, with no sound. The list grows
// over the whole test, so a test that checks it clears it just before the step it is about.
class SilentAlerts final : public AlertPlayer {
public:
    void playAlert(std::string_view name) override { played.emplace_back(name); }
    std::vector<std::string> played;
};

// The main window is given pointers to `picker` and `alerts`, which belong to this class and are
// destroyed before the base class's window_. That works because TearDown resets window_ first,
// while both are still alive; keep that order when adding members the window points to.
class LoggingWindowTest : public AppTest {
protected:
    // A second call in the same test replaces the window: the new one is built first, then the old
    // one is destroyed, and any MainWindow or LoggingWindow reference from the earlier call is
    // dead from then on.
    MainWindow& startWith(QSize screen)
    {
        MainWindowOptions options;
        options.filePicker = &picker;
        options.alerts = &alerts;
        return start(screen, options);
    }

    // Logging from the main menu until the run shows Monitoring.
    LoggingWindow& openRun(MainWindow& w)
    {
        QTest::keyClick(&w, Qt::Key_L);
        LoggingWindow* run = w.loggingWindow();
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns nothing. A
        // run that does not open in 10 s is therefore reported here and the test goes on.
        EXPECT_TRUE(waitWithEvents([&] { return run->session().status().open(); }, 10s));
        return *run;
    }

    // Polls the state while events are processed, since the window needs its event loop to reach
    // the next state. Gives false when the limit passes first, so callers wrap it in an ASSERT or
    // EXPECT.
    static bool waitForState(LoggingWindow& run, RunState state, std::chrono::milliseconds limit = 5s)
    {
        return waitWithEvents([&] { return run.session().status().runState.load() == state; }, limit);
    }

    // Keys go to whatever has the focus, as a person's keys do (the main
    // window when a closed dialog left none).
    void press(Qt::Key key)
    {
        // The target is looked up anew for each key, because focus moves as dialogs and buttons
        // come and go. A message or dialog opened by the key is answered before this function
        // returns, so whatever answers it has to be set up before press is called.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window_.get(), key);
        QApplication::processEvents();
    }

    static void screenshot(QWidget& w, const std::string& name)
    {
        // mkpath succeeds when the folder is already there, so each call may make it. Pending
        // events are processed next, so that the picture includes changes still waiting to be
        // painted.
        QDir().mkpath(QStringLiteral(Z31_SCREENSHOTS));
        QApplication::processEvents();
        w.grab().save(QString::fromStdString(std::string(Z31_SCREENSHOTS) + "/" + name + ".png"));
    }

    // Pixels of the swath's colour (the low classes of the default scale are blue).
    static int swathPixels(const QImage& image)
    {
        // A colour counts when blue is above 150 and both red and green are below 80: (0, 0, 255)
        // counts, (0, 128, 255) does not because of its green. Tests compare these counts with
        // each other or with a rough minimum, not with an exact number.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.blue() > 150 && c.red() < 80 && c.green() < 80 ? 1 : 0;
            }
        return n;
    }

    // Pixels of the background files' dark grey.
    static int backgroundPixels(const QImage& image)
    {
        // An exact match on all three channels, unlike the ranges used for the swath, so a map
        // with no background file can be expected to give precisely 0.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(BACKGROUND_GREY, BACKGROUND_GREY, BACKGROUND_GREY) ? 1 : 0;
        return n;
    }

    std::string surveyPath() const { return (home_ / "SURVEY.T31").string(); }

    // The path is filled in by the tests, because home_ is made in SetUp, after this member has
    // been built.
    FixedPicker picker{""};
    SilentAlerts alerts;
};

TEST_F(LoggingWindowTest, AWholeSurveyByKeys)
{
    SimRunner sim;
    // The simulated time has to outlast both runs of this test: the fixed waits alone come to 1.5
    // + 20 + 10 = 31.5 s, with up to 15 s more for the first position of each run.
    sim.start({QStringLiteral("--duration"), QStringLiteral("120")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    picker = FixedPicker(surveyPath());

    MainWindow& w = startWith(QSize(1920, 1080));
    // The window's size follows the screen size handed over in the options, not the real screen,
    // so this holds on the offscreen platform too.
    ASSERT_EQ(w.width(), 1280);
    LoggingWindow& run = openRun(w);
    ASSERT_TRUE(run.isVisible());
    // activeWindow() is 1 while the logging window is in front and 0 when the main menu is back,
    // which the exit below checks. The main menu's own buttons are hidden in between.
    EXPECT_EQ(w.activeWindow(), 1);
    EXPECT_FALSE(w.button(0)->isVisible());
    // File waits for the first fix.
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
    spinEvents(1500ms);
    screenshot(w, "logging-landscape-monitoring");

    press(Qt::Key_F);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    // The title was recorded by the picker, so this also shows that F went through the save dialog
    // before the run reached Stand By.
    EXPECT_EQ(picker.title, "Create Data File");
    EXPECT_EQ(run.runButton(0)->text(), QStringLiteral("&Go"));

    press(Qt::Key_G);
    ASSERT_TRUE(waitForState(run, RunState::Logging));
    EXPECT_TRUE(run.pauseButton()->isVisible());
    spinEvents(20s);
    screenshot(w, "logging-landscape-logging");
    // A loose minimum for 20 s of logging, so that a slow machine does not fail the test. The file
    // is checked against higher counts once both lines have been logged.
    EXPECT_GT(run.session().status().totalReadingCount, 20);
    press(Qt::Key_Space); // the default pause key
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    screenshot(w, "logging-landscape-paused");

    // Review: in, zoom in and out, fit all, out.
    const QImage live = run.mapImage().copy();
    press(Qt::Key_I);
    // Review swaps the two sets of buttons: the map's exit button appears and the run's own
    // buttons go. Leaving review has to swap them back, which is checked after E.
    ASSERT_EQ(run.session().status().reviewMode, 1);
    EXPECT_TRUE(run.mapButton(MAP_EXIT_REVIEW)->isVisible());
    EXPECT_FALSE(run.runButton(0)->isVisible());
    // A colour-map selector in review changes the choice, not the picture;
    // leaving review undoes it.
    auto* inphase = run.findChild<QRadioButton*>(QStringLiteral("id481"));
    ASSERT_NE(inphase, nullptr);
    ASSERT_TRUE(inphase->isVisible());
    // copy() takes the pixels as they are at this moment, so drawing on the map afterwards cannot
    // alter the picture used for the comparison.
    const QImage reviewed = run.mapImage().copy();
    QTest::mouseClick(inphase, Qt::LeftButton);
    EXPECT_EQ(config().colourMapView, 2);
    EXPECT_EQ(run.mapImage(), reviewed);
    // The live map size, taken before zooming. Plus makes the map cover less ground, so mapSize
    // falls; Minus and fit all may leave another value, and leaving review has to bring this one
    // back.
    const int size = config().mapSize;
    press(Qt::Key_Plus);
    EXPECT_LT(config().mapSize, size);
    press(Qt::Key_Minus);
    // Keys depend on the mode: F fits the whole track here but opens the data file in Monitoring,
    // and E leaves review here but starts a new line in Stand By.
    press(Qt::Key_F);
    screenshot(w, "logging-landscape-review");
    press(Qt::Key_E);
    EXPECT_EQ(run.session().status().reviewMode, 0);
    EXPECT_EQ(config().mapSize, size) << "the live scale is back";
    EXPECT_EQ(config().colourMapView, 1) << "the colour map of the moment review began";
    EXPECT_TRUE(run.runButton(0)->isVisible());
    EXPECT_FALSE(run.mapButton(MAP_EXIT_REVIEW)->isVisible());

    // A quick line, then the second line.
    const std::string firstLine = config().surveyLine;
    // Set up before the key, since the message is answered while press is still running. The
    // result is shared with the callback, which fills it in when the message appears; `shown`
    // stays false if none does.
    const auto quick = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_Q);
    ASSERT_TRUE(quick->shown);
    EXPECT_EQ(quick->title, "Quick Line");
    EXPECT_NE(config().surveyLine, firstLine);
    EXPECT_EQ(run.panelText(PanelField::Line), config().surveyLine) << "the line field shows the new line";
    press(Qt::Key_G);
    // The file stays open between the two lines, so Go leads straight from Stand By to Logging
    // with no file dialog.
    ASSERT_TRUE(waitForState(run, RunState::Logging));
    spinEvents(10s);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));

    // X asks first because a data file is open. Return takes the question's default answer, which
    // lets the exit go on; the run is closed only after that.
    const auto confirm = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_X);
    ASSERT_TRUE(confirm->shown);
    EXPECT_EQ(confirm->title, "Confirm Exit");
    ASSERT_TRUE(waitForState(run, RunState::Closed));
    EXPECT_EQ(w.activeWindow(), 0);
    EXPECT_TRUE(w.button(0)->isVisible());
    EXPECT_FALSE(run.isVisible());

    std::string error;
    const auto info = readSurveyFileInfo(surveyPath(), error);
    // Everything below reads through `info`, so the test has to stop here if the file could not be
    // read.
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->trailingBytes, 0u) << "only whole records";
    // One header although Go was pressed twice: a header goes with opening the file, not with
    // starting a line. A second one appears only after the file is opened again further down.
    ASSERT_EQ(info->headers.size(), 1u);
    ASSERT_EQ(info->lines.size(), 2u) << "the first line and the quick line";
    EXPECT_EQ(info->lines[1].name, config().surveyLine);
    // Two presses of Go and two pauses give 2 and 2. The count() test turns a missing event into
    // 0, where at() alone would throw and end the test without a readable comparison.
    EXPECT_EQ(info->events.count("$STARTED") ? info->events.at("$STARTED") : 0, 2);
    EXPECT_EQ(info->events.count("PAUSED") ? info->events.at("PAUSED") : 0, 2);
    // Lower bounds only, since the exact numbers depend on timing. They cover both lines together,
    // about 30 s of logging.
    EXPECT_GT(info->readings, 100);
    EXPECT_GT(info->positionGroups, 20);
    EXPECT_GT(info->bars, 10);
    // The last record is the second pause.
    const std::vector<std::string> records = RecordReader::readAll(surveyPath());
    // back() on an empty list is undefined, so this has to stop the test before the last record is
    // looked at.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()[0], 'X');
    EXPECT_NE(records.back().find("PAUSED"), std::string::npos);

    const auto sizeBefore = info->fileSize;

    // The next run continues the same file: the append checks pass and the
    // survey so far is drawn again on the new run's map.
    openRun(w);
    // `run` still refers to the window of the first run. The test relies on the main window using
    // the same LoggingWindow for the next run, so its session now reports on the new one.
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
    // Opening a file that already holds a survey brings up a message with its position count,
    // which the first opening did not. It has to be awaited before F, or the run would sit in that
    // message and not reach Stand By.
    const auto count = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_F);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    EXPECT_TRUE(count->shown);
    EXPECT_NE(count->text.find("Total Number of GPS Positions:"), std::string::npos) << count->text;
    // The next fix composes the live view over the replayed map.
    EXPECT_TRUE(waitWithEvents([&] { return swathPixels(run.mapImage()) > 500; }, 5s))
        << "the recorded swath is on the map again";
    screenshot(w, "logging-landscape-appended");
    // Needed only so that the exit question gets its answer; that the run closes is the check.
    const auto confirmAgain = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_X);
    ASSERT_TRUE(waitForState(run, RunState::Closed));
    const auto appended = readSurveyFileInfo(surveyPath(), error);
    ASSERT_TRUE(appended) << error;
    // Go was not pressed in this run, so the growth does not depend on logged readings: opening
    // the file again is enough to add the second header.
    EXPECT_GT(appended->fileSize, sizeBefore);
    EXPECT_EQ(appended->headers.size(), 2u) << "an appended header";
}

// The instrument's adapter pulled out while logging and plugged in again:
// the numbers panel shows the lost connection, loses the notice when frames
// come through the reopened port, and the run logs on; the file closes the
// break with one reconnection event.
TEST_F(LoggingWindowTest, UnpluggedInstrumentComesBackWhileLogging)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("90"), QStringLiteral("--em31-unplug"),
               QStringLiteral("10:5")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    picker = FixedPicker(surveyPath());
    MainWindow& w = startWith(QSize(1920, 1080));
    LoggingWindow& run = openRun(w);
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
    press(Qt::Key_F);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    press(Qt::Key_G);
    ASSERT_TRUE(waitForState(run, RunState::Logging));

    // Asserted before use, because findChild gives null when no child has that name and type, and
    // the waits below call it over and over.
    auto* numbers = run.findChild<NumbersPanelWidget*>(QStringLiteral("id650"));
    ASSERT_NE(numbers, nullptr);
    // The loss comes at a moment set by the simulator, some way into the logging, so the wait is
    // long. Its output is printed on failure to show whether the unplugging took place.
    ASSERT_TRUE(waitWithEvents([&] { return numbers->lines()[0] == "Lost"; }, 20s)) << sim.output();
    screenshot(w, "logging-instrument-lost");
    // The bars keep the last reading through the silence, tick after tick.
    auto* barQ = run.findChild<BarWidget*>(QStringLiteral("id620"));
    ASSERT_NE(barQ, nullptr);
    // Checking at once would pass even if a later tick cleared the bars, so the event loop runs
    // for 0.7 s first. The notice must still be there as well, which shows that the bars were
    // looked at during the outage.
    QTest::qWait(700);
    EXPECT_TRUE(numbers->noticeShown());
    EXPECT_TRUE(barQ->barsDrawn());
    // Counted during the outage, so only readings from the reopened port can raise it. If it
    // stands at 40, the wait ends at 51. Asking for more than one new reading shows that the
    // stream goes on, not just that a single frame got through.
    const int atLoss = run.session().status().totalReadingCount;
    ASSERT_TRUE(waitWithEvents([&] { return run.session().status().totalReadingCount > atLoss + 10; }, 20s))
        << sim.output();
    EXPECT_NE(numbers->lines()[0], "Lost");
    screenshot(w, "logging-instrument-back");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));

    std::string error;
    const auto info = readSurveyFileInfo(surveyPath(), error);
    ASSERT_TRUE(info) << error;
    // One outage must give exactly one reconnection event, however many attempts it took. The
    // breaks are counted differently: ten or more for this single outage, so that number says
    // nothing about how often the connection was lost.
    EXPECT_EQ(info->instrumentReconnections, 1);
    EXPECT_GE(info->instrumentBreaks, 10);
}

// Three windows in turn on one simulator: portrait with GPS, portrait without, then landscape
// without GPS, which goes on to log a file. Each startWith destroys the window before it, so
// nothing may be kept from one to the next except the fixture's picker and alerts.
TEST_F(LoggingWindowTest, PortraitAndWithoutGps)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("90")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();

    for (const bool gps : {true, false}) {
        MainWindow& w = startWith(QSize(1080, 1920));
        ASSERT_EQ(w.height(), 1242);
        // Set after the window exists and before L is pressed, so that the run opens with this
        // choice.
        config().gpsInput = gps ? 1 : 0;
        LoggingWindow& run = openRun(w);
        if (gps)
            ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
        // Without GPS there is no first position to wait for, so a fixed time is what lets the
        // window fill before the screenshot in both cases.
        spinEvents(1500ms);
        screenshot(w, gps ? "logging-portrait-monitoring" : "logging-portrait-nogps-monitoring");
        EXPECT_TRUE(run.session().status().open());
        w.close(); // closes the run without asking
        // Closing the main window ends the run before close() returns, so no wait is needed. `run`
        // can still be read here because the window object lives until the next startWith replaces
        // it.
        EXPECT_FALSE(run.session().status().open());
    }

    // Landscape without GPS: a run on the instrument alone.
    picker = FixedPicker((home_ / "NOGPS.T31").string());
    MainWindow& w = startWith(QSize(1920, 1080));
    config().gpsInput = 0; // as GPS Port Setup would leave it
    LoggingWindow& run = openRun(w);
    spinEvents(1500ms);
    // Review works on the map, so its button is not offered when no positions come in.
    EXPECT_FALSE(run.mapButton(MAP_ENTER_REVIEW)->isVisible());
    screenshot(w, "logging-landscape-nogps-monitoring");
    // Map Size needs the GPS: the program says so and changes nothing.
    const auto refused = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_S);
    ASSERT_TRUE(refused->shown);
    EXPECT_EQ(refused->title, "INFORMATION");
    EXPECT_EQ(refused->text, "Option avaiable only when GPS is enabled");
    // The other commands that depend on positions are refused in the same way. A new answer is set
    // up for each key because one answer serves one message only.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_Y, Qt::Key_W}) {
        const auto seen = answerNextMessage(Qt::Key_Return);
        press(key);
        ASSERT_TRUE(seen->shown) << key;
        EXPECT_EQ(seen->text, "Option avaiable only when GPS is enabled") << key;
    }
    // Tab walks the default button round the four and back; Enter presses it.
    ASSERT_EQ(run.focusedButton(), 0);
    // A key sent to a control that had the focus still reaches the run.
    run.runButton(2)->setFocus();
    // Button 2 has Qt's focus, but the run goes by its own record of the focused button, which is
    // 0. Tab therefore leads to button 1 and not to 3.
    QTest::keyClick(run.runButton(2), Qt::Key_Tab);
    EXPECT_TRUE(run.runButton(1)->isDefault());
    // The Tab above went from 0 to 1; three more complete the round of four and end on 0 again.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab);
    EXPECT_EQ(run.focusedButton(), 0);
    EXPECT_TRUE(run.runButton(0)->isDefault());

    // With GPS off, File does not have to wait for a first position, so Return on the default
    // button leads straight to Stand By.
    press(Qt::Key_Return); // File, the default button
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    press(Qt::Key_G);
    ASSERT_TRUE(waitForState(run, RunState::Logging));
    spinEvents(4s);
    screenshot(w, "logging-landscape-nogps-logging");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    screenshot(w, "logging-landscape-nogps-paused");
    const auto confirm = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_X);
    EXPECT_TRUE(confirm->shown);
    EXPECT_TRUE(waitForState(run, RunState::Closed));

    std::string error;
    const auto info = readSurveyFileInfo(home_ / "NOGPS.T31", error);
    ASSERT_TRUE(info) << error;
    EXPECT_GT(info->readings, 5);
    // A survey on the instrument alone must hold readings but not a single position, and must
    // still end on a whole record.
    EXPECT_EQ(info->positionGroups, 0);
    EXPECT_EQ(info->trailingBytes, 0u);
}

// Runs `action` on the popup menu as soon as it is open.
void whenMenu(std::function<void(QMenu*)> action)
{
    // An open menu runs its own event loop, so the test does not get past the key that opened it
    // until the menu closes. A timer keeps firing inside that loop, which is how the action
    // reaches the menu. This has to be called before the key, and the action has to close the
    // menu.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before the action runs, since the action's keys process events and a further
            // tick would run it a second time. deleteLater is used because the timer is still in
            // the middle of its own signal.
            timer->stop();
            timer->deleteLater();
            action(menu);
        }
    });
    timer->start();
}

// Goes through the menu and the display dialogs on one run, first in Monitoring, then in Stand By
// with a short recorded track. The steps build on each other: scales, map size and view set by one
// are what the next starts from, so moving a step can change the values expected later. Changes
// are checked in memory, in the settings file and, where they show, on the map or the legend.
TEST_F(LoggingWindowTest, MenuAndDisplayDialogsInMonitoringAndStandBy)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("90")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    picker = FixedPicker(surveyPath());
    MainWindow& w = startWith(QSize(1920, 1080));
    LoggingWindow& run = openRun(w);
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));

    // Monitoring: its own menu (Map Size first), and the dialogs open by key there too.
    QString firstItem;
    // The text is copied out while the menu is open, as its actions may be gone afterwards. Escape
    // then closes it without choosing anything, which lets press return.
    whenMenu([&firstItem](QMenu* menu) {
        firstItem = menu->actions().front()->text();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    press(Qt::Key_M);
    EXPECT_EQ(firstItem, QStringLiteral("Map &Size"));
    for (const auto& [key, name] : {std::pair{Qt::Key_S, "MAPSCALE"}, std::pair{Qt::Key_A, "READINGSCALE31"},
                                    std::pair{Qt::Key_B, "SPEEDSCALE"}, std::pair{Qt::Key_Y, "DISPLAYOPTIONS31"}}) {
        const auto seen = answerNextMessage(Qt::Key_Escape);
        press(key);
        // kind is the dialog's object name and stays empty when no dialog came up, so this
        // comparison also covers a key that did nothing.
        EXPECT_EQ(seen->kind, name);
    }

    press(Qt::Key_F);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));
    press(Qt::Key_G);
    ASSERT_TRUE(waitForState(run, RunState::Logging));
    // Leaves a stretch of recorded track in the file, which the new map size and the new colour
    // scale below need in order to have something to draw.
    spinEvents(6s);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));

    // M: the Stand By menu, line commands first; Escape closes it.
    QStringList items;
    whenMenu([&items](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << a->text();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    press(Qt::Key_M);
    // Also guards front() and back() below, which need a list that is not empty. Separators were
    // left out, so both ends are real commands.
    ASSERT_GE(items.size(), 15);
    EXPECT_EQ(items.front(), QStringLiteral("New Lin&e"));
    EXPECT_EQ(items.back(), QStringLiteral("&Hide Menu"));
    EXPECT_EQ(run.openMenu(), nullptr);

    // Each dialog by its key; Escape changes nothing.
    const std::string settingsBefore = settingsText();
    for (const auto& [key, name] : {std::pair{Qt::Key_W, "GPSMASK"}, std::pair{Qt::Key_T, "COORDINATESUNITS"},
                                    std::pair{Qt::Key_O, "DISPLAYSETUP31"}}) {
        const auto seen = answerNextMessage(Qt::Key_Escape);
        press(key);
        EXPECT_TRUE(seen->shown) << name;
        EXPECT_EQ(seen->kind, name);
    }
    // The whole text is compared, so a cancelled dialog that wrote any setting at all would be
    // noticed, not only one of its own.
    EXPECT_EQ(settingsText(), settingsBefore);

    // W, T, O: a value changed and confirmed is what the settings file holds.
    const int audioWarning = config().gpsAudioWarning;
    whenModal([](QWidget* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("audioWarning"))->toggle();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_W);
    // The setting is 0 or 1, so 1 minus the old value is its opposite: 0 becomes 1 and 1 becomes
    // 0. The test does not depend on which it was.
    EXPECT_EQ(config().gpsAudioWarning, 1 - audioWarning);
    const int display = config().coordinateDisplay;
    whenModal([](QWidget* dialog) {
        auto* units = dialog->findChild<QComboBox*>(QStringLiteral("coordinatesUnits"));
        // Picks an entry other than the current one whatever the dialog opened with: from 0 it
        // goes to 1, from any other to 0. Choosing the same entry again would make the check below
        // meaningless.
        units->setCurrentIndex(units->currentIndex() == 0 ? 1 : 0);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_T);
    EXPECT_NE(config().coordinateDisplay, display);
    whenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("gridLinesFor"))->setCurrentIndex(1);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_O);
    EXPECT_EQ(config().gridLinesFor, 1);
    // Read into a separate object, because config() shows only what the program holds in memory.
    // The file has to have the values of all three dialogs, so a later dialog must not undo what
    // an earlier one saved.
    SurveyConfig afterDialogs;
    ASSERT_TRUE(SettingsFile().read(afterDialogs));
    EXPECT_EQ(afterDialogs.gpsAudioWarning, 1 - audioWarning);
    EXPECT_EQ(afterDialogs.coordinateDisplay, config().coordinateDisplay);
    EXPECT_EQ(afterDialogs.gridLinesFor, 1);

    // Y: a new grid interval is stored and drawn.
    const QImage before = run.mapImage().copy();
    whenModal([](QWidget* dialog) {
        auto* interval = dialog->findChild<QLineEdit*>(QStringLiteral("gridInterval"));
        ASSERT_NE(interval, nullptr);
        interval->setText(QStringLiteral("0.75"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_Y);
    // Both the value in use and the one read back from the file are checked, then the picture, so
    // a change that is stored but not drawn would still fail.
    EXPECT_DOUBLE_EQ(config().gridInterval, 0.75);
    SurveyConfig saved;
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_DOUBLE_EQ(saved.gridInterval, 0.75);
    EXPECT_NE(run.mapImage(), before) << "the denser grid is on the map";
    screenshot(w, "logging-landscape-grid-changed");

    // S: a bigger map is taken, saved and drawn again from the file (the
    // refusal of a map the track does not fit is the map engine's, tested there).
    const QImage beforeResize = run.mapImage().copy();
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("mapSize"))->setText(QStringLiteral("80"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_S);
    EXPECT_EQ(config().mapSize, 80);
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_EQ(saved.mapSize, 80);
    // The map is not compared at once but awaited, as the new picture may come only after press
    // has returned.
    EXPECT_TRUE(waitWithEvents([&] { return run.mapImage() != beforeResize; }, 3s));
    // Position 0 means that the text begins with these words; whatever the panel adds after the
    // number does not matter.
    EXPECT_EQ(run.panelText(PanelField::MapSize).find("Map Size:   80"), 0u) << run.panelText(PanelField::MapSize);
    spinEvents(1500ms);
    screenshot(w, "logging-landscape-map-size-80");

    // B: the speed bar's full scale; a scale that is no positive number keeps the old one.
    for (const auto& [typed, expected] : {std::pair{"0", 5.0}, std::pair{"7.5", 7.5}}) {
        // The refused scale comes first: 0 is not positive, so the 5.0 already in use stays. Then
        // 7.5 is taken. The other way round the refused entry would leave 7.5 and the expected
        // values would no longer fit. The name is captured as a copy of its own because C++17 does
        // not allow a structured binding to be captured directly.
        whenModal([typed = typed](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("SPEEDSCALE"));
            dialog->findChild<QLineEdit*>(QStringLiteral("newScale"))->setText(QString::fromLatin1(typed));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        press(Qt::Key_B);
        EXPECT_DOUBLE_EQ(config().speedBarMax, expected) << typed;
    }
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_DOUBLE_EQ(saved.speedBarMax, 7.5);

    // A: a new conductivity scale recolours the swath; the colour bar shows while the dialog is open.
    const QImage beforeScale = run.mapImage().copy();
    bool colourBarShown = false;
    // The colour bar has to be looked at from in here, while the dialog is open; after press
    // returns the dialog is gone, and the bar is meant to be seen only with it. The result is
    // carried out in a variable and checked outside.
    whenModal([&run, &colourBarShown](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("READINGSCALE31"));
        auto* bar = run.findChild<QWidget*>(QStringLiteral("id653"));
        colourBarShown = bar && bar->isVisible();
        if (bar) {
            EXPECT_EQ(bar->geometry(), QRect(30, 25, 244, 296));
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("conductivityMax"))->setText(QStringLiteral("40"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_A);
    EXPECT_TRUE(colourBarShown);
    EXPECT_DOUBLE_EQ(config().conductivityMax, 40.0);
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_DOUBLE_EQ(saved.conductivityMax, 40.0);
    // Against a maximum of 40 the recorded readings reach classes above the blue ones, so fewer
    // pixels pass the swath test than in the picture taken before.
    EXPECT_LT(swathPixels(run.mapImage()), swathPixels(beforeScale)) << "the swath is no longer all low classes";
    screenshot(w, "logging-landscape-rescaled");

    // The legend beside the map follows the scale and the view: the new
    // maximum, the inphase scale from its selector and back, nothing in the
    // positions view chosen in Map Display Options, the ramp again with a
    // colour map.
    const LayoutRect ramp = run.windowLayout().legendRamp;
    ASSERT_TRUE(run.windowLayout().legend.shown);
    // Grabs the window afresh at each call, so the colour is the current one. The sample lies in
    // the middle of the ramp's width, 3 pixels below its top: for a ramp at x 100 and 20 wide, at
    // x 110.
    const auto rampTop = [&] { return run.grab().toImage().pixel(ramp.x + ramp.width / 2, ramp.y + 3); };
    // Unit, maximum, middle, minimum, in the same order as `scale` below builds them, so that the
    // two lists can be compared as a whole.
    const auto legend = [&] {
        return std::vector<std::string>{run.panelText(PanelField::LegendUnit), run.panelText(PanelField::LegendMaximum),
                                        run.panelText(PanelField::LegendMiddle),
                                        run.panelText(PanelField::LegendMinimum)};
    };
    // Builds the texts expected for a range, with the middle as the mean of the ends: for 0 to 40
    // they are those of 40, 20 and 0. The numbers go through colourScaleText, so the test does not
    // fix how they are written.
    const auto scale = [](const char* unit, double lo, double hi) {
        return std::vector<std::string>{unit, colourScaleText(hi), colourScaleText((lo + hi) / 2.0),
                                        colourScaleText(lo)};
    };
    EXPECT_EQ(legend(), scale("mS/m", config().conductivityMin, 40.0));
    EXPECT_EQ(rampTop(), qtColour(COLOUR_RAMP[LAST_COLOUR_CLASS]));
    // With the live map the selector changes the legend at once, unlike in review, where the same
    // click left the picture as it was.
    QTest::mouseClick(run.findChild<QRadioButton*>(QStringLiteral("id481")), Qt::LeftButton);
    ASSERT_EQ(config().colourMapView, 2);
    EXPECT_EQ(legend(), scale("ppt", config().inphaseMin, config().inphaseMax));
    screenshot(w, "logging-landscape-inphase-legend");
    QTest::mouseClick(run.findChild<QRadioButton*>(QStringLiteral("id480")), Qt::LeftButton);
    EXPECT_EQ(legend(), scale("mS/m", config().conductivityMin, 40.0));
    // View 0 goes first so that the second pass proves the legend comes back, and so that the
    // steps after the loop start from colour map 1 again.
    for (const int view : {0, 1}) {
        whenModal([view](QWidget* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("colourMapView"))->setCurrentIndex(view);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        press(Qt::Key_Y);
        ASSERT_EQ(config().colourMapView, view);
        if (view == 0) {
            // Four empty texts: unit, maximum, middle and minimum must all be cleared, not only
            // the ramp.
            EXPECT_EQ(legend(), std::vector<std::string>(4)) << "no legend in the positions view";
            // Where the ramp was, the window's own background has to show, so colours left over
            // from the last drawing would fail here.
            EXPECT_EQ(rampTop(), run.palette().color(run.backgroundRole()).rgb());
        } else {
            EXPECT_EQ(legend(), scale("mS/m", config().conductivityMin, 40.0));
            EXPECT_EQ(rampTop(), qtColour(COLOUR_RAMP[LAST_COLOUR_CLASS]));
        }
    }

    // Audio Options from the menu: a box cleared is saved.
    whenMenu([](QMenu* menu) {
        // The item is found by the command id stored in its data, so its wording and its place in
        // the menu may change. Making it the active one lets Return choose it.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == 514)
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Set up together with the menu's answer, before M. The menu opens first, its choice opens
    // this dialog, and press returns only when both are done.
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("AUDIOFUNCTIONS"));
        dialog->findChild<QCheckBox*>(QStringLiteral("disconnectAlarm"))->setChecked(false);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_M);
    EXPECT_EQ(config().disconnectAlarm, 0);
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_EQ(saved.disconnectAlarm, 0);

    // Toggle View from the menu, both ways.
    for (const int visible : {0, 1}) {
        // The same command is chosen twice: the first pass hides the map (0), the second shows it
        // again (1). Each pass needs its own answer, as whenMenu serves one menu.
        whenMenu([](QMenu* menu) {
            for (QAction* a : menu->actions())
                if (a->data().toInt() == 511)
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        press(Qt::Key_M);
        EXPECT_EQ(run.session().status().mapVisible, visible);
        EXPECT_EQ(run.mapButton(MAP_ENTER_REVIEW)->isVisible(), visible == 1);
        EXPECT_EQ(run.windowLayout().legend.shown, visible == 1) << "the legend goes with the map";
        if (visible == 0) {
            screenshot(w, "logging-landscape-map-hidden");
            // Checked only while the map is hidden. The second pass then brings the map back, so
            // the test ends with the view it began with.
            for (const Qt::Key key : {Qt::Key_S, Qt::Key_Y}) {
                const auto seen = answerNextMessage(Qt::Key_Return);
                press(key);
                ASSERT_TRUE(seen->shown) << key;
                EXPECT_EQ(seen->text, "Option avaiable only when map is visible") << key;
            }
        }
    }

    // The data file is still open, so X asks before it closes the run.
    const auto confirm = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_X);
    EXPECT_TRUE(waitForState(run, RunState::Closed));
}

// The counterpart of the runs without GPS: positions come in but the instrument is off. The file
// can be opened and Stand By reached, while commands that need readings must be refused with a
// message and leave the settings, the line count and the map view alone.
TEST_F(LoggingWindowTest, AvailabilityMessagesWithTheInstrumentDisabled)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("60")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    picker = FixedPicker((home_ / "GPSONLY.gxy").string());
    MainWindow& w = startWith(QSize(1920, 1080));
    // Set before L, so that the run opens without the instrument.
    config().instrumentEnabled = 0; // a positions-only survey
    LoggingWindow& run = openRun(w);
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
    press(Qt::Key_F);
    ASSERT_TRUE(waitForState(run, RunState::StandBy));

    // Each command that needs the instrument says so and changes nothing.
    const std::string settingsBefore = settingsText();
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_N, Qt::Key_Q, Qt::Key_O}) {
        // A new answer for each key. `shown` is asserted before the texts, because without a
        // message they would be empty and the failure would be harder to read.
        const auto seen = answerNextMessage(Qt::Key_Return);
        press(key);
        ASSERT_TRUE(seen->shown) << key;
        EXPECT_EQ(seen->title, "INFORMATION");
        EXPECT_EQ(seen->text, "Option avaiable only when Instrument is enabled");
    }
    EXPECT_EQ(settingsText(), settingsBefore);
    // Q and the line commands were refused, so no line may have been started behind the message.
    EXPECT_EQ(run.session().status().lineCount, 0);
    // Toggle View needs both devices.
    whenMenu([](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == 511)
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The menu is answered by the callback above, and its choice leads to this message instead of
    // hiding the map. Both answers have to be waiting before M is pressed.
    const auto toggle = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_M);
    EXPECT_TRUE(toggle->shown);
    EXPECT_EQ(run.session().status().mapVisible, 1);

    const auto confirm = answerNextMessage(Qt::Key_Return);
    press(Qt::Key_X);
    EXPECT_TRUE(waitForState(run, RunState::Closed));
}

// A survey continued 2 km from where it began: a map of 1 m a side cannot hold
// the recorded track, so Map Size refuses it with its sound and message.
TEST_F(LoggingWindowTest, MapSizeRefusedWhenTheRecordedTrackDoesNotFit)
{
    picker = FixedPicker(surveyPath());
    MainWindow& w = startWith(QSize(1920, 1080));
    // The origins differ by 45.4076 - 45.3876 = 0.02 degrees of latitude. At about 111 km a degree
    // that is some 2.2 km, far more than a map of 1 m can hold.
    for (const char* origin : {"45.3876,-75.6960", "45.4076,-75.6960"}) {
        // Each pass has a simulator of its own, because the origin is fixed when it starts. The
        // window and the picker's path stay the same, so the second pass opens the file the first
        // one wrote.
        SimRunner sim;
        sim.start({QStringLiteral("--duration"), QStringLiteral("60"), QStringLiteral("--origin"),
                   QString::fromLatin1(origin)});
        ASSERT_TRUE(sim.waitReady()) << sim.output();
        LoggingWindow& run = openRun(w);
        ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
        // The first pass creates the file and logs a short track; the second appends to it from
        // the other origin and tries the small map. Only the second one meets a message when the
        // file is opened.
        const bool first = std::string(origin) == "45.3876,-75.6960";
        // The appended file's position count.
        const auto count = first ? nullptr : answerNextMessage(Qt::Key_Return);
        press(Qt::Key_F);
        ASSERT_TRUE(waitForState(run, RunState::StandBy));
        if (first) {
            press(Qt::Key_G);
            ASSERT_TRUE(waitForState(run, RunState::Logging));
            spinEvents(4s);
            press(Qt::Key_Space);
            ASSERT_TRUE(waitForState(run, RunState::StandBy));
        } else {
            // Proves that the file was continued and not begun anew. Without the first track in it
            // there would be nothing too far away for the small map.
            ASSERT_TRUE(count && count->shown);
            const int before = config().mapSize;
            // Sounds from opening the runs are dropped here, so that the list compared below holds
            // only what the refusal played.
            alerts.played.clear();
            std::shared_ptr<SeenMessage> tooSmall;
            // The answer to the warning is set up inside the size dialog's own callback, just
            // before Return. Set up before S, it would compete with this callback for the size
            // dialog instead of waiting for the warning that Return brings up.
            whenModal([&tooSmall](QWidget* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("mapSize"))->setText(QStringLiteral("1"));
                tooSmall = answerNextMessage(Qt::Key_Return);
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            press(Qt::Key_S);
            ASSERT_TRUE(tooSmall && tooSmall->shown);
            EXPECT_EQ(tooSmall->title, "WARNING");
            EXPECT_NE(tooSmall->text.find("Map Size too small"), std::string::npos);
            EXPECT_EQ(config().mapSize, before) << "the old map size is back";
            // The whole list is compared, so the warning has to play its sound once and nothing
            // else besides.
            EXPECT_EQ(alerts.played, std::vector<std::string>{"SOUND_RING"});
        }
        const auto confirm = answerNextMessage(Qt::Key_Return);
        press(Qt::Key_X);
        ASSERT_TRUE(waitForState(run, RunState::Closed));
    }
}

} // namespace
} // namespace z31::test

namespace z31::test {
namespace {

// Chooses a menu item by its command id when the menu opens.
void chooseMenuItem(int id)
{
    // Has to be called before M is pressed, like whenMenu itself. A dialog or message that the
    // command opens needs its own answer, also set up before the key.
    whenMenu([id](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == id)
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// Works in Monitoring throughout, so no data file is opened. It follows the list of background
// files from empty to full and back: refused removal, one load, a new map size, removal, ten
// loads, a refused eleventh, removal of two, a refused column choice, the hidden map and the exit.
// Each load has a temporary file, which must go when its entry goes.
TEST_F(LoggingWindowTest, BackgroundFilesLoadedDrawnRemovedAndRefused)
{
    SimRunner sim;
    sim.start({QStringLiteral("--duration"), QStringLiteral("120")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();
    picker = FixedPicker(surveyPath());
    MainWindow& w = startWith(QSize(1920, 1080));
    LoggingWindow& run = openRun(w);
    ASSERT_TRUE(waitWithEvents([&] { return run.session().track().firstFixDone; }, 15s));
    EXPECT_EQ(run.backgroundLabelHeight(), programFont(panelFontHeight(true), 400).pixelSize())
        << "labels in the large screen's panel font";

    // Nothing to remove yet.
    {
        const auto seen = answerNextMessage(Qt::Key_Return);
        chooseMenuItem(519);
        press(Qt::Key_M);
        // Choosing Remove with an empty list gives this warning in place of the dialog.
        EXPECT_EQ(seen->title, "WARNING");
        EXPECT_EQ(seen->text, "No background files to remove");
    }

    // A comma-delimited ASCII file of points round where the walker is, in the
    // map's own units.
    const GpsTrack& track = run.session().track();
    const std::filesystem::path points = home_ / "Marks.txt";
    {
        // The inner block closes the file, and so writes it out in full, before the program is
        // asked to load it.
        std::ofstream out(points);
        out << "/ points round the start\n";
        // Five by five points, 4 units apart: dx and dy run from -2 to 2, so the points reach 8
        // units each way from the current position. std::fixed matters: the default format keeps
        // six digits, so a northing of 5026000 would be written as 5.026e+06 and small offsets
        // would be lost.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                out << std::fixed << track.prevEasting + dx * 4.0 << "," << track.prevNorthing + dy * 4.0 << "\n";
    }
    // Stays set for the rest of the test, so the ten loads further down open this same file again.
    picker.openPath = points.string();
    // The starting point for the later counts: no other part of the map may use this grey, or the
    // checks for drawn and removed points would mean nothing.
    EXPECT_EQ(backgroundPixels(run.mapImage()), 0);

    // V: the load dialog, as an ASCII file drawn in large squares.
    std::string shownCount;
    bool labelsEnabledForPlainAscii = true;
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("BACKGROUNDFILELOADRT"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load BackGround File"));
        shownCount = dialog->findChild<QLabel*>(QStringLiteral("loadedCount"))->text().toStdString();
        dialog->findChild<QComboBox*>(QStringLiteral("fileType"))->setCurrentIndex(1);
        // Read straight after the file type is chosen, as that choice decides whether labels can
        // be picked. It is checked after the dialog has closed.
        labelsEnabledForPlainAscii = dialog->findChild<QComboBox*>(QStringLiteral("labelsColumn"))->isEnabled();
        dialog->findChild<QComboBox*>(QStringLiteral("displayStyle"))->setCurrentIndex(5);
        // The dialog's list is one place ahead of mapUnits, so units 1 are entry 2. The points
        // were written in the map's own units and would land elsewhere with another choice.
        dialog->findChild<QComboBox*>(QStringLiteral("coordinatesType"))->setCurrentIndex(config().mapUnits + 1);
        dialog->findChild<QComboBox*>(QStringLiteral("eastingColumn"))->setCurrentIndex(0);
        dialog->findChild<QComboBox*>(QStringLiteral("northingColumn"))->setCurrentIndex(1);
        dialog->findChild<QComboBox*>(QStringLiteral("labelsColumn"))->setCurrentIndex(2);
        dialog->findChild<QComboBox*>(QStringLiteral("delimiter"))->setCurrentIndex(1);
        screenshot(*dialog, "logging-background-load-dialog");
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_V);
    EXPECT_EQ(shownCount, "0");
    EXPECT_FALSE(labelsEnabledForPlainAscii);
    // The filter offered to the picker has to match the file type chosen in the dialog.
    EXPECT_EQ(picker.opened.filterName, "ASCII Files (*.ASC,*.TXT,*.DAT,*.XYZ)");
    EXPECT_EQ(picker.opened.filterPattern, "*.TXT;*.ASC;*.DAT;*.XYZ");
    SurveyConfig saved;
    ASSERT_TRUE(SettingsFile().read(saved));
    EXPECT_EQ(saved.backgroundFileType, 1);
    EXPECT_EQ(saved.backgroundDisplay, 5);
    // The folder is stored with a slash at its end. Paths with and without one do not compare
    // equal, so the expected path gets it too.
    EXPECT_EQ(std::filesystem::path(saved.backgroundFolder), std::filesystem::path(home_.string() + "/"));
    ASSERT_EQ(run.backgroundFiles().count(), 1);
    EXPECT_EQ(run.backgroundFiles().slot(0).displayName, "Marks.txt");
    // The path is kept now, because the entry that holds the name is gone after the removal below.
    const std::filesystem::path temp = Paths::tempFolder() / run.backgroundFiles().slot(0).tempName;
    EXPECT_TRUE(std::filesystem::exists(temp)) << temp;
    // Drawn when the next fix composes the view.
    EXPECT_TRUE(waitWithEvents([&] { return backgroundPixels(run.mapImage()) > 100; }, 5s));
    screenshot(w, "logging-background-on-map");

    // A map size change draws the grid again; the background comes back with it.
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("mapSize"))->setText(QStringLiteral("60"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_S);
    EXPECT_TRUE(waitWithEvents([&] { return backgroundPixels(run.mapImage()) > 50; }, 5s));

    // Remove, from the menu: every file ticked with Select All.
    QStringList boxes;
    // findChildren returns hidden boxes as well, so only the visible ones are listed; one loaded
    // file must show one box.
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remove BackGround Files"));
        for (QCheckBox* b : dialog->findChildren<QCheckBox*>())
            if (b->isVisible())
                boxes << b->text();
        screenshot(*dialog, "logging-background-remove-dialog");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("selectAll")), Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    chooseMenuItem(519);
    press(Qt::Key_M);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("  1.")});
    EXPECT_EQ(run.backgroundFiles().count(), 0);
    // Removing has to delete the temporary file as well as the entry, and then clear the points
    // from the map, which is awaited because the map is drawn again later.
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(waitWithEvents([&] { return backgroundPixels(run.mapImage()) == 0; }, 5s));

    // Ten loads fill the list; the eleventh and columns that coincide are refused.
    for (int i = 0; i < 10; ++i) {
        // Return alone is enough, since the dialog opens with the choices of the last load. If it
        // forgot them, the loads would fail and the count of ten below would not be reached.
        whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        press(Qt::Key_V);
    }
    ASSERT_EQ(run.backgroundFiles().count(), 10);
    // The same file fills all ten places, so its name alone could not tell the temporary files
    // apart; the place in the list, 9 for the last, is part of what the name is made from.
    EXPECT_EQ(run.backgroundFiles().slot(9).tempName, backgroundTempName("Marks.txt", 9));
    {
        const auto seen = answerNextMessage(Qt::Key_Return);
        press(Qt::Key_V);
        EXPECT_EQ(seen->title, "INFORMATION");
        EXPECT_EQ(seen->text, "Maximum 10 background files already loaded");
    }
    // All ten paths are collected while the list is full. After a removal the places no longer
    // match these numbers, so the checks below use this list and not the slots.
    std::vector<std::filesystem::path> temps;
    for (int i = 0; i < 10; ++i)
        temps.push_back(Paths::tempFolder() / run.backgroundFiles().slot(i).tempName);

    whenModal([](QWidget* dialog) {
        for (QCheckBox* b : dialog->findChildren<QCheckBox*>())
            if (b->objectName() == QStringLiteral("slot1") || b->objectName() == QStringLiteral("slot2"))
                b->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    chooseMenuItem(519);
    press(Qt::Key_M);
    // Ten less the two ticked. One file among the ticked must be gone and one outside them must
    // remain, so deleting everything or nothing would both fail.
    EXPECT_EQ(run.backgroundFiles().count(), 8);
    EXPECT_FALSE(std::filesystem::exists(temps[1]));
    EXPECT_TRUE(std::filesystem::exists(temps[3]));

    std::shared_ptr<SeenMessage> columns;
    // The easting column is still 0 from the earlier load, so setting the northing to 0 makes the
    // two coincide. The answer to the error is again set up inside the dialog, just before the
    // Return that causes it.
    whenModal([&columns](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("northingColumn"))->setCurrentIndex(0);
        columns = answerNextMessage(Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press(Qt::Key_V);
    ASSERT_TRUE(columns && columns->shown);
    EXPECT_EQ(columns->title, "COORDINATES ERROR");
    EXPECT_EQ(columns->text, "Same column selected for UTM coordinates. Please correct.");
    EXPECT_EQ(run.backgroundFiles().count(), 8);

    // Map hidden: Toggle View, then V.
    chooseMenuItem(511);
    press(Qt::Key_M);
    ASSERT_EQ(run.session().status().mapVisible, 0);
    {
        const auto seen = answerNextMessage(Qt::Key_Return);
        press(Qt::Key_V);
        EXPECT_EQ(seen->title, "INFORMATION");
        EXPECT_EQ(seen->text, "Option avaiable only when map is visible");
    }

    // Exit (no data file open: nothing to confirm) deletes every temporary file.
    press(Qt::Key_X);
    EXPECT_TRUE(waitForState(run, RunState::Closed));
    // The list is emptied on exit, and `temps` still holds all ten paths, so the two files removed
    // earlier are checked together with the eight that were loaded until now.
    EXPECT_EQ(run.backgroundFiles().count(), 0);
    for (const auto& t : temps)
        EXPECT_FALSE(std::filesystem::exists(t)) << t;
}

} // namespace
} // namespace z31::test
