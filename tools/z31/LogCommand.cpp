// z31 log: a logging run without windows, for unattended logging and tests.
// The same engine as the window program: a logging session (the run control
// with its readers, the program's File steps, the map's bar recording, the
// supervision timer); this thread plays the UI thread by running the task
// queue that the readers post to.
#include "Commands.h"

#include "LogFilePicker.h"
#include "LogOptions.h"
#include "LogView.h"
#include "ScratchFile.h"
#include "StopSignals.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"
#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/FileNaming.h"
#include "logging/LoggingSession.h"
#include "logging/UiTaskQueue.h"
#include "platform/Paths.h"
#include "platform/qt/QtAlertPlayer.h"
#include "platform/qt/QtPortFactory.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace z31::tool {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Exit codes (see logUsage).
constexpr int EXIT_RAN = 0;
constexpr int EXIT_NOT_STARTED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_WRITE_FAILED = 3;

// A live run mostly waits, and on a field tablet every needless wake-up
// costs battery: the loop sleeps until a reader hands something over, the
// supervision timer or the status line is due. Only while an alert clip may
// be sounding does it also serve this thread's Qt queue (the audio output's)
// at this period.
constexpr auto SOUNDING_WAIT = 20ms;
constexpr auto SOUNDING_FOR = 3s;
constexpr auto STATUS_PERIOD = 1s;

// Set by the signal handler, read by the loop; nothing else happens in the
// handler. Lock-free, so safe from a handler on any thread.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onLogStopSignal(int signal) { stopSignal.store(signal); }

void installStopHandlers()
{
#ifdef _WIN32
    // Ctrl+C and Ctrl+Break arrive as SIGINT and SIGBREAK; SIGTERM as from a service stop.
    std::signal(SIGINT, onLogStopSignal);
    std::signal(SIGTERM, onLogStopSignal);
    std::signal(SIGBREAK, onLogStopSignal);
#else
    installStopSignalHandlers(onLogStopSignal);
#endif
}

const char* signalName(int s)
{
    switch (s) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef _WIN32
    case SIGBREAK: return "SIGBREAK";
#else
    case SIGHUP: return "SIGHUP";
#endif
    default: return "a signal";
    }
}

class SilentAlerts final : public AlertPlayer {
public:
    void playAlert(std::string_view) override {}
};

// The sounding player wakes the loop at every request (any thread): the
// clip's start reaches the audio output through this thread's Qt queue.
class LoopAlerts final : public AlertPlayer {
public:
    LoopAlerts(AlertPlayer& player, UiTaskQueue& queue) : player_(player), queue_(queue) {}

    void playAlert(std::string_view name) override
    {
        player_.playAlert(name);
        lastRequest_.store(Clock::now().time_since_epoch().count());
        queue_.post([] {});
    }
    bool maySound(Clock::time_point now) const
    {
        const Clock::time_point last{Clock::duration(lastRequest_.load())};
        return lastRequest_.load() != 0 && now - last < SOUNDING_FOR;
    }

private:
    AlertPlayer& player_;
    UiTaskQueue& queue_;
    std::atomic<Clock::rep> lastRequest_{0};
};

// The settings as the program starts with them, read without writing the file.
SurveyConfig loadSettings()
{
    SurveyConfig cfg;
    setDefaults(cfg);
    SettingsFile().read(cfg);
    if (cfg.instrumentEnabled == 0)
        cfg.colourMapView = VIEW_POSITIONS;
    recomputeDerived(cfg);
    initRunValues(cfg);
    return cfg;
}

std::string describeSettings(const SurveyConfig& c)
{
    std::string text = "instrument ";
    text += c.instrumentEnabled ? "COM" + std::to_string(c.instrumentPort + 1) : std::string("disabled");
    text += ", GPS ";
    if (c.gpsInput) {
        const std::string_view kind = listText(lists::NMEA_DATA_TEXTS, c.nmeaData);
        text += "COM" + std::to_string(c.gpsPort + 1) + " kind " + std::to_string(c.nmeaData) + " (" +
                std::string(kind.empty() ? "?" : kind) + ")";
    } else {
        text += "disabled";
    }
    text += std::string(", ") + runModeName(runModeOf(c.surveyMode)) + " mode";
    if (runModeOf(c.surveyMode) == RunMode::Auto) {
        char period[64];
        std::snprintf(period, sizeof period, ", a reading every %g s (%d frames)", c.readingPeriod,
                      framesPerReadingFor(c.readingPeriod));
        text += period;
    }
    return text;
}

// The loop that stands in for the window program's message loop.
class RunLoop {
public:
    RunLoop(LoggingSession& run, UiTaskQueue& queue, logger::LogView& view, const LoopAlerts* alerts)
        : run_(run),
          queue_(queue),
          view_(view),
          alerts_(alerts),
          begin_(Clock::now()),
          nextStatus_(begin_ + STATUS_PERIOD)
    {
    }

