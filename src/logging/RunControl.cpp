#include "logging/RunControl.h"

#include "datafile/DataFile.h"
#include "gps/GpsMask.h"
#include "gps/GpsPortOpening.h"
#include "instrument/InstrumentPortOpening.h"
#include "logging/AlertRules.h"
#include "logging/ReadingHandler.h"
#include "logging/RunMessages.h"
#include "map/ColourScale.h"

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
      sink_(deps_.trackSink ? *deps_.trackSink : static_cast<TrackSink&>(nullSink_)),
      nmeaRecorder_(deps_.dataFile, [this] { postToUi([this] { onDataFileWriteFailed(); }); })
{
    // Both run on the reader thread: the reading is handled on the UI thread,
    // and the tick sound goes straight to the player, which never blocks.
    em31_.setReadingCallback([this] { postToUi([this] { onReadingMessage(); }); });
    em31_.setAlertCallback([this](std::string_view clip) { deps_.alerts.playAlert(clip); });
    if (deps_.supervisionView)
        supervision_ = std::make_unique<ConnectionSupervision>(em31_, file_, *deps_.supervisionView,
                                                               deps_.alerts, config_);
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

void RunControl::message(const std::string& title, const std::string& text)
{
    view_.showMessage(title, text, MessageButtons::Ok);
}

void RunControl::setTimer(int periodMs)
{
    timerPeriodMs_ = periodMs;
    view_.setSupervisionTimer(periodMs);
}

void RunControl::updateAudioTicks()
{
    em31_.setAudioTicksActive(audioTicksActive(config_.audioTicks, window_.runState, window_.runMode));
}

void RunControl::showRunState() { view_.showStatus(runStatusText(window_.runState, window_.runMode)); }

// ---------------------------------------------------------------------------
// Start sequence

void RunControl::resetRun()
{
    window_.reviewMode = 0;
    window_.recordReading = 0;
    window_.dataFileFailed = false;
    file_.resetNmeaSentenceCounter();
    track_.startRun();
    banks_.reset();
    em31_.setFramesPerReading(1);
    window_.mapVisible = config_.gpsInput ? 1 : 0;
    if (!config_.gpsInput)
        config_.colourMapView = 0;
}

StartStatus RunControl::start()
{
    if (starting_)
        return continueStart();
    if (window_.open())
        return StartStatus::Started;

    const SurveyConfig& c = config_;
    resetRun();
    window_.runMode = c.surveyMode;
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
        if (gpsPort_ && OpenGpsPort(*gpsPort_, c, [this](const std::string& t, const std::string& x) { message(t, x); }))
            window_.gpsPortOpen = 1;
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

    if (c.component == 1)
        config_.colourMapView = 2;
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
    if (window_.instrumentPortState == 1) {
        // Still open from an earlier run: start from a clean, freshly opened port.
        em31_.stop();
        instrumentPort_->purge();
        instrumentPort_->close();
        window_.instrumentPortState = 0;
    }
    const ShowMessage report = [this](const std::string& t, const std::string& x) { message(t, x); };
    for (int attempt = 1; attempt <= INSTRUMENT_PORT_ATTEMPTS; ++attempt) {
        // USB adapters often refuse the first open after a replug; only the
        // last failure is worth the operator's attention.
        if (OpenInstrumentPort(*instrumentPort_, config_, attempt == INSTRUMENT_PORT_ATTEMPTS, report) == 1) {
            window_.instrumentPortState = 1;
            return true;
        }
        deps_.sleep(PORT_RETRY_WAIT_MS);
    }
    return false;
}

StartStatus RunControl::continueStart()
{
    if (!starting_)
        return window_.open() ? StartStatus::Started : StartStatus::Failed;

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
        track_.startRun();
        window_.gpsStarted = 1;
        decoder_.startRun(c);
        startGpsReader();
    }
    classWidth_ = z31::classWidth(c);

    Tick now = deps_.ticks.now();
    em31_.setSupervisionTick(now);
    em31_.setLastFrameTick(now);
    if (c.instrumentEnabled)
        setTimer(TIMER_PERIOD_MS);

    view_.showMainButtons(false);
    window_.focusedButton = 0;
    view_.showButtonSet(ButtonSet::Monitoring, 0);
    // With GPS the first fix of the run enables these (the track does it):
    // nothing that needs a position can be chosen before one arrived.
    view_.enableControls(RunControls::MonitoringButtons, !c.gpsInput);
    if (c.gpsInput)
        view_.enableControls(RunControls::ColourMapSelectors, false);
    if (c.instrumentEnabled)
        view_.applyLayout(RunLayout::Full);

    window_.dipoleLetter = c.dipoleMode == 0 ? 'V' : 'H';

    now = deps_.ticks.now();
    em31_.setSupervisionTick(now);
    em31_.setLastFrameTick(now);
    view_.redraw(RedrawTarget::MainWindow);
    window_.activeWindow = ACTIVE_LOGGING_WINDOW;
    window_.runState = RUN_STATE_MONITORING;
    view_.showLoggingWindow(true);
    deps_.sleep(FIRST_DRAW_WAIT_MS);
    window_.displayEnabled = 1;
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
    hooks.positionHandler = handOver_->wrap([this](std::string sentence) { onGpsPosition(sentence); });
    hooks.dopHandler = handOver_->wrap([this](std::string sentence) { onGpsDilution(sentence); });
    hooks.alert = [this](std::string_view clip) { deps_.alerts.playAlert(clip); };
    hooks.clearGpsPanel = [this] {
        postToUi([this] {
            if (window_.open())
                view_.clearGpsPanel();
        });
    };
    hooks.recorder = &nmeaRecorder_;
    // The reader reopens its port after a silence on its own thread; a failure
    // is shown on the UI thread.
    auto reopen = NmeaReaderThread::gpsPortOpener(config_, [this](const std::string& title, const std::string& text) {
        postToUi([this, title, text] { message(title, text); });
    });
    nmeaThread_ = std::make_unique<NmeaReaderThread>(gpsLink_, window_.runState, window_.runMode,
                                                     NmeaReaderSettings::fromConfig(config_), std::move(hooks),
                                                     *gpsPort_, deps_.ticks, std::move(reopen));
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
    window_.instrumentPortState = 0;
}

