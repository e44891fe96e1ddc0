// The logging run: the start sequence, the run states Monitoring, Stand By and
// Logging with File, Go and Pause, and the end of the run (ExitLogging). It
// owns the two reader threads of a run (Em31Link's and NmeaReaderThread) and
// hands each reading and position announced by the readers to their handlers,
// which update the run's data (RunData: facts, track, banks, fix). In Stand By
// and Logging it reopens a lost instrument port on timer 1, as the NMEA
// reader does with its own port (InstrumentReconnect). A
// LoggingSession builds it together with the map side and the File steps.
//
// Threads: every public member runs on the UI thread. The readers reach it
// only through `post` (readings, positions, messages, write failures), and
// read runState/runMode (atomics in RunStatus) and the data file's
// run-start tick themselves.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsLink.h"
#include "gps/NmeaHandOver.h"
#include "gps/NmeaReaderThread.h"
#include "instrument/Em31Link.h"
#include "instrument/InstrumentCommand.h"
#include "logging/ConnectionSupervision.h"
#include "logging/DataFileSyncer.h"
#include "logging/InstrumentReconnect.h"
#include "logging/MapTrackRecorder.h"
#include "logging/QualityChecks.h"
#include "logging/ReadingHandler.h"
#include "logging/RunData.h"
#include "logging/RunFiles.h"
#include "logging/RunNmeaRecorder.h"
#include "logging/RunView.h"
#include "map/LiveGridLayer.h"
#include "platform/Alerts.h"
#include "platform/PortFactory.h"
#include "platform/Ticks.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace z31 {

class DataFile;

// Queues a task on the UI thread; callable from any thread.
using UiPost = std::function<void(std::function<void()> task)>;

// What a run control works with. Every reference must outlive it (its
// destructor still ends the run through the view and closes the file).
struct RunDependencies {
    RunDependencies(SurveyConfig& config, RunData& data, RunView& view, PortFactory& ports, DataFile& dataFile,
                    RunFiles& files, AlertPlayer& alerts, UiPost post, const TickSource& ticks = systemTicks(),
                    SleepFunction sleep = sleepMs)
        : config(config),
          data(data),
          view(view),
          ports(ports),
          dataFile(dataFile),
          files(files),
          alerts(alerts),
          post(std::move(post)),
          ticks(ticks),
          sleep(std::move(sleep))
    {
    }

    SurveyConfig& config;
    RunData& data;
    RunView& view;
    PortFactory& ports;
    DataFile& dataFile;
    RunFiles& files;
    AlertPlayer& alerts;
    UiPost post;
    const TickSource& ticks;
    // The short waits between steps (10 ms between port attempts, 20 ms before
    // the first drawing, 50 ms after the file dialog, 100 ms after the Wheel stop).
    SleepFunction sleep;
    // Timer 1's handler draws its notice here; without it the supervision is off.
    SupervisionView* supervisionView = nullptr;
    // The map's side of each fix: the renderer places it, the recorder writes
    // its bars; without them positions only move the track and the banks.
    TrackRenderer* renderer = nullptr;
    MapTrackRecorder* recorder = nullptr;
    LiveGridLayer* liveGrid = nullptr;
    // Go: the map's bar track starts a new sequence.
    std::function<void()> resetBarTrack;
    // The run ends: its background files and their temporary point files go.
    std::function<void()> dropBackgroundFiles;
};

enum class StartStatus {
    Started, // the run is in Monitoring
    Waiting, // waiting for the instrument's first frame: call continueStart() again
    Failed,  // reported; everything is closed again
};

class RunControl {
public:
    // Longest wait for the instrument's first valid frame, ms.
    static constexpr Tick FIRST_FRAME_WAIT_MS = 1000;
    // Attempts at the instrument port; only the last one reports its failure.
    static constexpr int INSTRUMENT_PORT_ATTEMPTS = 4;

    explicit RunControl(RunDependencies deps);
    // Ends an open run without asking.
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // --- Start sequence (the Logging command of the main window). ---
    // Returns Waiting while the instrument's first frame is awaited; the
    // caller then calls continueStart() every few ms (a UI timer) until it
    // returns Started or Failed. The wait never exceeds FIRST_FRAME_WAIT_MS.
    StartStatus start();
    StartStatus continueStart();
    bool starting() const { return starting_; }
    // Runs the whole start sequence, sleeping between checks (headless use).
    StartStatus startAndWait();

    // --- Commands of the logging window. ---
    // The first button: File in Monitoring (and in Stand By after a write
    // failure), Go in Stand By, Pause while Logging (also the pause key).
    void firstButton();
    void file();
    void go();
    void pause();
    // The Exit button. True when the run has been closed.
    bool exitCommand();
    // Ends the run; quiet 0 asks "Exit Logging?" when a data file is open.
    // Returns 1 when the run is closed, 0 when the operator declined.
    int exitLogging(int quiet);

    // --- Messages from the readers and the timer (also callable by tests). ---
    // WM_EM31_READING with the frame it carries; skipped when a newer notice
    // is already on its way.
    void onReadingMessage(const ReadingNotice& notice);
    // WM_GPS_POSITION and WM_GPS_DOP, with the sentence handed over and the
    // tick at which its `$` arrived.
    void onGpsPosition(const std::string& sentence, Tick arrivalTick = 0);
    void onGpsDilution(const std::string& sentence);
    // Timer 1 of the logging window: the supervision's notice and break
    // records, and in Stand By and Logging the reopening of a lost instrument
    // port (see InstrumentReconnect).
    void onSupervisionTimer();
    // A DataFile writer returned false (any writer of the UI thread, or the
    // NMEA reader through its recorder): reports it, stops recording and
    // offers a new file. Nothing written before is touched.
    void onDataFileWriteFailed();
    // The GPS reader could not reopen its port after a silence (it tries
    // again every few seconds on its own thread). One message a port at a
    // time: while it is open, a further failure adds nothing.
    void onGpsPortFailed(const std::string& title, const std::string& text);
    // The GPS reader reopened its port: its failure message, if open, goes.
    void onGpsPortBack();

