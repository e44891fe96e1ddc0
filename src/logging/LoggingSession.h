// A logging session: the one place a run is built. It owns everything a run
// needs (the run's data, the data file, the run control with its readers, the
// File steps, the live map with its track renderer and the bar recorder) and
// takes what the outside provides (SessionServices). `z31 log`, the logging
// window and the end-to-end tests all build one; nobody wires a run by hand.
//
// Its parts are not handed out for changing: the outside drives the run with
// the commands below and reads its state through const views.
//
// Threads: the UI thread only, like the run control; the readers reach it
// through `post`.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/FilePicker.h"
#include "logging/ConnectionSupervision.h"
#include "logging/DataFileSteps.h"
#include "logging/LineCommands.h"
#include "logging/MapTrackRecorder.h"
#include "logging/RedrawPlan.h"
#include "logging/RunControl.h"
#include "logging/RunData.h"
#include "logging/RunScreen.h"
#include "logging/RunView.h"
#include "logging/SettingsChanges.h"
#include "map/BackgroundFiles.h"
#include "map/LiveGridLayer.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/ReplayIndex.h"
#include "map/TrackRenderer.h"
#include "platform/Alerts.h"
#include "platform/LocalTime.h"
#include "platform/PortFactory.h"
#include "platform/Ticks.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace z31 {

// What the outside provides. Every reference must outlive the session.
struct SessionServices {
    SessionServices(SurveyConfig& config, SettingsFile& settings, RunView& view, PortFactory& ports,
                    AlertPlayer& alerts, FilePicker& picker, UiPost post, const TickSource& ticks = systemTicks(),
                    SleepFunction sleep = sleepMs, DataFile::LocalClock today = localTimeNow)
        : config(config),
          settings(settings),
          view(view),
          ports(ports),
          alerts(alerts),
          picker(picker),
          post(std::move(post)),
          ticks(ticks),
          sleep(std::move(sleep)),
          today(std::move(today))
    {
    }

    SurveyConfig& config;   // the program's settings; the run edits its run copies
    SettingsFile& settings; // saved when a file is made or appended
    RunView& view;
    PortFactory& ports;
    AlertPlayer& alerts;
    FilePicker& picker; // Create Data File
    UiPost post;        // queues a task on the UI thread, from any thread
    const TickSource& ticks;
    SleepFunction sleep; // the short waits between steps of the run
    DataFile::LocalClock today;
    // Timer 1's notices (the connection supervision); without it the supervision is off.
    SupervisionView* supervisionView = nullptr;
    // A window's map pictures are made on the session's own map: called
    // once, when the map exists. Each fix's drawings reach the window through
    // RunView::showFix; without a window they are decided and recorded only.
    std::function<void(MapView&)> attachMap;
    // Start of a run: the pictures of the previous run's map are dropped.
    std::function<void()> resetMapPictures;
    // Where the temporary point files of background files go (the window's
    // program temporary folder); they are deleted when the run ends.
    std::filesystem::path tempFolder;
    // An appended file: steps the map's busy marker while it is scanned, and
    // draws its positions and readings on the map (false: it failed).
    std::function<void()> stepBusyMarker;
    std::function<bool(DataFile&)> replay;
};

class LoggingSession {
public:
    // Without a window the map is laid out on a window of this many pixels a side.
    static constexpr int NOMINAL_MAP_WINDOW_PIXELS = DataFileSteps::NOMINAL_TILE_PIXELS + 2;

    explicit LoggingSession(SessionServices services);
    // Ends an open run without asking.
    ~LoggingSession();
    LoggingSession(const LoggingSession&) = delete;
    LoggingSession& operator=(const LoggingSession&) = delete;

    // --- The map window. ---
    // Lays the map out for a window of this size (pixels), as a resize does.
    void setMapWindowSize(int width, int height);
    // Width of the speed bar in pixels, for the speed field's empty width.
    void setSpeedBarWidth(int pixels) { run_.setSpeedBarWidth(pixels); }

    // --- Start sequence (the Logging command). See RunControl. ---
    StartStatus start();
    StartStatus continueStart() { return run_.continueStart(); }
    StartStatus startAndWait();
    bool starting() const { return run_.starting(); }

