// The map's side of every GPS fix (mapTrackStep): it moves the live view,
// and while recording places the swath bar of each moving fix and builds the
// marks of the interval just closed (a colour band from the readings collected
// since the previous fix, or position marks), then asks for the view and the
// cursor and checks whether the track has reached the edge of the map.
//
// It decides; it neither records nor paints. Each fix's FixDrawing lists the
// swath-bar records to write, which the run's side (logging/MapTrackRecorder)
// writes into the data file, with or without a window, so a headless run
// still writes the records that replay and the append check rely on. The
// drawings travel to the window inside the fix's one display value.
//
// Threads: the UI thread only, inside the position hand-over; the reading
// banks are filled by the reading handler on the same thread.
#pragma once

#include "config/RunState.h"
#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/GpsTrack.h"
#include "grid/LiveGrid.h"
#include "map/BarTrack.h"
#include "map/MapView.h"
#include "map/ReadingBanks.h"
#include "map/TrackDrawing.h"

#include <array>
#include <vector>

namespace z31 {

// One swath-bar record group to write into the data file (the file side
// parses its records into datafile's BarRecord).
struct FixBarRecord {
    BarTags tags = BarTags::SequenceStart;
    BarEnds ends;
};

// What one fix asks the window to draw, in this order, and the run to record.
struct FixDrawing {
    // The first fix of the run: clear the window white, create these four
    // tiles (white data layer, grid layer with its grid), copy their grid
    // layers to the window, then the cursor. Nothing else is drawn.
    bool firstPosition = false;
    std::array<TileIndex, 4> firstTiles{};
    // The live anchor moved: these four tiles must exist (data layer first).
    bool ensureViewTiles = false;
    std::array<TileIndex, 4> viewTiles{};
    // Into the data layers; a missing tile is created first.
    TrackMarks marks;
    // Compose the live view of these tiles (mapVisible), then draw the
    // cursor over it.
    bool composeLiveView = false;
    std::array<ViewTile, 4> liveTiles{};
    bool drawCursor = false;
    int cursorX = 0, cursorY = 0; // window position
    std::array<WindowLine, 2> cursor{};
    // The readings of the band just filled, where the band puts them (map
    // units): spread evenly from the previous bar's middle to this one's.
    std::vector<LiveSample> readings;
    // The bar records of this fix, in the order they belong in the file.
    std::vector<FixBarRecord> bars;
    // The track has left the tile range the map may hold (drawing goes on).
    bool trackAtEdge = false;

    void clear();
};

// What the map needs to know of the run and the settings at each fix.
struct TrackContext {
    RunState runState = RunState::Monitoring;
    bool displayEnabled = true; // live data is drawn (no command or dialog under way)
    bool reviewMode = false;
    int colourMapView = 1;
    bool instrumentEnabled = true;
    bool mapVisible = true; // the live view and cursor are composed only then
};

class TrackRenderer final {
public:
    // `banks` are the run's reading banks.
    TrackRenderer(MapView& map, const SurveyConfig& config, const ReadingBanks& banks);

    // Start of a run, beside MapView::resetMap: the sign of gpsOffsetY now in
    // force chooses the placement mode for the whole run; a new bar sequence.
    void startRun();
    // Go: the next moving fix starts a new bar sequence ("{0"), so no band
    // joins the recording periods on either side of a Pause.
    void resetBarTrack();

    // One drawing of a fix; `recording` is runState Logging, `distance` in
    // map units; `mapVisible`: the live view and cursor are composed.
    const FixDrawing& onPositionFix(bool recording, double northing, double easting, double distance,
                                    bool mapVisible = true);

    const FixDrawing& lastDrawing() const { return drawing_; }
    MapView& map() { return map_; }
    const BarTrack& barTrack() const { return bars_; }
    BarPlacementMode placementMode() const { return mode_; }

private:
    void placeBar(double easting, double northing);
    PixelBar toPixels(const BarEnds& bar) const;
    void recordBar(BarTags tags, const BarEnds& ends);
    void fillFromBanks(const PixelBar& bar, const PixelBar& previous, const BarEnds& ends, const BarEnds& previousEnds);

    MapView& map_;
    const SurveyConfig& config_;
    const ReadingBanks& banks_;

    BarTrack bars_;
    BarEnds prevEnds_; // the last bar placed, map units
    BarPlacementMode mode_ = BarPlacementMode::Extrapolating;
    FixDrawing drawing_;
};

// The map's side of one valid fix at (northing, easting) that moved the track
// by `step`. Returns what to draw and record, in order: a run's first fix
// places the map (whatever the display), then, with the live display on, the
// colour banks close their interval and, outside review, the fix is followed
// as every other. Manual runs take the same road. Without a renderer (no map
// attached) only the banks move.
std::vector<FixDrawing> mapTrackStep(TrackRenderer* renderer, ReadingBanks& banks, const TrackStep& step,
                                     double northing, double easting, const TrackContext& ctx);

} // namespace z31
