// Fakes for driving whole logging runs: a recording view, scripted serial
// ports, scripted file steps, a recording sound player, and a fixture that
// wires them to a RunControl with a manual clock and a data file on a temporary
// folder.
#pragma once

#include "config/SettingsFile.h"
#include "datafile/DataFile.h"
#include "datafile/FilePicker.h"
#include "logging/FixHandler.h"
#include "logging/LoggingSession.h"
#include "logging/ReadingHandler.h"
#include "logging/RunControl.h"
#include "logging/UiTaskQueue.h"
#include "panels/StatusPanelTexts.h"

#include "ScriptedSerialPort.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace z31::testing {

// --- Serial port ----------------------------------------------------------

// A port handed to a run control that forwards to a fake the test keeps, so
// several run controls of one test can share the same scripted port.
class ForwardingPort final : public SerialPort {
public:
    explicit ForwardingPort(SerialPort& target) : target_(target) {}
    int open(int comIndex, const SerialLineSettings& settings) override { return target_.open(comIndex, settings); }
    bool isOpen() const override { return target_.isOpen(); }
    ReadResult readByte(std::uint8_t& byte) override { return target_.readByte(byte); }
    bool write(const void* data, std::size_t size) override { return target_.write(data, size); }
    void purge() override { target_.purge(); }
    void close() override { target_.close(); }

private:
    SerialPort& target_;
};

// Both ports start closed and log only real closes; the instrument port can
// run the command exchange's time window on the run's clock (see
// setAdvanceClockOnEmptyRead).
class FakePortFactory final : public PortFactory {
public:
    explicit FakePortFactory(ManualTicks* clock) : instrument({.clock = clock}) {}
    std::unique_ptr<SerialPort> createInstrumentPort() override { return std::make_unique<ForwardingPort>(instrument); }
    std::unique_ptr<SerialPort> createGpsPort() override { return std::make_unique<ForwardingPort>(gps); }

    ScriptedSerialPort instrument;
    ScriptedSerialPort gps;
};

// --- View -----------------------------------------------------------------

struct ViewCall {
    std::string what; // "message", "buttons", "status", "timer", ...
    std::string arg;
    RunState runState = RunState::Closed; // the run state at the moment of the call
    Tick runStartTick = 0;
};

// Records every call with the run state and the data file's run-start tick
// at that moment; answers Yes/No questions from a script (Yes when empty).
class RecordingView final : public RunView, public SupervisionView {
public:
    struct Message {
        std::string title, text;
        MessageButtons buttons;
    };

    void watch(const RunStatus* window, const DataFile* file)
    {
        window_ = window;
        file_ = file;
    }