    // --- Commands of the logging window. ---
    void firstButton() { run_.firstButton(); }
    void file() { run_.file(); }
    void go() { run_.go(); }
    void pause() { run_.pause(); }
    bool exitCommand() { return run_.exitCommand(); }
    int exitLogging(int quiet) { return run_.exitLogging(quiet); }
    bool writeLineHeader() { return run_.writeLineHeader(); }
    // A dialog command's frame: live data is not drawn while it runs.
    void setLiveDisplay(bool on) { run_.setLiveDisplay(on); }

    // --- Line, station and comment commands. They run only in Stand By with
    // the data file open (the window checks the state and the instrument too
    // and shows its messages); otherwise they do nothing and return false.
    // A refused write is handled by the run (Stand By, "&File" offered). ---
    // What "New Survey Line" opens with; nothing changes until OK.
    NewLineValues newLineValues() const { return z31::newLineValues(services_.config); }
    // OK of New Line: stores the values, saves the settings, writes the line
    // header and begins the line.
    bool applyNewLine(const NewLineValues& values);
    // The number Quick Line proposes.
    double quickLineNumber() const { return nextLineNumber(services_.config); }
    // Quick Line: asks "Quick Line" / "New Line: %.2f" through the view; on
    // Yes begins the line. True when a line was begun and its header written.
    bool quickLine();
    // What "New Station" opens with.
    NewStationValues newStationValues() const { return z31::newStationValues(services_.config); }
    // OK of New Station: the current station, written as a station record.
    bool newStation(double station);
    // OK of New Station with the field's text (read as a dialog number).
    bool applyNewStation(const NewStationValues& values);
    // OK of Enter Comment: a "C" record holding the first 11 characters.
    bool comment(const std::string& text);
    // Timer 1 of the logging window.
    void onSupervisionTimer() { run_.onSupervisionTimer(); }

    // --- Settings changes from the window's dialogs: each stores the values
    // and saves the settings file (SettingsChanges), refreshes what the run
    // derives from them and returns the change mask. ---
    // A change (mask not 0) refreshes the class width; a new map size rescales
    // the map and the next fix places the live view round the cursor.
    int apply(const MapDisplayValues& values);
    // The recorded track must fit the new map, or the old values come back with
    // the alert sound and the message; a fitting map clears the edge warning
    // and is saved. Messages are shown through the view. The mask holds
    // CHANGED_MAP_SIZE or CHANGED_GRID_INTERVAL for what must be drawn again,
    // and is 0 when refused.
    int apply(const MapSizeValues& values);
    // The class width follows the scales.
    int apply(const ReadingScalesValues& values);
    int apply(const SpeedScaleValues& values) { return changes_.apply(values); }
    // The run's audio ticks and disconnection alarm follow.
    int apply(const AudioOptionsValues& values);
    int apply(const GpsMaskSelections& values) { return changes_.apply(values); }
    int apply(const CoordinatesUnitsValues& values) { return changes_.apply(values); }
    int apply(const ProfileDisplayValues& values) { return changes_.apply(values); }
    // A colour map selector: CHANGED_COLOUR_MAP_VIEW when the view moved. In
    // review the view changes for the picture only (leaving review restores the
    // one it had), so nothing is saved; outside review it is saved and the
    // class width follows.
    int chooseColourMap(int view);