    // Runs the queue and the timer until `done` holds, the deadline passes or a
    // stop signal came. True when `done` held.
    bool runUntil(const std::function<bool()>& done, std::optional<Clock::time_point> deadline = std::nullopt)
    {
        for (;;) {
            if (done())
                return true;
            if (stopSignal.load() != 0 || view_.quitRequested())
                return false;
            Clock::time_point now = Clock::now();
            if (deadline && now >= *deadline)
                return false;
            step(now, deadline);
        }
    }

    void printStatus()
    {
        const RunStatus& w = run_.status();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin_).count();
        std::string line = "z31 log: " + std::to_string(seconds) + " s  " +
                           (w.open() ? view_.status() : std::string("Closed")) + "  readings " +
                           std::to_string(w.totalReadingCount);
        if (gpsInput_) {
            const GpsFix& fix = run_.fix();
            line += "  positions " + std::to_string(run_.track().gpsPositionCount);
            line += run_.validPositionReceived()
                        ? "  fix quality " + std::to_string(fix.quality) + (fix.valid ? "" : " (invalid)")
                        : std::string("  no fix yet");
        }
        const fs::path& path = run_.dataFile().path();
        std::error_code error;
        const auto size = path.empty() ? 0 : fs::file_size(path, error);
        line += path.empty() || error ? std::string("  no file") : "  file " + std::to_string(size) + " bytes";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    void setGpsInput(bool on) { gpsInput_ = on; }

private:
    void step(Clock::time_point now, std::optional<Clock::time_point> deadline)
    {
        // Timer 1 restarts whenever the run sets it, as a window timer does.
        const int period = run_.supervisionTimerPeriod();
        if (view_.timerGeneration() != timerGeneration_) {
            timerGeneration_ = view_.timerGeneration();
            nextTimer_ = now + std::chrono::milliseconds(period);
        }
        Clock::time_point wake = nextStatus_;
        if (alerts_ && alerts_->maySound(now))
            wake = std::min(wake, now + SOUNDING_WAIT);
        if (period > 0)
            wake = std::min(wake, nextTimer_);
        if (deadline)
            wake = std::min(wake, *deadline);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now);
        queue_.waitAndRun(std::max(wait, 1ms));
        // The alert player starts its clips through this thread's Qt queue;
        // nothing else of this thread's needs it (the ports have their own).
        if (alerts_)
            QCoreApplication::processEvents();

        now = Clock::now();
        if (run_.supervisionTimerPeriod() > 0 && now >= nextTimer_ && view_.timerGeneration() == timerGeneration_) {
            run_.onSupervisionTimer();
            nextTimer_ += std::chrono::milliseconds(run_.supervisionTimerPeriod());
            if (nextTimer_ <= now) // fell behind: no burst of late ticks
                nextTimer_ = now + std::chrono::milliseconds(run_.supervisionTimerPeriod());
        }
        if (now >= nextStatus_) {
            printStatus();
            nextStatus_ += STATUS_PERIOD;
            if (nextStatus_ <= now)
                nextStatus_ = now + STATUS_PERIOD;
        }
    }

    LoggingSession& run_;
    UiTaskQueue& queue_;
    logger::LogView& view_;
    const LoopAlerts* alerts_;
    const Clock::time_point begin_;
    Clock::time_point nextStatus_;
    Clock::time_point nextTimer_{};
    unsigned timerGeneration_ = 0;
    bool gpsInput_ = false;
};

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

