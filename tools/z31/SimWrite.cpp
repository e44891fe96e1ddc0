/*
 * Plays a survey in simulated time and lets the program's own readers and handlers write the data
 * file. The main loop merges two streams, instrument frames and GPS sentences, by due time; each
 * step sets the shared tick clock before its bytes are fed. Callbacks then decode positions, take
 * up readings and write records, while problems are only flagged and examined between steps. After
 * each step a small state check moves the run from Monitoring through File and Go to Logging, and
 * ends it at the wanted epoch count, the position limit or an error. Both streams read the same
 * walker, so field and position belong to one walk.
 */
#include "SimWrite.h"

#include "SimEm31.h"
#include "SimField.h"
#include "SimNmea.h"
#include "SimWalker.h"

#include "config/SettingValues.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileCreation.h"
#include "datafile/FilePicker.h"
#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"
#include "instrument/Em31Link.h"
#include "logging/DataFileSteps.h"
#include "logging/FixHandler.h"
#include "logging/MapTrackRecorder.h"
#include "logging/ReadingHandler.h"
#include "logging/RunData.h"
#include "logging/RunMessages.h"
#include "logging/RunNmeaRecorder.h"
#include "map/ColourScale.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

namespace z31::sim {

namespace {

namespace msg = run_messages;

// The receiver's sentences follow one another on a 9600 baud line: ten bit
// times a character.
constexpr double GPS_SECONDS_PER_BYTE = 10.0 / 9600.0;
// A map window this many pixels a side, as `z31 log` lays out its map.
constexpr int MAP_WINDOW_PIXELS = DataFileSteps::NOMINAL_TILE_PIXELS + 2;
// As long as `z31 log` waits for the first fix by default.
constexpr double FIRST_FIX_WAIT_S = 60.0;

// Create Data File answered with the file of the command line; an existing
// file is never chosen.
class WritePicker final : public FilePicker {
public:
    explicit WritePicker(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<std::string> saveFile(const SaveFileRequest& request) override
    {
        std::filesystem::path path = file_;
        // The extension is added before the existence test, so the name tested is the name
        // returned: "run" with a default extension "abc" is looked up as "run.abc". A name that
        // already has an extension keeps it.
        if (!path.has_extension() && !request.defaultExtension.empty())
            path += "." + request.defaultExtension;
        std::error_code error;
        // symlink_status looks at the link itself, so a symbolic link whose target is missing also
        // counts as existing and is refused.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            refusal = path.string() + " exists; it is left untouched";
            return std::nullopt;
        }
        return path.string();
    }