void RunControl::closeGpsPort()
{
    if (gpsPort_)
        gpsPort_->close();
    window_.gpsPortOpen = 0;
}

// ---------------------------------------------------------------------------
// Commands

void RunControl::firstButton()
{
    switch (window_.runState.load()) {
    case RUN_STATE_MONITORING: file(); break;
    case RUN_STATE_STAND_BY:
        if (window_.dataFileFailed)
            file();
        else
            go();
        break;
    case RUN_STATE_LOGGING: pause(); break;
    default: break;
    }
}

void RunControl::file()
{
    const int state = window_.runState;
    const bool replacing = state == RUN_STATE_STAND_BY && window_.dataFileFailed;
    if (state != RUN_STATE_MONITORING && !replacing)
        return;

    window_.displayEnabled = 0;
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
    if (result == 1 && file_.isOpen() && deps_.files.checkAppend(file_) && deps_.files.startAppendedPart(file_)) {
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
        window_.dataFileFailed = false;
        nmeaRecorder_.rearm();
        window_.runState = RUN_STATE_STAND_BY;
        window_.focusedButton = 0;
        view_.showButtonSet(ButtonSet::StandBy, 0);
        view_.redraw(RedrawTarget::LoggingWindow);
    }
    if (!replayFailed) {
        const std::string name = file_.isOpen() ? file_.path().filename().string() : std::string();
        view_.showFileName("File: " + name);
        showRunState();
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.redraw(RedrawTarget::LoggingWindow);
    window_.displayEnabled = 1;
    view_.focusLoggingWindow();
}

void RunControl::go()
{
    if (window_.runState != RUN_STATE_STAND_BY || window_.dataFileFailed)
        return;
    if (window_.mapEdgeState == MAP_EDGE_WARNED) {
        playAlertFor(deps_.alerts, AlertEvent::GoRefusedMapTooSmall, config_);
        message(msg::WARNING_TITLE, msg::GO_MAP_TOO_SMALL_TEXT);
        return;
    }

    view_.resetMapTrack();
    window_.reviewMode = 0;
    window_.displayEnabled = 0;
    view_.enableControls(RunControls::MapButtons, false);
    const Tick now = deps_.ticks.now();
    window_.goTick = now;

    view_.showStatus(runStatusText(RUN_STATE_LOGGING, window_.runMode));
    view_.applyLayout(RunLayout::WithoutMenuButtons);
    prepareReaderAfterGo();
    view_.showButtonSet(ButtonSet::Logging, 0);
    window_.focusedButton = 0;

    banks_.reset();
    window_.recordReading = 0;
    // The NMEA reader writes a sentence when the state is Logging and the
    // sentence is not older than the run-start tick: the tick must be in
    // place before the state says Logging, or sentences of the pause get in.
    file_.setRunStartTick(now);
    window_.runState = RUN_STATE_LOGGING;
    updateAudioTicks();
    view_.redraw(RedrawTarget::GpsPanel);
    view_.resetCurvePosition();

    if (!file_.writeEventRecord(msg::STARTED_EVENT, EVENT_MARK)) {
        onDataFileWriteFailed();
        return;
    }
    window_.displayEnabled = 1;
    view_.focusLoggingWindow();
}

void RunControl::prepareReaderAfterGo()
{
    switch (window_.runMode.load()) {
    case RUN_MODE_WHEEL:
        setTimer(0); // no supervision while the wheel paces the readings
        em31_.resetFrameCounter();
        em31_.setFramesPerReading(1);
        break;
    case RUN_MODE_MANUAL:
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
    if (!window_.logging())
        return;
    bool writeFailed = false;
    enterStandBy(true, writeFailed);
    if (writeFailed)
        onDataFileWriteFailed();
}

void RunControl::enterStandBy(bool writeRecords, bool& writeFailed)
{
    window_.runState = RUN_STATE_STAND_BY;
    updateAudioTicks();
    view_.redraw(RedrawTarget::GpsPanel);
    window_.displayEnabled = 0;

    if (writeRecords) {
        const char* text = window_.mapEdgeState == MAP_EDGE_TRACK_AT_EDGE ? msg::PAUSED_AT_MAP_BORDER_EVENT
                                                                          : msg::PAUSED_EVENT;
        // Everything written so far goes to the disk at every pause.
        writeFailed = !file_.writeEventRecord(text, EVENT_MARK) || !file_.flush();
    }

    view_.applyLayout(RunLayout::Full);
    prepareReaderAfterPause();
    window_.elapsedBeforeGo = window_.elapsedMs;

    window_.focusedButton = 0;
    view_.showButtonSet(ButtonSet::StandBy, 0);
    if (window_.mapVisible)
        view_.enableControls(RunControls::MapButtonsNoZoom, true);
    showRunState();

    if (window_.mapEdgeState == MAP_EDGE_TRACK_AT_EDGE) {
        window_.mapEdgeState = MAP_EDGE_WARNED;
        playAlertFor(deps_.alerts, AlertEvent::PauseAfterMapBorder, config_);
        message(msg::WARNING_TITLE, msg::PAUSE_MAP_BORDER_TEXT);
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.focusLoggingWindow();
    window_.displayEnabled = 1;
}

void RunControl::prepareReaderAfterPause()
{
    if (window_.runMode == RUN_MODE_WHEEL) {
        if (window_.instrumentPortState == 1)
            sendWheelStop();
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
    if (!window_.open() || window_.logging())
        return false;
    window_.displayEnabled = 0;
    if (exitLogging(0) == 1) {
        clearTemporaryFiles();
        view_.clearBackgroundFiles();
        if (window_.reviewMode) {
            window_.reviewMode = 0;
            view_.leaveReview();
        }
        window_.focusedButton = 0;
        view_.showButtonSet(ButtonSet::Monitoring, 0);
        view_.showMainButtons(true);
        config_.currentStation = config_.startStation;
        window_.activeWindow = ACTIVE_MAIN_WINDOW;
        view_.redraw(RedrawTarget::MainWindow);
        window_.displayEnabled = 1;
        return true;
    }
    view_.redraw(RedrawTarget::Profiles);
    view_.focusLoggingWindow();
    window_.displayEnabled = 1;
    return false;
}

int RunControl::exitLogging(int quiet)
{
    file_.setRunStartTick(0);
    window_.displayEnabled = 0;

    if (starting_) {
        // The program closes while the first frame is awaited.
        starting_ = false;
        closeInstrumentPort();
        closeGpsPort();
        return 1;
    }
    if (!window_.open())
        return 1;

    const int state = window_.runState;
    if (state != RUN_STATE_MONITORING && quiet == 0) {
        if (view_.showMessage(msg::CONFIRM_EXIT_TITLE, msg::CONFIRM_EXIT_TEXT, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            window_.runState = RUN_STATE_STAND_BY;
            view_.redraw(RedrawTarget::LoggingWindow);
            view_.redraw(RedrawTarget::Profiles);
            view_.focusLoggingWindow();
            return 0;
        }
    }
    const bool fileWasOpen = state != RUN_STATE_MONITORING || file_.isOpen();

    if (config_.instrumentEnabled)
        setTimer(0);
    // The readers go before the file closes, so a quiet exit while logging
    // cannot leave a sentence half way to a closed file.
    stopGpsReader();
    closeGpsPort();
    window_.gpsStarted = 0;
    closeInstrumentPort();
    if (file_.isOpen())
        file_.close();

    window_.elapsedBeforeGo = 0;
    window_.goTick = 0;
    if (fileWasOpen) {
        track_.gpsPositionCount = 0;
        window_.lineReadingCount = 0;
        window_.totalReadingCount = 0;
        window_.lineCount = 0;
    }
    window_.dataFileFailed = false;
    window_.recordReading = 0;
    window_.runState = RUN_STATE_CLOSED;
    updateAudioTicks();
    view_.showLoggingWindow(false);
    view_.redraw(RedrawTarget::MainWindow);
    return 1;
}

void RunControl::clearTemporaryFiles()
{
    if (deps_.tempFolder.empty())
        return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(deps_.tempFolder, error)) {
        std::error_code fileError;
        if (entry.is_regular_file(fileError))
            std::filesystem::remove(entry.path(), fileError);
    }
}

// ---------------------------------------------------------------------------
// Messages of the readers and the timer

void RunControl::onReadingMessage()
{
    // Readings that arrive while the start sequence waits, or after the run
    // ended, belong to no run.
    if (!window_.open())
        return;
    ReadingContext ctx{window_, config_, banks_, file_, classWidth_, deps_.ticks.now()};
    const std::optional<ReadingOutcome> outcome = handleReadingMessage(em31_, ctx);
    if (!outcome)
        return;
    if (window_.displayEnabled)
        view_.showReading(outcome->display);
    if (outcome->status == ReadingStatus::WriteFailed)
        onDataFileWriteFailed();
}

TrackContext RunControl::trackContext() const
{
    TrackContext ctx;
    ctx.runState = window_.runState;
    ctx.runMode = window_.runMode;
    ctx.displayEnabled = window_.displayEnabled != 0;
    ctx.reviewMode = window_.reviewMode != 0;
    ctx.colourMapView = config_.colourMapView;
    ctx.instrumentEnabled = config_.instrumentEnabled != 0;
    ctx.mapUnits = config_.mapUnits;
    ctx.speedUnits = config_.speedUnits;
    ctx.speedBarMax = config_.speedBarMax;
    ctx.speedBarWidth = speedBarWidth_;
    return ctx;
}

void RunControl::onGpsPosition(const std::string& sentence)
{
    if (!window_.open())
        return;
    const PositionResult r = decoder_.decodePosition(sentence, config_, gpsLink_.connectionBroken.load());
    if (window_.displayEnabled)
        view_.showGpsPosition(r);
    if (r.playWarning)
        deps_.alerts.playAlert(SOUND_GPSWARNING);
    if (r.valid) {
        validPositionReceived_ = true;
        track_.update(r.northing, r.easting, r.timeOfDay, trackContext(), banks_, sink_);
    }
    if (track_.countPosition(trackContext(), sink_))
        onPositionLimit();
}

void RunControl::onGpsDilution(const std::string& sentence)
{
    if (!window_.open())
        return;
    const DilutionResult r = decoder_.decodeDilution(sentence);
    if (window_.displayEnabled)
        view_.showDilution(r.text);
}

void RunControl::onPositionLimit()
{
    // Recording stops at once. This runs inside the position hand-over, with
    // the NMEA reader waiting for it, so the reader is stopped afterwards by a
    // task of its own rather than joined from here.
    window_.runState = RUN_STATE_MONITORING;
    window_.displayEnabled = 0;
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
    if (!supervision_ || !window_.open())
        return;
    const SupervisionOutcome outcome = supervision_->onTimer(deps_.ticks.now(), window_.runState);
    if (outcome.writeFailed)
        onDataFileWriteFailed();
}

void RunControl::onDataFileWriteFailed()
{
    // Once per file: further failures of the same file add nothing.
    if (!window_.open() || window_.dataFileFailed || window_.runState == RUN_STATE_MONITORING)
        return;
    const std::string reason = file_.lastError();
    const std::string path = file_.path().string();

    if (window_.logging()) {
        bool ignored = false;
        enterStandBy(false, ignored);
    }
    // What is on disk stays as it is: every record went in whole or not at
    // all. Closing keeps the NMEA reader and every later writer off the file.
    file_.close();
    window_.dataFileFailed = true;
    window_.focusedButton = 0;
    view_.showButtonSet(ButtonSet::Monitoring, 0); // "&File" leads to a new file
    showRunState();
    message(msg::WARNING_TITLE, std::string(msg::WRITE_FAILED_FIRST_LINE) + "\r\n" + path + "\r\n" + reason +
                                    "\r\n" + msg::WRITE_FAILED_LAST_LINE);
    view_.focusLoggingWindow();
}

bool RunControl::writeLineHeader()
{
    if (!file_.writeLineHeader(config_.surveyLine, config_.startStation, config_.lineDirection,
                               config_.stationIncrement) ||
        !file_.flush()) {
        onDataFileWriteFailed();
        return false;
    }
    return true;
}

void RunControl::updateClassWidth() { classWidth_ = z31::classWidth(config_); }

} // namespace z31