int logCommand(int argc, char** argv)
{
    logger::LogOptions options;
    std::string error;
    if (!logger::parseLogOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "z31 log: %s\n(z31 log --help lists the options)\n", error.c_str());
        return EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(logger::logUsage().c_str(), stdout);
        return EXIT_RAN;
    }

    SurveyConfig cfg = loadSettings();
    if (options.instrumentCom)
        cfg.instrumentPort = *options.instrumentCom - 1;
    if (options.gpsCom)
        cfg.gpsPort = *options.gpsCom - 1;
    if (options.kind)
        cfg.nmeaData = *options.kind;

    // The program saves the settings when a file is made or appended (the data
    // folder). A run with overridden ports or kind saves them to a scratch file
    // instead, so the settings file keeps the operator's choices.
    ScratchFile scratch;
    if (options.overridesSettings())
        scratch = ScratchFile(Paths::tempFolder() /
                              ("z31-log-" + std::to_string(QCoreApplication::applicationPid()) + ".INI"));
    SettingsFile settings = scratch.empty() ? SettingsFile() : SettingsFile(scratch.path());

    // Refused before any port is opened; the File step checks again.
    if (options.file && !options.append) {
        fs::path path(*options.file);
        if (!path.has_extension())
            path += "." + dialogExtension(cfg);
        std::error_code statError;
        if (fs::exists(fs::symlink_status(path, statError))) {
            std::fprintf(stderr,
                         "z31 log: the run could not start: %s exists; it is left untouched (--append "
                         "continues it after the append checks)\n",
                         path.string().c_str());
            return EXIT_NOT_STARTED;
        }
    }

    std::unique_ptr<std::FILE, FileCloser> latency;
    if (options.latencyLog) {
        latency.reset(std::fopen(options.latencyLog->c_str(), "w"));
        if (!latency) {
            std::fprintf(stderr, "z31 log: cannot write %s\n", options.latencyLog->c_str());
            return EXIT_USAGE;
        }
    }

    std::printf("z31 log: %s\n", describeSettings(cfg).c_str());
    std::fflush(stdout);

    UiTaskQueue queue;
    logger::LogView view;
    view.setLatencyLog(latency.get());
    QtPortFactory ports;
    logger::LogFilePicker picker(options.file, options.append);
    std::unique_ptr<AlertPlayer> player;
    std::unique_ptr<LoopAlerts> loopAlerts;
    if (options.sound) {
        player = std::make_unique<QtAlertPlayer>();
        loopAlerts = std::make_unique<LoopAlerts>(*player, queue);
    } else {
        player = std::make_unique<SilentAlerts>();
    }
    AlertPlayer& alerts = loopAlerts ? static_cast<AlertPlayer&>(*loopAlerts) : *player;
    SessionServices services(cfg, settings, view, ports, alerts, picker, queue.poster());
    services.supervisionView = &view;
    // The map has no window here: the session lays it out on a nominal one
    // and places and records the swath bars as the window program does.
    LoggingSession run(services);
    RunLoop loop(run, queue, view, loopAlerts.get());
    loop.setGpsInput(cfg.gpsInput != GPS_INPUT_DISABLED);

    installStopHandlers();
    auto notStarted = [&](const std::string& reason) {
        run.exitLogging(1);
        std::fprintf(stderr, "z31 log: the run could not start: %s\n", reason.c_str());
        return EXIT_NOT_STARTED;
    };
    auto interrupted = [&] { return std::string("interrupted by ") + signalName(stopSignal.load()); };

    // Start sequence: ports, readers, the instrument's first frame.
    if (run.startAndWait() != StartStatus::Started)
        return notStarted(view.lastMessage().empty() ? "the start sequence failed" : view.lastMessage());
    if (stopSignal.load() != 0)
        return notStarted(interrupted());

    // File is offered once the first position arrived: the file header
    // carries the run's first position and zone, and the append check needs it.
    if (cfg.gpsInput && !run.track().firstFixDone) {
        std::printf("z31 log: waiting for the first GPS fix (up to %g s)\n", options.fixWait);
        std::fflush(stdout);
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.fixWait));
        if (!loop.runUntil([&] { return run.track().firstFixDone; }, deadline)) {
            if (stopSignal.load() != 0)
                return notStarted(interrupted());
            char text[96];
            std::snprintf(text, sizeof text, "no valid GPS position within %g s", options.fixWait);
            return notStarted(text);
        }
    }

    // File: a new file or an appended one, and Stand By.
    const int messagesBeforeFile = view.messages();
    run.firstButton();
    if (run.status().runState != RunState::StandBy) {
        if (!picker.refusal().empty())
            return notStarted(picker.refusal());
        return notStarted(view.messages() > messagesBeforeFile ? view.lastMessage()
                                                               : std::string("no data file was opened"));
    }

    // Go.
    run.firstButton();
    if (!run.status().logging()) {
        const bool writeFailed = run.status().dataFileFailed;
        run.exitLogging(1);
        std::fprintf(stderr, "z31 log: %s: %s\n", writeFailed ? "recording stopped" : "the run could not start",
                     view.lastMessage().c_str());
        return writeFailed ? EXIT_WRITE_FAILED : EXIT_NOT_STARTED;
    }
    char until[64] = " until SIGINT or SIGTERM";
    if (options.duration)
        std::snprintf(until, sizeof until, " for %g s", *options.duration);
    std::printf("z31 log: logging into %s%s\n", run.dataFile().path().string().c_str(), until);
    std::fflush(stdout);

    std::optional<Clock::time_point> end;
    if (options.duration)
        end = Clock::now() +
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*options.duration));
    loop.runUntil([&] { return !run.status().logging() || run.status().dataFileFailed; }, end);

    const fs::path path = run.dataFile().path();
    if (run.status().dataFileFailed) {
        loop.printStatus();
        run.exitLogging(1);
        std::fprintf(stderr,
                     "z31 log: recording stopped: the data file refused a write; what was written before "
                     "is intact\n");
        return EXIT_WRITE_FAILED;
    }
    if (stopSignal.load() != 0)
        view.note(std::string(signalName(stopSignal.load())) + ": pausing and closing the file");
    else if (view.quitRequested())
        view.note("the run ended at the position limit");
    else if (end && Clock::now() >= *end)
        view.note("duration reached: pausing and closing the file");
    if (run.status().logging())
        run.pause();
    loop.printStatus();
    if (run.status().dataFileFailed) {
        run.exitLogging(1);
        std::fprintf(stderr, "z31 log: recording stopped: the data file refused the pause record\n");
        return EXIT_WRITE_FAILED;
    }
    const int readings = run.status().totalReadingCount;
    const int positions = run.track().gpsPositionCount;
    run.exitLogging(1);
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    std::printf("z31 log: closed %s: %llu bytes, %d readings, %d positions\n", path.string().c_str(),
                static_cast<unsigned long long>(sizeError ? 0 : size), readings, positions);
    std::fflush(stdout);
    return EXIT_RAN;
}

} // namespace z31::tool