    // Empty until saveFile turns the file down; fileCommand prefers this text to any message the
    // creation step showed.
    std::string refusal;

private:
    std::filesystem::path file_;
};

// One sentence of an epoch, fed when its "$" would arrive.
struct PendingSentence {
    // The first sentence of an epoch is due at the epoch time, a later one when the sentences
    // before it have passed down the line.
    double time = 0.0; // seconds from the first frame
    std::string bytes;
    bool lastOfEpoch = false;
};

class SimWriter {
public:
    SimWriter(const SimOptions& options, const SimWriteRun& run, SurveyConfig& config, SettingsFile& settings)
        : options_(options),
          run_(run),
          config_(config),
          settings_(settings),
          ticks_(run.startTick),
          file_(ticks_, [today = run.today] { return today; }),
          map_(config_, data_.track),
          renderer_(map_, config_, data_.banks),
          recorder_(data_.status, file_, [this] { writeFailed_ = true; }),
          nmeaSink_(file_),
          nmeaRecorder_(nmeaSink_, data_.status.runState, data_.status.runMode, [this] { writeFailed_ = true; }),
          rng_(run.seed),
          kind_(findNmeaKind(config.nmeaData))
    {
        // A rate of 5 gives epochs 0.2 s apart; the rate must not be zero.
        period_ = 1.0 / options_.gpsRate;
        // A receiver computes its fixes on whole multiples of its epoch in UTC.
        epochOffset_ = std::ceil(run_.utcStartSeconds / period_ - 1e-9) * period_ - run_.utcStartSeconds;
        if (options_.area) {
            // The walk is planned for the epochs before Go (the first fix) too.
            const double seconds = epochOffset_ + double(*options_.positions + 2) * period_;
            walker_ = SimWalker(chosenPattern(SimWalker::squarePattern(*options_.area, seconds), options_));
            // Scales the field along with the walked area: an area half of FIELD_BLOCK_METRES
            // gives 2. Without an area the scale stays 1.
            fieldScale_ = FIELD_BLOCK_METRES / *options_.area;
        } else {
            walker_ = SimWalker(chosenPattern({}, options_));
        }
        // The callback runs inside em31_.feed, so it only stores the notice; feedFrame handles it
        // once the whole frame has been fed.
        em31_.setReadingCallback([this](Em31Frame frame) { pendingReading_ = readingNotices_.post(std::move(frame)); });
        NmeaReaderHooks hooks;
        hooks.positionHandler = [this](std::string sentence, Tick arrivalTick) {
            onGpsPosition(sentence, arrivalTick);
        };
        hooks.dopHandler = [this](std::string sentence, Tick) { data_.decoder.decodeDilution(std::move(sentence)); };
        hooks.reopenPort = [] {}; // the simulated port never needs reopening
        hooks.recorder = &nmeaRecorder_;
        hooks.clock = &ticks_;
        reader_ = std::make_unique<NmeaReader>(gpsLink_, data_.status.runMode, NmeaReaderSettings::fromConfig(config_),
                                               std::move(hooks));
    }

    SimWriteResult play()
    {
        result_.lineSpacing = walker_.pattern().lineSpacing;
        result_.lineLength = walker_.pattern().lineLength;
        result_.lineCount = walker_.pattern().lineCount;
        result_.speed = walker_.pattern().speed;
        // Must come before start and the loop, because queueEpoch uses kind_ without a null test.
        if (!kind_)
            return fail("the simulator does not send NMEA data kind " + std::to_string(config_.nmeaData));
        start();
        while (!done_ && result_.error.empty()) {
            // Refilled only when the last epoch is used up, so the next sentence is always known
            // when its time is compared with the next frame's.
            if (nextSentence_ >= sentences_.size())
                queueEpoch();
            const double frameTime = double(frame_) * EM31_FRAME_PERIOD_S;
            // On equal times the frame goes first: with both due at 2.0 s, the reading is handled
            // before the sentence.
            if (frameTime <= sentences_[nextSentence_].time)
                feedFrame();
            else
                feedSentence();
            // The write callbacks cannot stop the loop themselves; they raise the flag, and it is
            // tested before afterEvent can move the run on to another state.
            if (writeFailed_)
                return fail("the data file refused a write: " + file_.lastError());
            afterEvent();
        }
        if (!result_.error.empty())
            return fail(result_.error);
        result_.readings = data_.status.totalReadingCount;
        result_.positions = data_.track.gpsPositionCount;
        file_.setRunStartTick(0);
        if (!file_.close())
            return fail("the data file could not be closed: " + file_.lastError());
        result_.written = true;
        return result_;
    }

private:
    // Closes a file that is still open and returns the result with written left false; counts
    // gathered so far, such as epochs, stay in it.
    SimWriteResult fail(const std::string& why)
    {
        if (file_.isOpen())
            file_.close();
        result_.error = why;
        return result_;
    }

    // Ticks are milliseconds, rounded to the nearest: with a start tick of 1000000, 0.1 s becomes
    // 1000100.
    Tick tickAt(double seconds) const { return run_.startTick + static_cast<Tick>(std::llround(seconds * 1000.0)); }

    void setTime(double seconds)
    {
        now_ = seconds;
        ticks_.set(tickAt(seconds));
    }