    MessageAnswer showMessage(const std::string& title, const std::string& text, MessageButtons buttons) override
    {
        messages.push_back({title, text, buttons});
        record("message", title + "|" + text);
        if (whileMessageOpen) {
            // What the modal loop would run meanwhile; once, not for the nested messages.
            auto during = std::move(whileMessageOpen);
            whileMessageOpen = nullptr;
            during();
        }
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return MessageAnswer::Yes;
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void withdrawMessage(const std::string& title, const std::string& text) override
    {
        record("withdraw", title + "|" + text);
    }
    void showLoggingWindow(bool shown) override { record("window", shown ? "shown" : "hidden"); }
    void showMainButtons(bool shown) override { record("mainButtons", shown ? "shown" : "hidden"); }
    void showButtonSet(ButtonSet set, int defaultButton) override
    {
        buttonSet = set;
        record("buttons", std::string(setName(set)) + " " + std::to_string(defaultButton));
    }
    void enableControls(RunControls controls, bool enabled) override
    {
        record("enable", std::string(controlsName(controls)) + (enabled ? " on" : " off"));
    }
    void applyLayout(RunLayout layout) override
    {
        record("layout", layout == RunLayout::Full ? "Full" : "WithoutMenuButtons");
    }
    void showStatus(const std::string& text) override
    {
        status = text;
        record("status", text);
    }
    void showFileName(const std::string& text) override { record("file", text); }
    void redraw(RedrawTarget target) override { record("redraw", targetName(target)); }
    void focusLoggingWindow() override { record("focus", ""); }
    void setSupervisionTimer(int periodMs) override
    {
        timerPeriod = periodMs;
        record("timer", std::to_string(periodMs));
    }
    void showReading(const ReadingDisplay& display) override { readings.push_back(display); }
    void showFix(const FixDisplay& fix) override
    {
        if (fix.positionShown)
            ++positionsShown;
        fixes.push_back(fix);
    }
    void showDilution(const std::string& text) override { record("dilution", text); }
    void clearGpsPanel() override { record("clearGpsPanel", ""); }
    void resetCurvePosition() override { record("resetCurvePosition", ""); }
    void showQualityLine(const std::string& text) override { record("quality", text); }
    void showCoverage(const CoverageTexts& texts) override { record("coverage", texts.area + " | " + texts.share); }
    void leaveReview() override { record("leaveReview", ""); }
    void quitProgram() override { record("quit", ""); }

    // SupervisionView
    void clearCurveFrameDrawn() override {}
    void showLostConnectionNotice(const std::array<std::string_view, 3>&) override { ++notices; }
    void redrawSecondProfileWindow() override {}
    void showInstrumentReconnected() override { ++reconnections; }

    // --- Test side ---
    std::vector<std::string> of(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.what == what)
                out.push_back(c.arg);
        return out;
    }
    bool has(const std::string& what, const std::string& arg) const
    {
        for (const auto& c : calls)
            if (c.what == what && c.arg == arg)
                return true;
        return false;
    }
    void clear()
    {
        calls.clear();
        messages.clear();
        readings.clear();
        fixes.clear();
    }

    std::vector<ViewCall> calls;
    std::vector<Message> messages;
    std::vector<ReadingDisplay> readings;
    std::vector<FixDisplay> fixes; // every fix value the run delivered
    std::deque<MessageAnswer> answers;
    // Runs while the next message is open, as the modal loop runs queued calls.
    std::function<void()> whileMessageOpen;
    ButtonSet buttonSet = ButtonSet::Monitoring;
    std::string status;
    int timerPeriod = 0;
    int positionsShown = 0;
    int notices = 0;
    int reconnections = 0;

private:
    void record(const std::string& what, const std::string& arg)
    {
        calls.push_back({what, arg, window_ ? window_->runState.load() : RunState::Closed,
                         file_ ? file_->runStartTick() : 0});
    }
    static const char* setName(ButtonSet s)
    {
        switch (s) {
        case ButtonSet::Monitoring: return "Monitoring";
        case ButtonSet::StandBy: return "StandBy";
        case ButtonSet::Logging: return "Logging";
        }
        return "?";
    }
    static const char* controlsName(RunControls c)
    {
        switch (c) {
        case RunControls::MonitoringButtons: return "MonitoringButtons";
        case RunControls::ColourMapSelectors: return "ColourMapSelectors";
        case RunControls::MapPanButtons: return "MapPanButtons";
        case RunControls::MapButtons: return "MapButtons";
        case RunControls::MapButtonsNoZoom: return "MapButtonsNoZoom";
        }
        return "?";
    }
    static const char* targetName(RedrawTarget t)
    {
        switch (t) {
        case RedrawTarget::MainWindow: return "MainWindow";
        case RedrawTarget::LoggingWindow: return "LoggingWindow";
        case RedrawTarget::Profiles: return "Profiles";
        case RedrawTarget::EmptyProfiles: return "EmptyProfiles";
        case RedrawTarget::MapFrame: return "MapFrame";
        case RedrawTarget::GpsPanel: return "GpsPanel";
        }
        return "?";
    }

    const RunStatus* window_ = nullptr;
    const DataFile* file_ = nullptr;
};

// --- Sounds ---------------------------------------------------------------