    // Writes the line header records from the settings with the time mark
    // that follows every line header, and puts the file on disk (New Line,
    // Quick Line). False after a failure, already handled.
    bool writeLineHeader();
    // Recomputes the class width from the selected scale (after the readings
    // scale and display options dialogs).
    void updateClassWidth();
    // Audio Options said OK: the tick and the disconnection alarm follow at once.
    void audioOptionsChanged();

    // Reports a write the file refused on another part of the run (a swath
    // bar, a sentence): handled by onDataFileWriteFailed() on the UI thread,
    // after the work in hand. Callable from any thread.
    void postWriteFailure();

    // --- State for the session and tests. ---
    const RunStatus& status() const { return status_; }
    // False while a command or dialog is under way: live data is then not drawn.
    bool liveDisplay() const { return liveDisplay_; }
    // Off while a command of the window runs a dialog, on again when it is done.
    void setLiveDisplay(bool on) { liveDisplay_ = on; }
    double classWidth() const { return classWidth_; }
    int supervisionTimerPeriod() const { return timerPeriodMs_; }
    const Em31Link& instrumentLink() const { return em31_; }
    // Width of the speed bar in pixels, for the speed field's empty width.
    void setSpeedBarWidth(int pixels) { speedBarWidth_ = pixels; }
    // The live quality checks' thresholds, for the checks of the next data
    // file (they start with its first Go).
    void setQualitySettings(const QualitySettings& settings) { qualitySettings_ = settings; }
    const QualitySettings& qualitySettings() const { return qualitySettings_; }
    // The checks of the data file in use; null before its first Go.
    const QualityChecks* qualityChecks() const { return quality_ ? &*quality_ : nullptr; }

private:
    void resetRun();
    StartStatus failStart();
    StartStatus finishStart();
    bool openInstrumentPort();
    void closeInstrumentPort();
    void superviseInstrumentPort();
    void reopenInstrumentPort();
    void finishReconnection();
    void closeGpsPort();
    void startGpsReader();
    void stopGpsReader();
    void stopInstrumentReader();
    void setTimer(int periodMs);
    void updateAudioTicks();
    void prepareReaderAfterGo();
    void prepareReaderAfterPause();
    void sendWheelStop();
    void enterStandBy(bool writeRecords, bool& writeFailed);
    void showRunState();
    // The screen for `state` with the run's other facts as they stand.
    RunScreen screenFor(RunState state) const;
    void onPositionLimit();
    // Writes each warning as an event record, sounds those that may and
    // shows the checks' line.
    // The live quality checks (RunControlQuality.cpp).
    void checkReadingQuality(const Em31Reading& reading, Tick tick);
    // Feeds the checks a fix before it is shown, so the poor stretch's marks
    // go with its drawings; the warnings are delivered after the fix's own.
    std::vector<QualityWarning> checkFixQuality(FixDisplay& fix, Tick arrivalTick);
    void deliver(const std::vector<QualityWarning>& warnings);
    void deliver(const std::optional<QualityWarning>& warning);
    void showQualityLine();
    // The checks of the data file in use, with the bars it already holds.
    void startQualityChecks();
    // The coverage texts when they changed; `now` none shows them at once.
    void showCoverage(std::optional<Tick> now);
    // At File: the checks of the file now open (an appended file's from the
    // ground and readings it already holds).
    void startChecksOnFile(bool appended);
    // Queues `task` on the UI thread; it is dropped when this run control is gone.
    void postToUi(std::function<void()> task);
    void message(const std::string& title, const std::string& text);

    RunDependencies deps_;
    SurveyConfig& config_;
    RunView& view_;
    DataFile& file_;

    RunData& data_;
    RunStatus& status_;
    bool liveDisplay_ = false;
    double classWidth_ = 0.0;
    int timerPeriodMs_ = 0;
    int speedBarWidth_ = 0;
    bool starting_ = false;
    QualitySettings qualitySettings_;
    std::optional<QualityChecks> quality_;
    std::string qualityLineShown_;
    std::string coverageShown_ = "\n"; // the texts as last shown: none
    Tick coverageShownAt_ = 0;
    // The GPS port's failure message now open (title, text), if any.
    std::optional<std::pair<std::string, std::string>> gpsPortMessage_;
    Tick waitBegin_ = 0;
    std::uint64_t firstFrameBase_ = 0; // valid frames counted before the first-frame wait

    std::unique_ptr<SerialPort> instrumentPort_;
    std::unique_ptr<SerialPort> gpsPort_;
    // Before the link, so it outlives the reader thread that posts to it.
    ReadingNotices readingNotices_;
    Em31Link em31_;
    GpsLink gpsLink_;
    DataFileNmeaSink nmeaSink_;
    RunNmeaRecorder nmeaRecorder_;
    std::unique_ptr<NmeaHandOver> handOver_;
    std::unique_ptr<NmeaReaderThread> nmeaThread_;
    std::unique_ptr<ConnectionSupervision> supervision_;
    InstrumentReconnect reconnect_;
    std::atomic<int> disconnectAlarm_{1}; // read by the NMEA reader thread
    // Tasks posted by the readers hold a weak reference and do nothing once it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Last, so it stops before anything it uses goes: what Logging writes is
    // on disk within a second, synced off the reader threads.
    DataFileSyncer syncer_;
};

} // namespace z31
