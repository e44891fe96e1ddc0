// The GPS chain against the simulator: z31 sim plays the receiver on a
// pseudo-terminal, the program's NmeaReaderThread reads it through
// QtSerialPort while logging into a real data file, and positions cross to a
// stand-in UI thread (this test's main thread) through the blocking hand-over
// to be decoded there. A 4-second GPS silence must give one lost connection:
// the "GPS CONN BRK" event, one close and reopen of the port, and positions
// again afterwards.
#include "SimProcess.h"

#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/RecordReader.h"
#include "gps/GpsLink.h"
#include "gps/GpsPortOpening.h"
#include "gps/NmeaHandOver.h"
#include "gps/NmeaReader.h"
#include "gps/NmeaReaderThread.h"
#include "gps/PositionDecoder.h"
#include "gps/Utm.h"
#include "logging/AlertRules.h"
#include "logging/RunNmeaRecorder.h"
#include "platform/Ticks.h"
#include "platform/qt/QtSerialPort.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// What the UI thread's message queue does for the hand-over: tasks posted by
// the reader run on the thread that waits here.
class UiQueue {
public:
    void post(std::function<void()> task)
    {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        posted_.notify_all();
    }

    // Runs posted tasks until `done()` holds or the deadline passes.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                posted_.wait_for(lock, 20ms, [this] { return !tasks_.empty(); });
                if (tasks_.empty())
                    continue;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

struct Position {
    Tick tick = 0; // arrival of the sentence's "$"
    bool valid = false;
    double northing = 0.0;
    double easting = 0.0;
};

class GpsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("z31-gps-e2e-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        // This process opens COM6 through the same ports folder as the simulator.
        ::setenv("ZANDOR31_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        sim_.kill();
        ::unsetenv("ZANDOR31_HOME");
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    // Starts z31 sim and waits for its "running" report.
    bool startSim(const QStringList& args)
    {
        sim_.start(home_, args);
        return sim_.waitReady();
    }

    fs::path home_;
    test::SimProcess sim_;
};

} // namespace

TEST_F(GpsEndToEnd, SilenceBreaksTheConnectionAndTheReopenedPortDeliversAgain)
{
    // Twelve seconds of GGA/GSA at 1 Hz; nothing from 5 s to 9 s.
    ASSERT_TRUE(startSim({"--duration", "12", "--gps-silence", "5:4", "--seed", "3"})) << sim_.output();

    SurveyConfig cfg; // GPS on COM6, NMEA kind 1 "GGA", which the GGA/GSA stream satisfies
    cfg.disconnectAlarm = 1;
    std::vector<std::string> portErrors;
    const ShowMessage reporter = [&portErrors](const std::string& title, const std::string& text) {
        portErrors.push_back(title + ": " + text); // reader thread or this one, never both at once
    };
    QtSerialPort port;
    ASSERT_EQ(OpenGpsPort(port, cfg, reporter), 1) << (portErrors.empty() ? "" : portErrors[0]);

    DataFile file(systemTicks());
    ASSERT_TRUE(file.create(home_ / "e2e.T31")) << file.lastError();
    GpsLink link;
    std::atomic<RunState> runState{RunState::Logging};
    std::atomic<RunMode> runMode{RunMode::Auto};
    DataFileNmeaSink sink(file);
    RunNmeaRecorder recorder(sink, runState, runMode);
    UiQueue ui;
    NmeaHandOver handOver([&ui](std::function<void()> task) { ui.post(std::move(task)); }, link.readerRunning);

    // Owned by the UI thread (this one): the decoder and what it produced.
    PositionDecoder decoder;
    decoder.startRun(cfg);
    std::vector<Position> positions;
    // Written by the reader thread.
    std::atomic<int> losses{0};
    std::atomic<Tick> lossTick{0};
    std::atomic<int> panelClears{0};
    std::atomic<int> reopens{0};
    std::atomic<bool> reopenedOpen{false};

    NmeaReaderHooks hooks;
    hooks.positionHandler = handOver.wrap([&](std::string sentence, Tick arrival) {
        // The sentence comes with its own `$` tick; the reader waits in the
        // hand-over, so lastPositionTick is this sentence's too.
        Position p;
        p.tick = arrival;
        EXPECT_EQ(arrival, link.lastPositionTick.load());
        const PositionResult r = decoder.decodePosition(std::move(sentence), cfg, link.connectionBroken.load());
        p.valid = r.valid;
        p.northing = r.northing;
        p.easting = r.easting;
        positions.push_back(p);
    });
    hooks.connectionAlarm = [&, options = AlertOptions::of(cfg)] {
        if (alertClip(AlertEvent::GpsSilent, options) == SOUND_RING) {
            lossTick.store(systemTicks().now());
            losses.fetch_add(1);
        }
    };
    hooks.clearGpsPanel = [&] { panelClears.fetch_add(1); };
    hooks.recorder = &recorder;
    const NmeaReaderThread::PortOpener open = NmeaReaderThread::gpsPortOpener(cfg, reporter);
    NmeaReaderThread reader(link, runMode, NmeaReaderSettings::fromConfig(cfg), std::move(hooks), port, systemTicks(),
                            [&](SerialPort& p) {
                                reopens.fetch_add(1);
                                open(p);
                                reopenedOpen.store(p.isOpen());
                            });
    ASSERT_TRUE(reader.start());

    const auto afterLoss = [&] {
        std::size_t n = 0;
        for (const Position& p : positions)
            if (losses.load() > 0 && static_cast<std::int32_t>(p.tick - lossTick.load()) > 0)
                ++n;
        return n;
    };
    EXPECT_TRUE(ui.runUntil([&] { return positions.size() >= 3; }, 20s)) << positions.size() << " positions";
    EXPECT_TRUE(ui.runUntil([&] { return losses.load() >= 1; }, 20s)) << "no lost connection";
    EXPECT_TRUE(ui.runUntil([&] { return afterLoss() >= 2; }, 20s)) << afterLoss() << " positions after the break";
    // Stopped before the simulator ends, whose own end is a silence too.
    reader.stop(true);
    const NmeaReaderStats stats = reader.stats();
    file.close();

    const int simExit = sim_.waitFinished(20s);
    EXPECT_FALSE(sim_.running());
    EXPECT_EQ(simExit, 0);

    // One break, one close and reopen, and the port came back.
    EXPECT_EQ(losses.load(), 1);
    EXPECT_EQ(stats.connectionLosses, 1u);
    EXPECT_EQ(panelClears.load(), 1);
    EXPECT_EQ(reopens.load(), 1);
    EXPECT_TRUE(reopenedOpen.load());
    EXPECT_TRUE(portErrors.empty()) << portErrors.front();
    EXPECT_EQ(stats.rejected(), 0u);

    // About one position a second before the silence: every gap is above the
    // 910 ms rule and below two epochs, and they average close to a second.
    std::vector<Tick> before;
    for (const Position& p : positions) {
        EXPECT_TRUE(p.valid);
        if (static_cast<std::int32_t>(p.tick - lossTick.load()) < 0)
            before.push_back(p.tick);
    }
    ASSERT_GE(before.size(), 3u);
    std::vector<Tick> gaps;
    for (std::size_t i = 1; i < before.size(); ++i)
        gaps.push_back(before[i] - before[i - 1]);
    for (Tick gap : gaps) {
        EXPECT_GT(gap, 910u);
        EXPECT_LT(gap, 2100u);
    }
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
    EXPECT_NEAR(mean, 1000.0, 400.0);
    // The break came after three seconds without a sentence.
    EXPECT_GE(lossTick.load() - before.back(), 3000u);
    EXPECT_GE(afterLoss(), 2u);

    // The walk starts at the simulator's default origin, 45.3876 N 75.6960 W.
    int zone = NO_UTM_ZONE;
    const UtmPoint origin = geodeticToUtm(45.3876, -75.6960, zone, false);
    EXPECT_EQ(decoder.fix().utmZone, zone);
    for (const Position& p : positions) {
        EXPECT_NEAR(p.northing, origin.northing + 20.0, 25.0);
        EXPECT_NEAR(p.easting, origin.easting, 50.0);
    }

    // The data file: the break as its 11-character event record, once, between
    // the last position before it and the first after; every position handed
    // on is there as a sentence group marked "p" with the same tick.
    const std::vector<std::string> records = RecordReader::readAll(home_ / "e2e.T31");
    int events = 0;
    std::vector<Tick> handedOnRecords;
    for (const std::string& r : records) {
        ASSERT_EQ(r.size(), 27u);
        if (r.rfind("XGPS CONN BR ", 0) == 0) {
            ++events;
            const Tick at = static_cast<Tick>(std::stoul(r.substr(16, 10)));
            EXPECT_GE(at - before.back(), 3000u);
        }
        if (r[0] == '!' && r[7] == 'p')
            handedOnRecords.push_back(static_cast<Tick>(std::stoul(r.substr(16, 10))));
    }
    EXPECT_EQ(events, 1);
    for (const Position& p : positions)
        EXPECT_NE(std::find(handedOnRecords.begin(), handedOnRecords.end(), p.tick), handedOnRecords.end())
            << "tick " << p.tick;
    // A hand-over cut short by the stop may have left one record without its handler run.
    EXPECT_LE(handedOnRecords.size(), positions.size() + 1);
}
