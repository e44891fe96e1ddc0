// The quality checks in the window program: a recorded walk on lines wider
// apart than the swath, played back by `z31 sim --replay` ten times as fast,
// logged from the logging window by keys. The holes the checks find are
// hatched in brown on the map between the recorded lines, and the window's
// own data file holds their events.
#include "AppTestSupport.h"

#include "../gpsui/GpsUiTestSupport.h"
#include "../tools/QualityWalk.h"
#include "../tools/ToolRun.h"
#include "datafile/FilePicker.h"
#include "logging/QualityChecks.h"
#include "logging/ui/LoggingWindow.h"
#include "map/ui/MapWindowWidget.h"
#include "platform/Alerts.h"

#include <QDir>

namespace z31::test {
namespace {

using namespace std::chrono_literals;

class FixedPicker final : public FilePicker {
public:
    explicit FixedPicker(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> saveFile(const SaveFileRequest&) override { return path_; }
    std::optional<std::string> openFile(const OpenFileRequest&) override { return std::nullopt; }

private:
    std::string path_;
};

class SilentAlerts final : public AlertPlayer {
public:
    void playAlert(std::string_view name) override { played.emplace_back(name); }
    std::vector<std::string> played;
};

// The picker and the player outlive the window (AppTest's TearDown closes it).
class QualityWindowTest : public AppTest {
protected:
    FixedPicker picker{""};
    SilentAlerts alerts;
};

TEST_F(QualityWindowTest, ReplayedWideLinesShowTheirHolesAndWriteThem)
{
    // Four minutes of walking at 1 m/s on lines 4 m apart (1 m swath): five
    // lines, replayed in 24 s. The run takes a position a second, as live,
    // so at ten times the pace its fixes are 10 m apart: a few to a line.
    constexpr double SPACING = 4.0;
    const std::string recording = (home_ / "WIDE.T31").string();
    const ToolRun written =
        runZ31(home_, {"sim", "--write", QString::fromStdString(recording), "--positions", "240", "--line-spacing",
                       QString::number(SPACING), "--speed-mps", "1", "--seed", "3"});
    ASSERT_EQ(written.exitCode, 0) << written.output;
    const ToolRun exported = runZ31(home_, {"export", QString::fromStdString(recording), "--out",
                                            QString::fromStdString((home_ / "wide.csv").string())});
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    const std::vector<PlacedReading> recorded = positionedReadings(home_ / "wide.csv");
    ASSERT_GT(recorded.size(), 100u);
    const WalkLines lines{recorded.front().easting, SPACING};

    SimRunner sim;
    sim.start({QStringLiteral("--replay"), QString::fromStdString(recording), QStringLiteral("--speed"),
               QStringLiteral("10")});
    ASSERT_TRUE(sim.waitReady()) << sim.output();

    picker = FixedPicker((home_ / "AGAIN.T31").string());
    MainWindowOptions options;
    options.filePicker = &picker;
    options.alerts = &alerts;
    MainWindow& w = start(QSize(1920, 1080), options);
    const auto press = [&](Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &w, key);
        QApplication::processEvents();
    };
    press(Qt::Key_L);
    LoggingWindow* run = w.loggingWindow();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitWithEvents([&] { return run->session().track().firstFixDone; }, 15s));
    press(Qt::Key_F);
    ASSERT_TRUE(waitWithEvents([&] { return run->session().status().runState.load() == RunState::StandBy; }, 5s));
    press(Qt::Key_G);
    ASSERT_TRUE(waitWithEvents([&] { return run->session().status().runState.load() == RunState::Logging; }, 5s));

    // Logging until the checks hold holes beside two lines; paused before the
    // replay ends (its ports go with it).
    const QualityChecks* checks = run->session().qualityChecks();
    ASSERT_NE(checks, nullptr);
    EXPECT_TRUE(waitWithEvents([&] { return checks->coverage().holes().size() >= 2; }, 15s))
        << checks->coverage().holes().size() << " holes";
    spinEvents(300ms);

    // Every hole lies between two neighbouring recorded lines, not across
    // one (give or take the grid's convergence over the block, 0.35 m).
    ASSERT_FALSE(checks->coverage().holes().empty());
    for (const CoverageHole& hole : checks->coverage().holes()) {
        SCOPED_TRACE("hole " + std::to_string(hole.id));
        const double west = hole.boxMin.easting - lines.firstEasting;
        const double east = hole.boxMax.easting - lines.firstEasting;
        const double k = std::floor((west + east) / 2.0 / SPACING);
        EXPECT_GE(west, k * SPACING - 0.4) << "across the line west of it";
        EXPECT_LE(east, (k + 1) * SPACING + 0.4) << "across the line east of it";
        EXPECT_GT(east - west, 1.0) << "the gap between the swaths is 3 m";
    }

    // Hatched in brown inside the outlines the map widget was given, and
    // nowhere else (no colour of the scale, the grid or the track is that brown).
    auto* map = run->findChild<MapWindowWidget*>();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->holes().empty());
    const QImage grab = map->grab().toImage();
    QDir().mkpath(QStringLiteral(Z31_SCREENSHOTS));
    grab.save(QStringLiteral(Z31_SCREENSHOTS "/quality-holes-map.png"));
    long inside = 0, outside = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            if (grab.pixelColor(x, y) != QColor(128, 64, 0))
                continue;
            const bool inHole = std::any_of(map->holes().begin(), map->holes().end(), [&](const QRect& r) {
                // Window pixels; the widget draws inside a one-pixel border.
                return r.adjusted(0, 0, 2, 2).contains(x, y);
            });
            (inHole ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 50) << "no hatching";
    EXPECT_EQ(outside, 0);

    press(Qt::Key_Space);
    ASSERT_TRUE(waitWithEvents([&] { return run->session().status().runState.load() == RunState::StandBy; }, 5s));
    const std::vector<Tick> holeEvents = eventTicks(home_ / "AGAIN.T31", "QC HOLE");
    EXPECT_GE(holeEvents.size(), 2u);
    // The replay keeps the recorded spacing, 0.19 m a reading, however fast it plays.
    EXPECT_TRUE(eventTicks(home_ / "AGAIN.T31", "QC FAST").empty());
}

} // namespace
} // namespace z31::test