    // --- The map commands. The window paints what they ask for. ---
    // Pan: the live view outside review, the review view in it.
    ScrollResult scrollMap(ScrollDirection direction);
    // Review: the live view stops following the fixes (they are still
    // recorded); leaving restores the scale and the colour map of the moment
    // review was entered.
    void enterReview();
    void exitReview();
    // Review only: each sets the map size and scale; 0 / not applied outside review.
    int zoomIn();
    int zoomOut();
    FitAllResult fitAll();
    // Toggle View: the map shown or hidden (the window lays itself out again).
    void toggleMapVisible();
    // Loaded background points widen the track extent, so Fit All shows them.
    void widenTrackExtent(double minEasting, double maxEasting, double minNorthing, double maxNorthing);
    // The four tiles a composed view of the map window shows (the map widens
    // its tile range by them), with what the last replay still owes them
    // drawn onto `canvas` first.
    std::array<ViewTile, 4> composeTiles(MapViewKind kind, ReplayCanvas& canvas);
    // Replays the open data file at the map's scale: the file is walked once
    // into an index, and each tile is drawn from it onto `canvas` when a view
    // shows it or a fix draws on it, so a close zoom on a long survey shows
    // its view without drawing every tile. Nothing (opened false) without a
    // data file.
    ReplayResult replayMap(ReplayCanvas& canvas);
    // Before a fix's drawing is painted: what the replay owes the tiles it
    // draws on or shows, so they get the file's marks under the new ones.
    void drawReplayOwedTo(const FixDrawing& drawing, ReplayCanvas& canvas);
    const ReplayIndex& replayIndex() const { return replayIndex_; }

    // --- Background files. Messages are shown through the view. ---
    const BackgroundList& backgroundFiles() const { return backgrounds_.list(); }
    // Load's checks before its dialog (the map shown, a first fix, a free
    // slot): true when refused, its message shown.
    bool backgroundLoadRefused();
    // After the load dialog's OK: stores and saves its choices, checks the
    // columns, asks the picker for the file and loads it. The marks of its
    // first drawing; nothing when no file was loaded.
    std::optional<BackgroundMarks> loadBackgroundFile(const BackgroundLoadValues& values,
                                                      const BackgroundLabelMeasure& measure);
    // Remove's check: true when no file is loaded, its message shown.
    bool noBackgroundFilesToRemove();
    void removeBackgroundFiles(const std::vector<bool>& ticked) { backgrounds_.remove(ticked); }
    // Every loaded file drawn again at the map's scale and grid.
    BackgroundMarks redrawBackgroundFiles(const BackgroundLabelMeasure& measure)
    {
        return backgrounds_.redraw(map_, measure);
    }

    // --- What the run shows. ---
    const RunStatus& status() const { return data_.status; }
    const GpsTrack& track() const { return data_.track; }
    const GpsFix& fix() const { return data_.decoder.fix(); }
    bool validPositionReceived() const { return data_.validPositionReceived; }
    const DataFile& dataFile() const { return file_; }
    const MapView& map() const { return map_; }
    const TrackRenderer& renderer() const { return renderer_; }
    // The grid under the swaths, which the tile store composes under the data layers.
    LiveGridLayer& liveGrid() { return liveGrid_; }
    const LiveGridLayer& liveGrid() const { return liveGrid_; }
    bool liveDisplay() const { return run_.liveDisplay(); }
    double classWidth() const { return run_.classWidth(); }
    // The quality settings file's message from start-up ("" when it was
    // missing or read whole) and the checks of the data file in use.
    const std::string& qualitySettingsMessage() const { return qualitySettingsMessage_; }
    const QualitySettings& qualitySettings() const { return run_.qualitySettings(); }
    const QualityChecks* qualityChecks() const { return run_.qualityChecks(); }
    // Timer 1's period in ms; 0 while it is stopped.
    int supervisionTimerPeriod() const { return run_.supervisionTimerPeriod(); }
    // The button set, layout and windows for the run as it stands.
    RunScreen screen() const;
    // What a redraw plan depends on, as the run stands.
    RedrawState redrawState() const;

private:
    void prepareMap();
    bool lineCommandsRun(bool needsInstrument) const;
    void saveSettings() { changes_.writeFile(); }
    void applyMapScale();
    MapSizeChange applyMapSize(const MapSizeBefore& before);

    SessionServices services_;
    SettingsChanges changes_;
    RunData data_;
    DataFile file_;
    DataFileSteps steps_;
    MapView map_;
    TrackRenderer renderer_;
    // Refused bar writes go to the run control, made after it: the call comes
    // only with a fix, long after construction.
    MapTrackRecorder recorder_;
    LiveGridLayer liveGrid_;
    RunControl run_;
    std::string qualitySettingsMessage_;
    int savedColourMapView_ = 0;
    BackgroundFiles backgrounds_;
    ReplayIndex replayIndex_; // the last replay's drawings, by tile
};

} // namespace z31
