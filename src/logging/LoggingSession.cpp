/*
 * Builds a run out of its parts and carries out the logging window's commands on them. A line or
 * station command first checks the state of the run, then changes the shared settings and status,
 * writes its record to the data file, saves the settings and asks the view to redraw. Start
 * commands clear the map before handing over to the run control. A replay fills an index by tile,
 * from which composed views and new fixes later fetch the marks they still lack. The settings, the
 * run's status and the map are shared by nearly all of this, so the order of changing, writing and
 * saving matters.
 */
#include "logging/LoggingSession.h"

#include "config/QualitySettings.h"
#include "config/SettingValues.h"
#include "logging/AlertRules.h"

#include "config/SetupDialogValues.h"

#include <algorithm>

namespace z31 {

namespace {

// The constructor takes what a run cannot do without; the members set afterwards are the extras.
// Renderer, recorder and grid go in as plain pointers, so the objects passed here must outlive the
// run control that uses them.
RunDependencies runDependencies(SessionServices& s, RunData& data, DataFile& file, DataFileSteps& steps,
                                TrackRenderer& renderer, MapTrackRecorder& recorder, LiveGridLayer& liveGrid,
                                std::function<void()> resetBarTrack, std::function<void()> dropBackgroundFiles)
{
    RunDependencies deps(s.config, data, s.view, s.ports, file, steps, s.alerts, s.post, s.ticks, s.sleep);
    deps.supervisionView = s.supervisionView;
    deps.renderer = &renderer;
    deps.recorder = &recorder;
    deps.liveGrid = &liveGrid;
    deps.resetBarTrack = std::move(resetBarTrack);
    deps.dropBackgroundFiles = std::move(dropBackgroundFiles);
    return deps;
}

} // namespace

// Members are built in the order the class declares them, not in the order of this list: services_
// first, because the others read it, and run_ after the parts it points to. backgrounds_ is
// declared after run_, so the lambda that clears it must not be called while run_ is being
// constructed.
LoggingSession::LoggingSession(SessionServices services)
    : services_(std::move(services)),
      changes_(services_.config, services_.settings),
      file_(services_.ticks, services_.today),
      steps_(services_.config, services_.settings, services_.picker, services_.view, data_, services_.today,
             services_.ticks),
      map_(services_.config, data_.track),
      renderer_(map_, services_.config, data_.banks),
      recorder_(data_.status, file_, [this] { run_.postWriteFailure(); }),
      liveGrid_(map_, services_.config),
      run_(runDependencies(
          services_, data_, file_, steps_, renderer_, recorder_, liveGrid_, [this] { renderer_.resetBarTrack(); },
          [this] { backgrounds_.clear(); })),
      backgrounds_(services_.tempFolder)
{
    // The map is handed over before the first layout below, so whatever is attached is already in
    // place when the map is sized and rescaled.
    if (services_.attachMap)
        services_.attachMap(map_);
    DataFileSteps::MapHooks hooks;
    // Asks the map at the time of the call instead of copying its area now, so a later resize is
    // seen.
    hooks.mapArea = [this] { return map_.area(); };
    hooks.stepBusyMarker = services_.stepBusyMarker;
    hooks.replay = services_.replay;
    steps_.setMapHooks(std::move(hooks));
    setMapWindowSize(NOMINAL_MAP_WINDOW_PIXELS, NOMINAL_MAP_WINDOW_PIXELS);
    // The quality checks' thresholds live beside the settings file; a damaged
    // file leaves a message for the window to show once it is up.
    const QualitySettingsRead quality = loadQualitySettings(qualitySettingsPathBeside(services_.settings.path()));
    run_.setQualitySettings(quality.settings);
    qualitySettingsMessage_ = quality.message;
}

// The run is ended here, while every member is still alive. backgrounds_ and replayIndex_ are
// destroyed before run_, so ending the run from run_'s own destructor could reach background files
// that are already gone.
LoggingSession::~LoggingSession() { run_.exitLogging(1); }

void LoggingSession::setMapWindowSize(int width, int height)
{
    map_.setWindowSize(width, height);
    map_.rescale();
}

void LoggingSession::prepareMap()
{
    // A new run starts on an empty map; a start still waiting for the
    // instrument's first frame goes on where it is.
    if (!run_.starting() && !data_.status.open()) {
        map_.resetMap(services_.config.gpsInput != GPS_INPUT_DISABLED);
        renderer_.startRun();
        liveGrid_.clear();
        // The tiles start empty: nothing of an earlier file is owed them.
        replayIndex_.clear();
        // Every run starts without background files.
        backgrounds_.clear();
        if (services_.resetMapPictures)
            services_.resetMapPictures();
    }
}

// prepareMap must come first: it judges from the run as it stood before this call whether the map
// may be cleared.
StartStatus LoggingSession::start()
{
    prepareMap();
    return run_.start();
}

StartStatus LoggingSession::startAndWait()
{
    prepareMap();
    return run_.startAndWait();
}

// A refused write can leave the state at Stand By, so dataFileFailed is tested besides the state.
// With the instrument disabled a comment is still accepted, while the line and station commands
// are turned down.
bool LoggingSession::lineCommandsRun(bool needsInstrument) const
{
    const RunStatus& status = data_.status;
    return status.runState.load() == RunState::StandBy && !status.dataFileFailed && file_.isOpen() &&
           (!needsInstrument || services_.config.instrumentEnabled != 0);
}

// The values are stored before the header is written, since writeLineHeader takes no arguments.
// The settings are saved and the line is counted even when the header is refused, so false does
// not always mean that nothing changed. The z31 prefix is needed because this method hides the
// free function of the same name.
bool LoggingSession::applyNewLine(const NewLineValues& values)
{
    if (!lineCommandsRun(true))
        return false;
    z31::applyNewLine(services_.config, data_.status, values);
    saveSettings();
    const bool written = run_.writeLineHeader();
    countNewLine(data_.status);
    services_.view.redraw(RedrawTarget::LoggingWindow);
    services_.view.redraw(RedrawTarget::MapFrame);
    return written;
}

bool LoggingSession::quickLine()
{
    if (!lineCommandsRun(true))
        return false;
    RunView& view = services_.view;
    if (view.showMessage(QUICK_LINE_TITLE, quickLineQuestion(quickLineNumber()), MessageButtons::YesNo) !=
        MessageAnswer::Yes) {
        view.redraw(RedrawTarget::Profiles);
        return false;
    }
    // Counting the line belongs to applyQuickLine, so countNewLine is not called here as it is for
    // New Line.
    z31::applyQuickLine(services_.config, data_.status);
    const bool written = run_.writeLineHeader();
    saveSettings();
    if (services_.config.instrumentEnabled != 0)
        view.redraw(RedrawTarget::Profiles);
    view.redraw(RedrawTarget::LoggingWindow);
    view.redraw(RedrawTarget::MapFrame);
    return written;
}

bool LoggingSession::newStation(double station)
{
    if (!lineCommandsRun(true))
        return false;
    z31::applyNewStation(services_.config, data_.status, station);
    services_.view.resetCurvePosition();
    // The time mark is written only if the station record went in, and one failure call covers
    // either refusal. The new station stays in the settings and is saved in both cases.
    const bool written = file_.writeStationRecord(station) && file_.writeTimeMark();
    if (!written)
        run_.onDataFileWriteFailed();
    saveSettings();
    services_.view.redraw(RedrawTarget::LoggingWindow);
    services_.view.redraw(RedrawTarget::Profiles);
    return written;
}

// Text that is not a number reads as 0, which is then recorded as station 0.
bool LoggingSession::applyNewStation(const NewStationValues& values)
{
    return newStation(readDialogNumber(values.newStation));
}

// A comment changes no settings, so nothing is saved or redrawn.
bool LoggingSession::comment(const std::string& text)
{
    if (!lineCommandsRun(false))
        return false;
    // The record cuts the text to COMMENT_MAX characters and pads it.
    if (!file_.writeEventRecord(text, 'C')) {
        run_.onDataFileWriteFailed();
        return false;
    }
    return true;
}

ScrollResult LoggingSession::scrollMap(ScrollDirection direction)
{
    return map_.scroll(direction, data_.status.reviewMode != 0);
}

// A second call must do nothing: if the view was 0 on entering and 1 was picked during review,
// saving again would store 1 and leaving could no longer restore 0.
void LoggingSession::enterReview()
{
    if (data_.status.reviewMode)
        return;
    map_.enterReview();
    savedColourMapView_ = services_.config.colourMapView;
    data_.status.reviewMode = 1;
}

// Without the check, a call outside review would overwrite the current colour map with an old
// saved one, or with the initial 0.
void LoggingSession::exitReview()
{
    if (!data_.status.reviewMode)
        return;
    data_.status.reviewMode = 0;
    map_.exitReview();
    services_.config.colourMapView = savedColourMapView_;
}

int LoggingSession::zoomIn() { return data_.status.reviewMode ? map_.zoomIn() : 0; }

int LoggingSession::zoomOut() { return data_.status.reviewMode ? map_.zoomOut() : 0; }

FitAllResult LoggingSession::fitAll() { return data_.status.reviewMode ? map_.fitAll() : FitAllResult{}; }

// The extent only grows: eastings 100 to 200 widened by points from 150 to 260 become 100 to 260.
void LoggingSession::widenTrackExtent(double minEasting, double maxEasting, double minNorthing, double maxNorthing)
{
    GpsTrack& t = data_.track;
    t.extentMinEasting = std::min(t.extentMinEasting, minEasting);
    t.extentMaxEasting = std::max(t.extentMaxEasting, maxEasting);
    t.extentMinNorthing = std::min(t.extentMinNorthing, minNorthing);
    t.extentMaxNorthing = std::max(t.extentMaxNorthing, maxNorthing);
}

// The rescale takes effect at once, while the recentring is only flagged and waits for the next
// fix.
void LoggingSession::applyMapScale()
{
    map_.rescale();
    map_.recentrePending = 1;
}

// The settings must already hold the new values, with the old ones in `before`. On a refusal the
// sound is started first, because the message then waits for its answer.
MapSizeChange LoggingSession::applyMapSize(const MapSizeBefore& before)
{
    const MapSizeChange change = map_.applyMapSizeChange(before);
    if (change.refused)
        playAlertFor(services_.alerts, AlertEvent::MapSizeTrackDoesNotFit, services_.config);
    if (change.clearMapEdgeState)
        data_.status.mapEdgeState = MAP_EDGE_NORMAL;
    for (const MapMessage& m : change.messages)
        services_.view.showMessage(m.title, m.text, MessageButtons::Ok);
    if (change.saveSettings)
        saveSettings();
    return change;
}

int LoggingSession::apply(const MapDisplayValues& values)
{
    const int mask = changes_.apply(values);
    if (mask != 0)
        run_.updateClassWidth();
    // The mask can carry several changes at once, so the map size is tested as a bit, not by
    // equality.
    if (mask & CHANGED_MAP_SIZE)
        applyMapScale();
    return mask;
}

// The old size must be taken before the new values are stored, or there would be nothing to
// compare with or go back to. This does not go through changes_, because saving has to wait until
// the track is known to fit.
int LoggingSession::apply(const MapSizeValues& values)
{
    const MapSizeBefore before = map_.mapSizeBefore();
    storeMapSizeValues(services_.config, values);
    const MapSizeChange change = applyMapSize(before);
    if (change.refused)
        return 0;
    int mask = 0;
    if (change.mapSizeChanged)
        mask |= CHANGED_MAP_SIZE;
    if (change.gridIntervalChanged)
        mask |= CHANGED_GRID_INTERVAL;
    return mask;
}

int LoggingSession::apply(const ReadingScalesValues& values)
{
    const int mask = changes_.apply(values);
    run_.updateClassWidth();
    return mask;
}

int LoggingSession::apply(const AudioOptionsValues& values)
{
    const int mask = changes_.apply(values);
    run_.audioOptionsChanged();
    return mask;
}

// Choosing the view already shown returns 0 without writing the settings file. In review the
// method returns before the save and the class width, since exitReview puts the earlier view back.
int LoggingSession::chooseColourMap(int view)
{
    SurveyConfig& cfg = services_.config;
    if (cfg.colourMapView == view)
        return 0;
    cfg.colourMapView = view;
    if (data_.status.reviewMode)
        return CHANGED_COLOUR_MAP_VIEW;
    saveSettings();
    run_.updateClassWidth();
    return CHANGED_COLOUR_MAP_VIEW;
}

void LoggingSession::toggleMapVisible() { data_.status.mapVisible = data_.status.mapVisible ? 0 : 1; }

ReplayResult LoggingSession::replayMap(ReplayCanvas& canvas)
{
    // Cleared before the file check, so that without an open file the index stays empty and later
    // views draw no marks of an earlier replay.
    replayIndex_.clear();
    if (!file_.isOpen())
        return {};
    const ReplayResult result = indexMap(file_.path(), map_, services_.config, replayIndex_, canvas, services_.ticks);
    // The file keeps no poor stretch's ends: the earlier runs' stretches were
    // found from it when the checks started, this run's are the checks' own.
    if (const QualityChecks* checks = run_.qualityChecks(); checks && result.opened) {
        const std::vector<PoorSegment>& earlier = checks->earlierPoorSegments();
        const std::vector<PoorSegment>& own = checks->poorTrack().segments();
        // Without earlier stretches the run's own list is used as it is; otherwise a joined copy
        // is made, earlier runs first, so the index gets all of them in a single call.
        if (earlier.empty())
            replayIndex_.addPoorSegments(map_, own);
        else {
            std::vector<PoorSegment> all = earlier;
            all.insert(all.end(), own.begin(), own.end());
            replayIndex_.addPoorSegments(map_, all);
        }
    }
    return result;
}

// The map has to choose the tiles first; their owed marks are then drawn before the caller gets
// the list to paint.
std::array<ViewTile, 4> LoggingSession::composeTiles(MapViewKind kind, ReplayCanvas& canvas)
{
    const std::array<ViewTile, 4> tiles = map_.composeTiles(kind);
    if (!replayIndex_.empty())
        replayIndex_.drawTiles(tiles, map_, canvas);
    return tiles;
}

// The same tile can turn up in several lists, for instance under a line and a dot, so drawTile has
// to bear repeated calls for one tile. The first, view and live tiles count only when their flag
// is set; the marks need none, as an empty list does nothing.
void LoggingSession::drawReplayOwedTo(const FixDrawing& drawing, ReplayCanvas& canvas)
{
    if (replayIndex_.empty())
        return;
    const auto owe = [&](TileIndex tile) { replayIndex_.drawTile(tile, map_, canvas); };
    if (drawing.firstPosition)
        for (const TileIndex& t : drawing.firstTiles)
            owe(t);
    if (drawing.ensureViewTiles)
        for (const TileIndex& t : drawing.viewTiles)
            owe(t);
    for (const TileLine& l : drawing.marks.lines)
        owe(l.tile);
    for (const TileDot& d : drawing.marks.dots)
        owe(d.tile);
    if (drawing.composeLiveView)
        for (const ViewTile& v : drawing.liveTiles)
            owe(v.tile);
}

// The result is a copy of the moment and does not follow later changes, so take a new one for each
// plan.
RedrawState LoggingSession::redrawState() const
{
    RedrawState s;
    s.reviewMode = data_.status.reviewMode != 0;
    s.dataFileOpen = file_.isOpen();
    s.mapVisible = data_.status.mapVisible != 0;
    s.mapStarted = map_.mapStarted != 0;
    s.colourMapView = services_.config.colourMapView;
    return s;
}

RunScreen LoggingSession::screen() const
{
    // The values go in by position and several are plain truth values, so two swapped ones would
    // still compile. Keep them in the order of the struct that runScreenFor takes.
    return runScreenFor({data_.status.runState.load(), data_.status.dataFileFailed,
                         services_.config.gpsInput != GPS_INPUT_DISABLED, data_.track.firstFixDone,
                         data_.status.reviewMode != 0, services_.config.colourMapView,
                         services_.config.component == COMPONENT_INPHASE});
}

} // namespace z31