    // The Logging command: the map, the run's facts, the instrument's first
    // frame, then Monitoring with the GPS reader running.
    void start()
    {
        map_.setWindowSize(MAP_WINDOW_PIXELS, MAP_WINDOW_PIXELS);
        map_.rescale();
        map_.resetMap(true);
        renderer_.startRun();

        RunStatus& s = data_.status;
        s.reviewMode = 0;
        s.recordReading = RECORD_READING_NO;
        s.dataFileFailed = false;
        file_.resetNmeaSentenceCounter();
        data_.track.startRun();
        data_.banks.reset();
        em31_.reset();
        em31_.setFramesPerReading(1);
        s.mapVisible = 1;
        s.runMode = runModeOf(config_.surveyMode);
        if (config_.component == COMPONENT_INPHASE)
            config_.colourMapView = VIEW_INPHASE;

        // The start waits for a frame; a reading announced before the run is
        // open belongs to no run.
        feedFrame();

        data_.track.startRun();
        s.gpsStarted = 1;
        data_.decoder.startRun(config_);
        classWidth_ = classWidth(config_);
        s.dipoleLetter = config_.dipoleMode == DIPOLE_VERTICAL ? 'V' : 'H';
        s.runState = RunState::Monitoring;
        // Frame 0 has just set the clock to the start tick, so the reader starts at that tick and
        // the main loop goes on with frame 1.
        reader_->start(ticks_.now());
    }

    // File: Create Data File as the program runs it, then Stand By.
    bool fileCommand()
    {
        WritePicker picker(run_.file);
        std::string message;
        // Keeps only the last message shown, to serve as the error text when no file was opened.
        const ShowMessage show = [&message](const std::string& title, const std::string& text) {
            message = title + ": " + text;
        };
        RunStartPosition start;
        start.easting = data_.track.runStartEasting;
        start.northing = data_.track.runStartNorthing;
        start.fileZone = data_.decoder.fix().fileZone;
        const int result = createDataFile(config_, settings_, file_, picker, show, run_.today, start);
        // A file opened with any result other than DATA_FILE_NEW is closed again, and the run ends
        // with an error.
        if (result != DATA_FILE_NEW || !file_.isOpen()) {
            if (file_.isOpen())
                file_.close();
            result_.error = !picker.refusal.empty() ? picker.refusal
                            : !message.empty()      ? message
                                                    : std::string("no data file was opened");
            return false;
        }
        applyNoInstrumentRule(config_);
        nmeaRecorder_.rearm();
        data_.status.runState = RunState::StandBy;
        return true;
    }

    // Called from afterEvent straight after File succeeded, without advancing the clock, so the Go
    // tick is that of the sentence that completed the first fix.
    void go()
    {
        RunStatus& s = data_.status;
        renderer_.resetBarTrack();
        s.reviewMode = 0;
        const Tick now = ticks_.now();
        s.goTick = now;
        em31_.resetFrameCounter();
        // Until now every frame made a reading; from Go on the configured reading period sets how
        // many frames make one.
        em31_.setFramesPerReading(framesPerReadingFor(config_.readingPeriod));
        data_.banks.reset();
        s.recordReading = RECORD_READING_NO;
        // The tick goes in before the state says Logging, as the run does it.
        file_.setRunStartTick(now);
        s.runState = RunState::Logging;
        if (!file_.writeEventRecord(msg::STARTED_EVENT, 'X'))
            writeFailed_ = true;
    }

    void pause()
    {
        RunStatus& s = data_.status;
        s.runState = RunState::StandBy;
        // The state of the map edge at the moment of the pause picks the event text, which is also
        // returned to the caller as pauseText.
        const bool atEdge = s.mapEdgeState == MAP_EDGE_TRACK_AT_EDGE;
        result_.pauseText = atEdge ? msg::PAUSED_AT_MAP_BORDER_EVENT : msg::PAUSED_EVENT;
        if (!file_.writeEventRecord(result_.pauseText, 'X') || !file_.flush())
            writeFailed_ = true;
        em31_.resetFrameCounter();
        em31_.setFramesPerReading(1);
        s.elapsedBeforeGo = s.elapsedMs;
    }