class RecordingAlerts final : public AlertPlayer {
public:
    void playAlert(std::string_view name) override
    {
        std::lock_guard lock(mutex_);
        clips_.emplace_back(name);
    }
    std::vector<std::string> clips() const
    {
        std::lock_guard lock(mutex_);
        return clips_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> clips_;
};

// --- File steps -----------------------------------------------------------

// Scripted File steps on real files: a new file gets the records a created
// survey file begins with; an existing one is opened for appending.
class ScriptedRunFiles final : public RunFiles {
public:
    ScriptedRunFiles(const SurveyConfig& config, std::filesystem::path newFile)
        : newFile(std::move(newFile)), config_(config)
    {
    }

    int createDataFile(DataFile& file) override
    {
        calls.push_back("create");
        if (result == 0) {
            if (!file.create(newFile))
                return -1;
            file.writeFileHeader(config_, false, 0.0, 0.0, -9);
            file.writeLineHeader(config_.surveyLine, config_.startStation, config_.lineDirection,
                                 config_.stationIncrement);
            file.writeTimeMark();
            file.flush();
            return 0;
        }
        if (result == 1)
            return file.openForAppend(existingFile) ? 1 : -1;
        return -1;
    }
    bool checkAppend(DataFile& file) override
    {
        calls.push_back("check");
        if (!appendAllowed)
            file.close();
        return appendAllowed;
    }
    bool startAppendedPart(DataFile& file) override
    {
        calls.push_back("appendedPart");
        return file.writeFileHeader(config_, true, 0.0, 0.0, -9) && file.flush();
    }
    bool replayAppendedFile(DataFile&) override
    {
        calls.push_back("replay");
        return replayFits;
    }

    std::filesystem::path newFile;
    int result = 0;
    std::filesystem::path existingFile;
    bool appendAllowed = true;
    bool replayFits = true;
    std::vector<std::string> calls;

private:
    const SurveyConfig& config_;
};

// The Create Data File picker: answers from a script (Cancel when empty) and
// keeps every request.
class ScriptedPicker final : public FilePicker {
public:
    std::optional<std::string> saveFile(const SaveFileRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<SaveFileRequest> requests;
};

#ifndef _WIN32
// Limits the size of every file this process writes (EFBIG beyond it), as a
// full disk would, and lifts the limit again when it goes out of scope.
// POSIX-only: Windows has no per-process file size limit; the tests using it
// skip there and say so.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing us
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};
#endif

// --- Helpers --------------------------------------------------------------

inline int processId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// A frame as the instrument sends it, carriage return included.
inline std::string wireFrame(std::string_view frame12) { return std::string(frame12) + "\r"; }

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The 27-byte records of a file, without their line ends.
inline std::vector<std::string> records(const std::filesystem::path& path)
{
    const std::string bytes = readFile(path);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 27 <= bytes.size(); i += 27)
        out.push_back(bytes.substr(i, 26));
    return out;
}

