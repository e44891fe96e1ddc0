// The map's side of every GPS fix (onPositionFix): it moves the live view,
// and while recording places the swath bar of each moving fix and builds the
// marks of the interval just closed (a colour band from the readings collected
// since the previous fix, or position marks), then asks for the view and the
// cursor and checks whether the track has reached the edge of the map.
//
// It decides and draws; it records nothing. Each fix's FixDrawing lists the
// swath-bar records to write, which the run's side (logging/MapTrackRecorder)
// writes into the data file, with or without a window, so a headless run
// still writes the records that replay and the append check rely on. A window
// attaches a TrackPainter and paints what each fix asks for.
//
// Threads: the UI thread only, inside the position hand-over; the reading
// banks are filled by the reading handler on the same thread.
#pragma once

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/GpsTrack.h"
#include "map/BarTrack.h"
#include "map/MapView.h"
#include "map/TrackDrawing.h"

#include <array>
#include <string>
#include <vector>

namespace z31 {

// One swath-bar record group to write into the data file.
struct BarRecord {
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
    // Compose the live view (mapVisible), then draw the cursor over it.
    bool composeLiveView = false;
    bool drawCursor = false;
    int cursorX = 0, cursorY = 0; // window position
    std::array<WindowLine, 2> cursor{};
    // The bar records of this fix, in the order they belong in the file.
    std::vector<BarRecord> bars;
    // The track has left the tile range the map may hold (drawing goes on).
    bool trackAtEdge = false;

    void clear();
};

// The window side of the track: paints each fix and shows the track's panel values.
class TrackPainter {
public:
    virtual ~TrackPainter() = default;
    virtual void paintFix(const FixDrawing& drawing) = 0;
    // Start of a run: the pictures of the previous run's map are dropped.
    virtual void resetMap() {}
    virtual void enableFirstFixControls() {}
    virtual void showSpeed(const std::string& /*text*/, int /*emptyWidth*/) {}
    virtual void showPositionCount(const std::string& /*text*/) {}
};

class TrackRenderer final : public TrackSink {
public:
    // `banks` are the run's reading banks.
    TrackRenderer(MapView& map, const SurveyConfig& config, const ReadingBanks& banks);

    // Without a painter fixes are decided but not drawn.
    void setPainter(TrackPainter* painter) { painter_ = painter; }
    // Whether the map window is shown: the live view and cursor are composed only then.
    void setMapVisible(bool visible) { mapVisible_ = visible; }

    // Start of a run, beside MapView::resetMap: the sign of gpsOffsetY now in
    // force chooses the placement mode for the whole run; a new bar sequence.
    void startRun();
    // Go: the next moving fix starts a new bar sequence ("{0"), so no band
    // joins the recording periods on either side of a Pause.
    void resetBarTrack();

    void onPositionFix(bool recording, double northing, double easting, double distance) override;
    void enableFirstFixControls() override;
    void showSpeed(const std::string& text, int emptyWidth) override;
    void showPositionCount(const std::string& text) override;

    const FixDrawing& lastDrawing() const { return drawing_; }
    const BarTrack& barTrack() const { return bars_; }
    BarPlacementMode placementMode() const { return mode_; }

private:
    void placeBar(double easting, double northing);
    PixelBar toPixels(const BarEnds& bar) const;
    void recordBar(BarTags tags, const BarEnds& ends);
    void fillFromBanks(const PixelBar& bar, const PixelBar& previous);
    void paint();

    MapView& map_;
    const SurveyConfig& config_;
    const ReadingBanks& banks_;
    TrackPainter* painter_ = nullptr;
    bool mapVisible_ = true;

    BarTrack bars_;
    BarPlacementMode mode_ = BarPlacementMode::Extrapolating;
    FixDrawing drawing_;
};

} // namespace z31