    // Runs after every frame or sentence. Monitoring occurs twice in a run with different
    // meanings, and fileDone_ tells them apart: before File it is the wait for the first fix,
    // after File it means recording has been stopped.
    void afterEvent()
    {
        RunStatus& s = data_.status;
        if (s.runState == RunState::Monitoring && !fileDone_ && data_.track.firstFixDone) {
            // As `z31 log` does: File once the first position is in, then Go.
            fileDone_ = true;
            if (!fileCommand()) {
                done_ = true;
                return;
            }
            go();
            return;
        }
        if (fileDone_ && s.runState == RunState::Monitoring) {
            // The position limit stopped the recording.
            result_.positionLimit = true;
            file_.flush();
            done_ = true;
            return;
        }
        // Stops only after the last sentence of an epoch, so the final epoch is fed completely
        // before the Pause event is written.
        if (s.logging() && epochEnded_ && result_.epochs >= *options_.positions) {
            pause();
            done_ = true;
        }
        epochEnded_ = false;
        result_.seconds = now_;
        // The wait is measured in simulated time, so a walk without a valid fix ends here instead
        // of looping on.
        if (!fileDone_ && now_ > FIRST_FIX_WAIT_S) {
            char text[96];
            std::snprintf(text, sizeof text, "no valid GPS position within %g s (see the GPS settings)",
                          FIRST_FIX_WAIT_S);
            result_.error = text;
            done_ = true;
        }
    }

    void feedFrame()
    {
        const double t = double(frame_) * EM31_FRAME_PERIOD_S;
        setTime(t);
        const std::string frame = walkFrame(walker_, frame_, vertical(), fieldScale_, rng_);
        ++frame_;
        const Tick tick = ticks_.now();
        // All bytes of a frame carry the same tick, that of the frame's due time.
        for (char c : frame)
            em31_.feed(static_cast<std::uint8_t>(c), tick);
        if (!pendingReading_)
            return;
        // The slot is emptied before handling, so a notice is taken up once, and one that arrives
        // while the run is not open is dropped rather than kept for later.
        const ReadingNotice notice = std::move(*pendingReading_);
        pendingReading_.reset();
        if (!data_.status.open())
            return;
        ReadingContext ctx{data_.status, config_, data_.banks, file_, classWidth_, tick};
        const std::optional<ReadingOutcome> outcome = handleReadingNotice(notice, readingNotices_, ctx);
        if (outcome && outcome->status == ReadingStatus::WriteFailed)
            writeFailed_ = true;
    }

    // A dipole given in the options overrides the one in the run's settings.
    bool vertical() const { return options_.dipoleGiven ? options_.vertical : config_.dipoleMode == DIPOLE_VERTICAL; }

    void queueEpoch()
    {
        sentences_.clear();
        nextSentence_ = 0;
        // Computed from the epoch number rather than by adding periods, so rounding errors do not
        // pile up: offset 0.1 and period 0.2 put epoch 3 at 0.7 s.
        const double t = epochOffset_ + double(epoch_++) * period_;
        SimFix fix = receiverFix(walker_, options_.origin, t, run_.utcStartSeconds, options_.antennaOffset);
        for (const Silence& poor : options_.gpsPoor)
            if (poor.covers(t))
                makePoorFix(fix);
        fix.year = run_.utcYear;
        fix.month = run_.utcMonth;
        fix.day = run_.utcDay;
        const NmeaStyle style{options_.slam, options_.rtsFeet};
        double at = t;
        for (const std::string& body : kind_->epochBodies(fix, style)) {
            PendingSentence s;
            s.time = at;
            s.bytes = kind_->checksum ? nmeaSentence(body) : nmeaSentenceWithoutChecksum(body);
            // Moves the next sentence back by the time this one occupies the line: 72 bytes take
            // 72 * 10 / 9600 = 0.075 s.
            at += double(s.bytes.size()) * GPS_SECONDS_PER_BYTE;
            sentences_.push_back(std::move(s));
        }
        // Needs at least one body per epoch; the mark is what lets feedSentence count the epoch.
        sentences_.back().lastOfEpoch = true;
    }