// A fresh folder under the system's temporary folder.
inline std::filesystem::path makeTempFolder()
{
    static int counter = 0;
    const auto p = std::filesystem::temp_directory_path() /
                   ("z31-run-" + std::to_string(processId()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(p);
    return p;
}

inline LocalTime fixedLocalTime() { return LocalTime{2024, 5, 17, 9, 5, 7, 250}; }

// Pushes one frame and waits until the run has shown its reading (one
// reading per frame at a reading period of 0.1 s).
inline void pushFrameAndWait(RecordingView& view, FakePortFactory& ports, UiTaskQueue& queue, std::string_view frame12)
{
    const std::size_t before = view.readings.size();
    ports.instrument.push(wireFrame(frame12));
    ASSERT_TRUE(waitFor([&] {
        queue.runPending();
        return view.readings.size() > before;
    }));
}

// Start sequence of a run control or a session, with the instrument sending
// its first frame once its reader has purged the port.
template <class Run>
void startWithFirstFrame(Run& run, FakePortFactory& ports, UiTaskQueue& queue)
{
    const int purges = ports.instrument.count("purge");
    ASSERT_EQ(run.start(), StartStatus::Waiting);
    // The reader purges the port when it starts; the frame must come after that.
    ASSERT_TRUE(waitFor([&] { return ports.instrument.count("purge") > purges; }));
    ports.instrument.push(wireFrame("T$-4000-0120"));
    StartStatus s = StartStatus::Waiting;
    ASSERT_TRUE(waitFor([&] {
        s = run.continueStart();
        return s != StartStatus::Waiting;
    }));
    ASSERT_EQ(s, StartStatus::Started);
    queue.runPending();
}

// A run with every fake in place. The clock starts far from 0 so that a frame's
// tick is never 0; the short waits of the run move the clock, not the test.
class RunFixture : public ::testing::Test {
protected:
    RunFixture()
        : folder_(makeTempFolder()),
          clock(1'000'000),
          ports(&clock),
          file(clock, fixedLocalTime),
          files(config, folder_ / "240517_000.T31")
    {
        config.instrumentPort = 3;
        config.gpsPort = 5;
        config.gpsInput = 0;        // most runs need no GPS; the GPS cases switch it on
        config.readingPeriod = 0.1; // one frame per reading in Auto
        recomputeDerived(config);
        initRunValues(config);
    }
    ~RunFixture() override
    {
        run.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    RunControl& make()
    {
        RunDependencies deps(config, data, view, ports, file, files, alerts, queue.poster(), clock,
                             [this](Tick ms) { clock.advance(ms); });
        deps.supervisionView = &view;
        deps.liveGrid = liveGrid;
        run = std::make_unique<RunControl>(deps);
        view.watch(&data.status, &file);
        return *run;
    }

    // The window that takes the keyboard in the run's screen.
    ActiveWindow activeWindow() const
    {
        return runScreenFor({data.status.runState.load(), data.status.dataFileFailed, config.gpsInput != 0,
                             data.track.firstFixDone})
            .activeWindow;
    }

    // Pushes one frame and waits until the run control has shown its reading
    // (the fixture's reading period gives one reading per frame).
    void feedFrame(std::string_view frame12) { pushFrameAndWait(view, ports, queue, frame12); }

    // Start sequence with the instrument sending its first frame.
    void startWithFrame() { startWithFirstFrame(*run, ports, queue); }

    void toStandBy()
    {
        run->firstButton();
        ASSERT_EQ(data.status.runState, RunState::StandBy);
    }

    std::filesystem::path folder() const { return folder_; }

    std::filesystem::path folder_;
    SurveyConfig config;
    ManualTicks clock;
    FakePortFactory ports;
    DataFile file;
    ScriptedRunFiles files;
    RunData data;
    RecordingView view;
    RecordingAlerts alerts;
    UiTaskQueue queue;
    // The map's grid under the swaths, for the runs that have one.
    LiveGridLayer* liveGrid = nullptr;
    std::unique_ptr<RunControl> run;
};

// A whole session, built as every run is built, over scripted ports, the
// program's own File steps and a recording view.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() : folder_(makeTempFolder()), clock(1'000'000), ports(&clock), settings(folder_ / "s.INI")
    {
        config.instrumentPort = 3;
        config.gpsPort = 5;
        config.readingPeriod = 0.1; // one frame per reading in Auto
        config.dataFolder = folder_.string() + "/";
    }
    ~SessionFixture() override
    {
        session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Builds the session on the settings as they stand now.
    void makeSession()
    {
        SessionServices services(
            config, settings, view, ports, alerts, picker, queue.poster(), clock,
            [this](Tick ms) { clock.advance(ms); }, fixedLocalTime);
        services.supervisionView = &view;
        session = std::make_unique<LoggingSession>(services);
        view.watch(&session->status(), &session->dataFile());
    }

    std::filesystem::path folder_;
    SurveyConfig config;
    ManualTicks clock;
    FakePortFactory ports;
    SettingsFile settings;
    RecordingView view;
    RecordingAlerts alerts;
    ScriptedPicker picker;
    UiTaskQueue queue;
    std::unique_ptr<LoggingSession> session;
};

} // namespace z31::testing
