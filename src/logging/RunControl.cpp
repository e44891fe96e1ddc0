#include "logging/RunControl.h"

#include "config/SettingValues.h"
#include "datafile/DataFile.h"
#include "gps/GpsMask.h"
#include "gps/GpsPortOpening.h"
#include "instrument/InstrumentPortOpening.h"
#include "logging/AlertRules.h"
#include "logging/FixHandler.h"
#include "logging/ReadingHandler.h"
#include "logging/RunMessages.h"
#include "map/ColourScale.h"
#include "platform/Paths.h"

#include <cstdio>
#include <system_error>

namespace z31 {

namespace msg = run_messages;

namespace {

constexpr int TIMER_PERIOD_MS = static_cast<int>(ConnectionSupervision::TIMER_PERIOD_MS);
constexpr int WHEEL_PAUSE_TIMER_PERIOD_MS = static_cast<int>(ConnectionSupervision::WHEEL_PAUSE_TIMER_PERIOD_MS);
constexpr Tick PORT_RETRY_WAIT_MS = 10;
// The first-frame wait starts this much in the past, as the supervision tick does.
constexpr Tick FIRST_FRAME_WAIT_HEAD_START_MS = 10;
constexpr Tick FIRST_DRAW_WAIT_MS = 20;
constexpr Tick AFTER_FILE_DIALOG_WAIT_MS = 50;
constexpr Tick AFTER_WHEEL_STOP_WAIT_MS = 100;
// How often startAndWait() looks for the first frame.
constexpr Tick START_POLL_MS = 5;
constexpr char EVENT_MARK = 'X';

} // namespace

RunControl::RunControl(RunDependencies deps)
    : deps_(std::move(deps)),
      config_(deps_.config),
      view_(deps_.view),
      file_(deps_.dataFile),
      data_(deps_.data),
      status_(deps_.data.status),
      nmeaSink_(deps_.dataFile),
      nmeaRecorder_(nmeaSink_, status_.runState, status_.runMode, [this] { postWriteFailure(); }),
      syncer_([this] { return file_.syncWritten(); }, [this] { postWriteFailure(); })
{
    // Both run on the reader thread: the reading is handled on the UI thread,
    // and the tick sound goes straight to the player, which never blocks.
    // The notice carries its frame by value: the reading is the frame that
    // completed the count, stamped with its own tick, even when the UI queue
    // lags a frame period (about 95 ms) behind the reader. A notice overtaken
    // in the queue by a newer one is skipped (ReadingNotices), so a lagging
    // queue records one reading, not its backlog.
    em31_.setReadingCallback([this](Em31Frame frame) {
        postToUi([this, notice = readingNotices_.post(std::move(frame))] { onReadingMessage(notice); });
    });
    em31_.setAlertCallback([this](std::string_view clip) { deps_.alerts.playAlert(clip); });
    if (deps_.supervisionView)
        supervision_ =
            std::make_unique<ConnectionSupervision>(em31_, file_, *deps_.supervisionView, deps_.alerts, config_);
}

RunControl::~RunControl()
{
    exitLogging(1);
    em31_.stop();
}

void RunControl::postToUi(std::function<void()> task)
{
    if (!deps_.post)
        return;
    std::weak_ptr<int> alive = alive_;
    deps_.post([alive, task = std::move(task)] {
        if (alive.lock())
            task();
    });
}

void RunControl::postWriteFailure()
{
    postToUi([this] { onDataFileWriteFailed(); });
}

void RunControl::message(const std::string& title, const std::string& text)
{
    view_.showMessage(title, text, MessageButtons::Ok);
}

void RunControl::onGpsPortFailed(const std::string& title, const std::string& text)
{
    // The message is modal: the queued calls behind it (readings, positions,
    // the reader's next failures) run while it is open.
    if (gpsPortMessage_)
        return;
    gpsPortMessage_.emplace(title, text);
    message(title, text);
    gpsPortMessage_.reset();
}

void RunControl::onGpsPortBack()
{
    if (gpsPortMessage_)
        view_.withdrawMessage(gpsPortMessage_->first, gpsPortMessage_->second);
}

void RunControl::setTimer(int periodMs)
{
    timerPeriodMs_ = periodMs;
    view_.setSupervisionTimer(periodMs);
}

void RunControl::audioOptionsChanged()
{
    disconnectAlarm_.store(config_.disconnectAlarm);
    updateAudioTicks();
}

void RunControl::updateAudioTicks()
{
    em31_.setAudioTicksActive(audioTicksActive(config_.audioTicks, status_.runState, status_.runMode));
}

RunScreen RunControl::screenFor(RunState state) const
{
    return runScreenFor({state, status_.dataFileFailed, config_.gpsInput != GPS_INPUT_DISABLED,
                         data_.track.firstFixDone});
}

void RunControl::showRunState() { view_.showStatus(runStatusText(status_.runState, status_.runMode)); }

// ---------------------------------------------------------------------------
// Start sequence

void RunControl::resetRun()
{
    status_.reviewMode = 0;
    status_.recordReading = RECORD_READING_NO;
    status_.dataFileFailed = false;
    reconnect_.reset();
    file_.resetNmeaSentenceCounter();
    data_.track.startRun();
    data_.banks.reset();
    em31_.setFramesPerReading(1);
    status_.mapVisible = config_.gpsInput ? 1 : 0;
    if (!config_.gpsInput)
        config_.colourMapView = VIEW_POSITIONS;
}

StartStatus RunControl::start()
{
    if (starting_)
        return continueStart();
    if (status_.open())
        return StartStatus::Started;

    const SurveyConfig& c = config_;
    resetRun();
    status_.runMode = runModeOf(c.surveyMode);
    const Tick now = deps_.ticks.now();
    em31_.setLastFrameTick(now);
    em31_.setSupervisionTick(now);

    if (!c.instrumentEnabled && !c.gpsInput) {
        message(msg::BOTH_DISABLED_TITLE, msg::BOTH_DISABLED_TEXT);
        view_.redraw(RedrawTarget::MainWindow);
        return StartStatus::Failed;
    }
    if (c.instrumentEnabled && c.gpsInput && c.instrumentPort == c.gpsPort) {
        char text[160];
        std::snprintf(text, sizeof text, msg::SAME_PORT_FORMAT, c.gpsPort + 1);
        message(msg::SAME_PORT_TITLE, text);
        return StartStatus::Failed;
    }

    int errors = 0;
    if (c.instrumentEnabled && !openInstrumentPort())
        ++errors;
    if (c.gpsInput) {
        if (!gpsPort_)
            gpsPort_ = deps_.ports.createGpsPort();
        if (gpsPort_ &&
            OpenGpsPort(*gpsPort_, c, [this](const std::string& t, const std::string& x) { message(t, x); }))
            status_.gpsPortOpen = 1;
        else
            ++errors;
    }
    if (errors > 0) {
        closeInstrumentPort();
        closeGpsPort();
        return StartStatus::Failed;
    }

    if (!c.instrumentEnabled)
        return finishStart();

    if (c.component == COMPONENT_INPHASE)
        config_.colourMapView = VIEW_INPHASE;
    const Tick begin = deps_.ticks.now() - FIRST_FRAME_WAIT_HEAD_START_MS;
    em31_.setSupervisionTick(begin);
    em31_.setLastFrameTick(0);
    waitBegin_ = begin;
    firstFrameBase_ = em31_.counters().validFrames;
    em31_.start(*instrumentPort_, deps_.ticks);
    starting_ = true;
    return continueStart();
}

bool RunControl::openInstrumentPort()
{
    if (!instrumentPort_)
        instrumentPort_ = deps_.ports.createInstrumentPort();
    if (!instrumentPort_)
        return false;
    if (status_.instrumentPortState == 1) {
        // Still open from an earlier run: start from a clean, freshly opened port.
        em31_.stop();
        instrumentPort_->purge();
        instrumentPort_->close();
        status_.instrumentPortState = 0;
    }
    const ShowMessage report = [this](const std::string& t, const std::string& x) { message(t, x); };
    for (int attempt = 1; attempt <= INSTRUMENT_PORT_ATTEMPTS; ++attempt) {
        // USB adapters often refuse the first open after a replug; only the
        // last failure is worth the operator's attention.
        if (OpenInstrumentPort(*instrumentPort_, config_, attempt == INSTRUMENT_PORT_ATTEMPTS, report) == 1) {
            status_.instrumentPortState = 1;
            return true;
        }
        deps_.sleep(PORT_RETRY_WAIT_MS);
    }
    return false;
}

StartStatus RunControl::continueStart()
{
    if (!starting_)
        return status_.open() ? StartStatus::Started : StartStatus::Failed;

    // A frame stamped at tick 0 leaves lastFrameTick at 0, so the frame count decides too.
    const bool frameArrived = em31_.lastFrameTick() != 0 || em31_.counters().validFrames > firstFrameBase_;
    if (frameArrived) {
        starting_ = false;
        em31_.setSupervisionTick(deps_.ticks.now());
        setTimer(TIMER_PERIOD_MS);
        return finishStart();
    }
    if (ticksSince(deps_.ticks.now(), waitBegin_) < FIRST_FRAME_WAIT_MS)
        return StartStatus::Waiting;
    return failStart();
}

StartStatus RunControl::failStart()
{
    starting_ = false;
    message(msg::NO_FRAME_TITLE, msg::NO_FRAME_TEXT);
    closeInstrumentPort();
    closeGpsPort();
    return StartStatus::Failed;
}

StartStatus RunControl::startAndWait()
{
    StartStatus status = start();
    while (status == StartStatus::Waiting) {
        deps_.sleep(START_POLL_MS);
        status = continueStart();
    }
    return status;
}

StartStatus RunControl::finishStart()
{
    const SurveyConfig& c = config_;
    if (c.gpsInput) {
        data_.track.startRun();
        status_.gpsStarted = 1;
        data_.decoder.startRun(c);
        startGpsReader();
    }
    classWidth_ = z31::classWidth(c);

    Tick now = deps_.ticks.now();
    em31_.setSupervisionTick(now);
    em31_.setLastFrameTick(now);
    if (c.instrumentEnabled)
        setTimer(TIMER_PERIOD_MS);

    const RunScreen screen = screenFor(RunState::Monitoring);
    view_.showMainButtons(screen.mainButtonsShown());
    view_.showButtonSet(screen.buttons, screen.defaultButton);
    // With GPS the first fix of the run enables these (the track does it):
    // nothing that needs a position can be chosen before one arrived.
    view_.enableControls(RunControls::MonitoringButtons, screen.firstFixControlsEnabled);
    if (c.gpsInput)
        view_.enableControls(RunControls::ColourMapSelectors, false);
    if (c.instrumentEnabled)
        view_.applyLayout(screen.layout);

    status_.dipoleLetter = c.dipoleMode == DIPOLE_VERTICAL ? 'V' : 'H';

    now = deps_.ticks.now();
    em31_.setSupervisionTick(now);
    em31_.setLastFrameTick(now);
    view_.redraw(RedrawTarget::MainWindow);
    status_.runState = RunState::Monitoring;
    view_.showLoggingWindow(screen.loggingWindowShown());
    deps_.sleep(FIRST_DRAW_WAIT_MS);
    liveDisplay_ = true;
    view_.redraw(RedrawTarget::Profiles);
    view_.redraw(RedrawTarget::LoggingWindow);
    view_.redraw(RedrawTarget::EmptyProfiles);
    if (c.gpsInput)
        view_.redraw(RedrawTarget::MapFrame);
    showRunState();
    updateAudioTicks();
    if (nmeaThread_)
        nmeaThread_->start();
    return StartStatus::Started;
}

void RunControl::startGpsReader()
{
    handOver_ = std::make_unique<NmeaHandOver>([this](std::function<void()> task) { postToUi(std::move(task)); },
                                               gpsLink_.readerRunning);
    NmeaReaderHooks hooks;
    hooks.positionHandler =
        handOver_->wrap([this](std::string sentence, Tick arrivalTick) { onGpsPosition(sentence, arrivalTick); });
    hooks.dopHandler = handOver_->wrap([this](std::string sentence, Tick) { onGpsDilution(sentence); });
    disconnectAlarm_.store(config_.disconnectAlarm);
    // The reader thread reads the operator's choice through an atomic, so
    // Audio Options takes effect during the run.
    hooks.connectionAlarm = [this] {
        AlertOptions options;
        options.disconnectAlarm = disconnectAlarm_.load();
        playAlertFor(deps_.alerts, AlertEvent::GpsSilent, options);
    };
    hooks.clearGpsPanel = [this] {
        postToUi([this] {
            if (status_.open())
                view_.clearGpsPanel();
        });
    };
    hooks.recorder = &nmeaRecorder_;
    // The reader reopens its port after a silence on its own thread and goes
    // on trying behind the message; a failure and a success are shown on the
    // UI thread.
    auto open = NmeaReaderThread::gpsPortOpener(config_, [this](const std::string& title, const std::string& text) {
        postToUi([this, title, text] { onGpsPortFailed(title, text); });
    });
    auto reopen = [this, open = std::move(open)](SerialPort& port) {
        open(port);
        if (port.isOpen())
            postToUi([this] { onGpsPortBack(); });
    };
    nmeaThread_ = std::make_unique<NmeaReaderThread>(gpsLink_, status_.runMode, NmeaReaderSettings::fromConfig(config_),
                                                     std::move(hooks), *gpsPort_, deps_.ticks, std::move(reopen));
}

void RunControl::stopGpsReader()
{
    if (nmeaThread_) {
        nmeaThread_->stop();
        nmeaThread_.reset();
    }
    handOver_.reset();
}

void RunControl::stopInstrumentReader() { em31_.stop(); }

void RunControl::closeInstrumentPort()
{
    // Closing first makes the reader's current read return at once.
    if (instrumentPort_)
        instrumentPort_->close();
    em31_.stop();
    status_.instrumentPortState = 0;
}

void RunControl::closeGpsPort()
{
    if (gpsPort_)
        gpsPort_->close();
    status_.gpsPortOpen = 0;
}

// ---------------------------------------------------------------------------
// Commands

void RunControl::firstButton()
{
    switch (status_.runState.load()) {
    case RunState::Monitoring: file(); break;
    case RunState::StandBy:
        if (status_.dataFileFailed)
            file();
        else
            go();
        break;
    case RunState::Logging: pause(); break;
    default: break;
    }
}

void RunControl::file()
{
    const RunState state = status_.runState;
    const bool replacing = state == RunState::StandBy && status_.dataFileFailed;
    if (state != RunState::Monitoring && !replacing)
        return;

    liveDisplay_ = false;
    if (replacing)
        file_.close(); // closed when the failure was handled; a no-op then
    // The creation step shows its own messages, "File not from Zandor31
    // program" among them.
    const int result = deps_.files.createDataFile(file_);
    deps_.sleep(AFTER_FILE_DIALOG_WAIT_MS);
    if (file_.isOpen())
        view_.enableControls(RunControls::MapPanButtons, true);

    bool standBy = result == 0 && file_.isOpen();
    bool replayFailed = false;
    bool appended = false;
    if (result == 1 && file_.isOpen() && deps_.files.checkAppend(file_) && deps_.files.startAppendedPart(file_)) {
        appended = true;
        if (config_.gpsInput) {
            view_.redraw(RedrawTarget::MapFrame);
            if (!deps_.files.replayAppendedFile(file_)) {
                file_.close();
                replayFailed = true;
            }
        }
        standBy = !replayFailed;
    }

    if (standBy) {
        status_.dataFileFailed = false;
        reconnect_.newFile();
        startChecksOnFile(appended);
        nmeaRecorder_.rearm();
        status_.runState = RunState::StandBy;
        view_.showButtonSet(screenFor(RunState::StandBy).buttons, 0);
        view_.redraw(RedrawTarget::LoggingWindow);
    }
    if (!replayFailed) {
        const std::string name = file_.isOpen() ? Paths::toText(file_.path().filename()) : std::string();
        view_.showFileName("File: " + name);
        showRunState();
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.redraw(RedrawTarget::LoggingWindow);
    liveDisplay_ = true;
    showCoverage(std::nullopt);
    view_.focusLoggingWindow();
}

void RunControl::go()
{
    if (status_.runState != RunState::StandBy || status_.dataFileFailed)
        return;
    if (status_.mapEdgeState == MAP_EDGE_WARNED) {
        playAlertFor(deps_.alerts, AlertEvent::GoRefusedMapTooSmall, config_);
        message(msg::WARNING_TITLE, msg::GO_MAP_TOO_SMALL_TEXT);
        return;
    }

    if (deps_.resetBarTrack)
        deps_.resetBarTrack();
    status_.reviewMode = 0;
    liveDisplay_ = false;
    view_.enableControls(RunControls::MapButtons, false);
    const Tick now = deps_.ticks.now();
    status_.goTick = now;

    view_.showStatus(runStatusText(RunState::Logging, status_.runMode));
    const RunScreen screen = screenFor(RunState::Logging);
    view_.applyLayout(screen.layout);
    prepareReaderAfterGo();
    view_.showButtonSet(screen.buttons, screen.defaultButton);

    data_.banks.reset();
    status_.recordReading = RECORD_READING_NO;
    // The NMEA reader writes a sentence when the state is Logging and the
    // sentence is not older than the run-start tick: the tick must be in
    // place before the state says Logging, or sentences of the pause get in.
    file_.setRunStartTick(now);
    status_.runState = RunState::Logging;
    syncer_.start();
    updateAudioTicks();
    view_.redraw(RedrawTarget::GpsPanel);
    view_.resetCurvePosition();

    if (!file_.writeEventRecord(msg::STARTED_EVENT, EVENT_MARK)) {
        onDataFileWriteFailed();
        return;
    }
    if (!quality_)
        startQualityChecks();
    liveDisplay_ = true;
    showCoverage(std::nullopt);
    view_.focusLoggingWindow();
}

void RunControl::prepareReaderAfterGo()
{
    switch (status_.runMode.load()) {
    case RunMode::Wheel:
        setTimer(0); // no supervision while the wheel paces the readings
        em31_.resetFrameCounter();
        em31_.setFramesPerReading(1);
        break;
    case RunMode::Manual:
        em31_.resetFrameCounter();
        em31_.setFramesPerReading(1);
        break;
    default:
        em31_.resetFrameCounter();
        em31_.setFramesPerReading(framesPerReadingFor(config_.readingPeriod));
        break;
    }
}

void RunControl::pause()
{
    if (!status_.logging())
        return;
    bool writeFailed = false;
    enterStandBy(true, writeFailed);
    if (writeFailed)
        onDataFileWriteFailed();
}

void RunControl::enterStandBy(bool writeRecords, bool& writeFailed)
{
    status_.runState = RunState::StandBy;
    // Stand By writes only what it flushes itself.
    syncer_.stop();
    updateAudioTicks();
    view_.redraw(RedrawTarget::GpsPanel);
    liveDisplay_ = false;

    if (writeRecords) {
        const char* text =
            status_.mapEdgeState == MAP_EDGE_TRACK_AT_EDGE ? msg::PAUSED_AT_MAP_BORDER_EVENT : msg::PAUSED_EVENT;
        // Everything written so far goes to the disk at every pause.
        writeFailed = !file_.writeEventRecord(text, EVENT_MARK) || !file_.flush();
    }

    const RunScreen screen = screenFor(RunState::StandBy);
    view_.applyLayout(screen.layout);
    prepareReaderAfterPause();
    status_.elapsedBeforeGo = status_.elapsedMs;

    view_.showButtonSet(screen.buttons, screen.defaultButton);
    if (status_.mapVisible)
        view_.enableControls(RunControls::MapButtonsNoZoom, true);
    showRunState();

    if (status_.mapEdgeState == MAP_EDGE_TRACK_AT_EDGE) {
        status_.mapEdgeState = MAP_EDGE_WARNED;
        playAlertFor(deps_.alerts, AlertEvent::PauseAfterMapBorder, config_);
        message(msg::WARNING_TITLE, msg::PAUSE_MAP_BORDER_TEXT);
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.focusLoggingWindow();
    liveDisplay_ = true;
    showCoverage(std::nullopt); // the last second's bars too
}

void RunControl::prepareReaderAfterPause()
{
    if (status_.runMode == RunMode::Wheel) {
        if (status_.instrumentPortState == 1)
            sendWheelStop();
        else
            setTimer(WHEEL_PAUSE_TIMER_PERIOD_MS); // a lost port is still looked after
        return;
    }
    // Auto and Manual: every frame is shown while paused.
    em31_.resetFrameCounter();
    em31_.setFramesPerReading(1);
}

void RunControl::sendWheelStop()
{
    // The command exchange reads the instrument port itself, so the reader
    // is held (stopped and joined) until the stop command is through.
    em31_.stop();
    SerialPort& port = *instrumentPort_;
    port.purge();
    InstrumentCommandPort link{
        port,
        [this, &port] {
            return OpenInstrumentPort(port, config_, true,
                                      [this](const std::string& t, const std::string& x) { message(t, x); }) == 1;
        },
        deps_.ticks, deps_.sleep};
    int acknowledgementKind = 0;
    SendInstrumentCommand(link, 'H', 'X', 0, acknowledgementKind);
    deps_.sleep(AFTER_WHEEL_STOP_WAIT_MS);
    if (port.isOpen())
        em31_.start(port, deps_.ticks);
    setTimer(WHEEL_PAUSE_TIMER_PERIOD_MS);
    em31_.setSupervisionTick(deps_.ticks.now());
}

bool RunControl::exitCommand()
{
    // Exit is offered in Monitoring and Stand By only; while logging the
    // operator pauses first.
    if (!status_.open() || status_.logging())
        return false;
    liveDisplay_ = false;
    if (exitLogging(0) == 1) {
        if (status_.reviewMode) {
            status_.reviewMode = 0;
            view_.leaveReview();
        }
        const RunScreen screen = screenFor(RunState::Closed);
        view_.showButtonSet(screen.buttons, screen.defaultButton);
        view_.showMainButtons(screen.mainButtonsShown());
        config_.currentStation = config_.setupStartStation;
        view_.redraw(RedrawTarget::MainWindow);
        liveDisplay_ = true;
        return true;
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.focusLoggingWindow();
    liveDisplay_ = true;
    return false;
}

int RunControl::exitLogging(int quiet)
{
    file_.setRunStartTick(0);
    liveDisplay_ = false;

    if (starting_) {
        // The program closes while the first frame is awaited.
        starting_ = false;
        closeInstrumentPort();
        closeGpsPort();
        return 1;
    }
    if (!status_.open())
        return 1;

    const RunState state = status_.runState;
    if (state != RunState::Monitoring && quiet == 0) {
        if (view_.showMessage(msg::CONFIRM_EXIT_TITLE, msg::CONFIRM_EXIT_TEXT, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            status_.runState = RunState::StandBy;
            view_.redraw(RedrawTarget::LoggingWindow);
            view_.redraw(RedrawTarget::Profiles);
            view_.focusLoggingWindow();
            return 0;
        }
    }
    const bool fileWasOpen = state != RunState::Monitoring || file_.isOpen();

    if (config_.instrumentEnabled)
        setTimer(0);
    // The readers go before the file closes, so a quiet exit while logging
    // cannot leave a sentence half way to a closed file.
    stopGpsReader();
    closeGpsPort();
    status_.gpsStarted = 0;
    closeInstrumentPort();
    syncer_.stop();
    if (file_.isOpen()) {
        // A quiet exit while logging (the program closing) has not paused:
        // what it wrote goes to disk before the file closes.
        if (state == RunState::Logging)
            file_.flush();
        file_.close();
    }

    status_.elapsedBeforeGo = 0;
    status_.goTick = 0;
    if (fileWasOpen) {
        data_.track.gpsPositionCount = 0;
        status_.lineReadingCount = 0;
        status_.totalReadingCount = 0;
        status_.lineCount = 0;
    }
    status_.dataFileFailed = false;
    status_.recordReading = RECORD_READING_NO;
    status_.runState = RunState::Closed;
    updateAudioTicks();
    // However the run ends, its background files and their temporary files go.
    if (deps_.dropBackgroundFiles)
        deps_.dropBackgroundFiles();
    view_.showLoggingWindow(screenFor(RunState::Closed).loggingWindowShown());
    view_.redraw(RedrawTarget::MainWindow);
    return 1;
}

// ---------------------------------------------------------------------------
// Messages of the readers and the timer

void RunControl::onReadingMessage(const ReadingNotice& notice)
{
    // Readings that arrive while the start sequence waits, or after the run
    // ended, belong to no run.
    if (!status_.open())
        return;
    // The break ends before the first reading through the reopened port, so
    // the file has its end ahead of the readings that follow it.
    if (reconnect_.reconnectedBy(em31_.counters().validFrames))
        finishReconnection();
    ReadingContext ctx{status_, config_, data_.banks, file_, classWidth_, deps_.ticks.now()};
    const std::optional<ReadingOutcome> outcome = handleReadingNotice(notice, readingNotices_, ctx);
    if (!outcome)
        return;
    if (liveDisplay_)
        view_.showReading(outcome->display);
    if (outcome->status == ReadingStatus::WriteFailed) {
        onDataFileWriteFailed();
        return;
    }
    if (outcome->status == ReadingStatus::Recorded)
        checkReadingQuality(outcome->display.reading, notice.frame.tick);
}

void RunControl::onGpsPosition(const std::string& sentence, Tick arrivalTick)
{
    if (!status_.open())
        return;
    FixContext ctx{data_, config_};
    ctx.renderer = deps_.renderer;
    ctx.recorder = deps_.recorder;
    ctx.liveGrid = deps_.liveGrid;
    ctx.liveDisplay = liveDisplay_;
    ctx.speedBarWidth = speedBarWidth_;
    ctx.connectionBroken = gpsLink_.connectionBroken.load();
    FixOutcome outcome = handleFix(sentence, arrivalTick, ctx);
    const std::vector<QualityWarning> warnings = checkFixQuality(outcome.display, arrivalTick);
    view_.showFix(outcome.display);
    if (outcome.maskWarning)
        playAlertFor(deps_.alerts, AlertEvent::GpsMaskFailed, config_);
    if (quality_) {
        deliver(warnings);
        showQualityLine();
        showCoverage(deps_.ticks.now());
    }
    if (outcome.limitReached)
        onPositionLimit();
}

void RunControl::onGpsDilution(const std::string& sentence)
{
    if (!status_.open())
        return;
    const DilutionResult r = data_.decoder.decodeDilution(sentence);
    if (liveDisplay_)
        view_.showDilution(r.text);
}

void RunControl::onPositionLimit()
{
    // Recording stops at once. This runs inside the position hand-over, with
    // the NMEA reader waiting for it, so the reader is stopped afterwards by a
    // task of its own rather than joined from here.
    status_.runState = RunState::Monitoring;
    liveDisplay_ = false;
    updateAudioTicks();
    if (config_.instrumentEnabled)
        setTimer(0);
    postToUi([this] {
        stopGpsReader();
        stopInstrumentReader();
        if (file_.isOpen())
            file_.flush();
        message(POSITION_LIMIT_TITLE, POSITION_LIMIT_TEXT);
        view_.quitProgram();
    });
}

void RunControl::onSupervisionTimer()
{
    if (!supervision_ || !status_.open())
        return;
    const SupervisionOutcome outcome = supervision_->onTimer(deps_.ticks.now(), status_.runState);
    if (outcome.recordWritten)
        reconnect_.breakRecorded();
    if (outcome.writeFailed)
        onDataFileWriteFailed();
    superviseInstrumentPort();
}

void RunControl::superviseInstrumentPort()
{
    // Only while a data file may be at stake; the start sequence and
    // Monitoring leave a lost port to the operator.
    const RunState state = status_.runState;
    if (!config_.instrumentEnabled || !instrumentPort_ || (state != RunState::StandBy && state != RunState::Logging))
        return;
    const InstrumentReconnect::LinkFacts facts{deps_.ticks.now(), em31_.supervisionTick(), em31_.running(),
                                               em31_.counters().validFrames};
    switch (reconnect_.onTimer(facts)) {
    case InstrumentReconnect::Step::Wait: break;
    case InstrumentReconnect::Step::Reopen: reopenInstrumentPort(); break;
    case InstrumentReconnect::Step::Reconnected: finishReconnection(); break;
    }
}

void RunControl::reopenInstrumentPort()
{
    // The reader goes first: on a stalled port it is still reading, and it must
    // never be left reading a closed handle.
    em31_.stop();
    instrumentPort_->close();
    status_.instrumentPortState = 0;
    // The same COM number with the start's line settings, quietly: the notice
    // already says the connection is lost, and a message box every 3 s would
    // hold the run.
    if (OpenInstrumentPort(*instrumentPort_, config_, false, [](const std::string&, const std::string&) {}) != 1)
        return;
    status_.instrumentPortState = 1;
    reconnect_.reopened(em31_.counters().validFrames);
    // start() empties the frame finder and the frame counter and the reader
    // purges the port, so no reading is made of bytes from both sides of the break.
    em31_.start(*instrumentPort_, deps_.ticks);
}

void RunControl::finishReconnection()
{
    const bool breakRecorded = reconnect_.finishReconnection();
    if (deps_.supervisionView)
        deps_.supervisionView->showInstrumentReconnected();
    // Only a file that holds the break gets its end, so the two always pair.
    if (breakRecorded && file_.isOpen() && !status_.dataFileFailed &&
        !file_.writeEventRecord(INSTRUMENT_RECONNECTED_EVENT, EVENT_MARK))
        onDataFileWriteFailed();
}

void RunControl::onDataFileWriteFailed()
{
    // Once per file: further failures of the same file add nothing.
    if (!status_.open() || status_.dataFileFailed || status_.runState == RunState::Monitoring)
        return;
    const std::string reason = file_.lastError();
    const std::string path = Paths::toText(file_.path());

    if (status_.logging()) {
        bool ignored = false;
        enterStandBy(false, ignored);
    }
    // What is on disk stays as it is: every record went in whole or not at
    // all. Closing keeps the NMEA reader and every later writer off the file.
    file_.close();
    status_.dataFileFailed = true;
    view_.showButtonSet(screenFor(status_.runState).buttons, 0); // "&File" leads to a new file
    showRunState();
    message(msg::WARNING_TITLE, std::string(msg::WRITE_FAILED_FIRST_LINE) + "\r\n" + path + "\r\n" + reason + "\r\n" +
                                    msg::WRITE_FAILED_LAST_LINE);
    view_.focusLoggingWindow();
}

bool RunControl::writeLineHeader()
{
    if (!file_.writeLineHeader(config_.surveyLine, config_.startStation, config_.lineDirection,
                               config_.stationIncrement) ||
        !file_.writeTimeMark() || !file_.flush()) {
        onDataFileWriteFailed();
        return false;
    }
    return true;
}

void RunControl::updateClassWidth() { classWidth_ = z31::classWidth(config_); }

} // namespace z31