    void feedSentence()
    {
        // The reference stays valid through the call, since only queueEpoch changes the vector and
        // it runs from the main loop.
        PendingSentence& s = sentences_[nextSentence_++];
        setTime(s.time);
        const bool firstOfEpoch = nextSentence_ == 1;
        // Taken at the first sentence, before it is fed, so the epoch in which Go falls is not
        // counted. If the first fix comes in epoch 0 and 5 positions are wanted, epochs 1 to 5
        // count and the Pause follows the last sentence of epoch 5.
        if (firstOfEpoch)
            epochLogged_ = data_.status.logging();
        reader_->poll(ticks_.now());
        reader_->feed(s.bytes, ticks_.now());
        if (s.lastOfEpoch && epochLogged_) {
            ++result_.epochs;
            epochEnded_ = true;
        }
    }

    // The run's position handler, without the window.
    void onGpsPosition(const std::string& sentence, Tick arrivalTick)
    {
        RunStatus& s = data_.status;
        if (!s.open())
            return;
        FixContext ctx{data_, config_};
        ctx.renderer = &renderer_;
        ctx.recorder = &recorder_;
        ctx.connectionBroken = gpsLink_.connectionBroken.load();
        if (handleFix(sentence, arrivalTick, ctx).limitReached) {
            // The position limit: recording stops at once, as in the program.
            s.runState = RunState::Monitoring;
        }
    }

    // The four references are kept, not copied, so the caller's objects must outlive the writer.
    const SimOptions& options_;
    const SimWriteRun& run_;
    SurveyConfig& config_;
    SettingsFile& settings_;
    // Members are built in the order declared here, whatever the initialiser list says. The clock
    // and run data must precede the file, map and renderer, and the file must precede the
    // recorders and sink built from it.
    ManualTicks ticks_;
    RunData data_;
    DataFile file_;
    MapView map_;
    TrackRenderer renderer_;
    MapTrackRecorder recorder_;
    GpsLink gpsLink_;
    DataFileNmeaSink nmeaSink_;
    RunNmeaRecorder nmeaRecorder_;
    Em31Link em31_;
    // Built in the constructor body, once its hooks are filled in. Declared after the recorder,
    // link and clock it uses, so it is destroyed before them.
    std::unique_ptr<NmeaReader> reader_;
    SimWalker walker_;
    // Seeded from the run and handed to walkFrame for each frame, so adding or reordering draws
    // changes the readings a given seed produces.
    std::mt19937_64 rng_;
    const NmeaKind* kind_;
    double fieldScale_ = 1.0;
    double period_ = 1.0;
    double epochOffset_ = 0.0;
    double classWidth_ = 0.0;
    double now_ = 0.0;

    std::uint64_t frame_ = 0;
    std::uint64_t epoch_ = 0;
    std::vector<PendingSentence> sentences_;
    std::size_t nextSentence_ = 0;
    ReadingNotices readingNotices_;
    std::optional<ReadingNotice> pendingReading_;
    bool epochLogged_ = false;
    bool epochEnded_ = false;
    // Set before File is attempted, so File is tried once even when it fails.
    bool fileDone_ = false;
    bool done_ = false;
    // Never cleared: one refused write ends the run.
    bool writeFailed_ = false;
    SimWriteResult result_;
};

} // namespace

SimWriteResult writeSimulatedRun(const SimOptions& options, const SimWriteRun& run, SurveyConfig& config,
                                 SettingsFile& settings)
{
    // The constructor and afterEvent dereference positions without a test, so a missing or
    // non-positive count has to be turned away before the writer is built.
    if (!options.positions || *options.positions < 1) {
        SimWriteResult r;
        r.error = "no positions asked for";
        return r;
    }
    SimWriter writer(options, run, config, settings);
    return writer.play();
}

} // namespace z31::sim
