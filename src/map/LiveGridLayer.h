// The live map's grid under the swaths: the readings of each fix (placed
// where the swath band puts them) go into a LiveGrid, which spreads them
// within a budget of cell updates per fix; the cells they changed are
// painted again into the rasters kept for the tiles around the view. The
// tile store composes the rasters under the data layers (GridUnderlay).
//
// Readings are always queued (a few bytes each), so switching the layer on
// in the middle of a run shows the ground walked so far once the backlog is
// spread, a budget at a time. While the layer is off nothing is computed.
// A change of scale, map size, channel or colour scale drops the rasters
// (painted afresh from the cells when shown); the cells themselves are in
// map units and hold both channels, so none of these recomputes them.
//
// An appended file's earlier readings are queued when the file is opened
// (placed as the export places them) and caught up, a budget at a time,
// behind the run's own readings, whether the layer is on then or later.
//
// Runs on the UI thread, inside the position hand-over.
#pragma once

#include "config/SurveyConfig.h"
#include "grid/LiveGrid.h"
#include "map/GridUnderlay.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace z31 {

// Cell updates one fix may spend: a few tenths of a millisecond, so the map
// follows a 10 Hz receiver with the layer on.
inline constexpr std::size_t LIVE_GRID_CELL_BUDGET = 20000;
// A fix that changed more cell boxes than this (a backlog being caught up)
// drops the rasters instead of repainting box by box.
inline constexpr std::size_t LIVE_GRID_REPAINT_BOXES = 64;

// The work of one fix, for the debug print and the benchmark.
struct LiveGridWork {
    std::size_t samples = 0;     // readings spread
    std::size_t cellUpdates = 0; // cells touched
    std::size_t pending = 0;     // readings still queued after it
    std::size_t pixels = 0;      // raster pixels painted again
    bool rastersDropped = false;
};

// The grid's cell and window for a swath `swathWidth` map units wide: a
// quarter of it between nodes, and readings reaching one swath width, so
// two neighbouring lines walked a swath apart meet and a wider gap stays
// blank, as a coverage hole does.
LiveGridOptions liveGridOptionsFor(double swathWidth);

// The readings of a survey data file with a GPS place, where the export
// places them (map/SurveyExport: on the line's antenna track by arrival,
// the antenna offsets taken off), in the map units `mapUnits` the live
// track uses; both channels of each. Readings placed by line and station,
// battery rows and readings without a place are left out.
struct FileGridReadings {
    bool read = false; // the file opened as a survey data file
    std::vector<LiveSample> samples;
};
FileGridReadings fileGridReadings(const std::filesystem::path& path, int mapUnits);

class LiveGridLayer final : public GridUnderlay {
public:
    LiveGridLayer(const MapView& map, const SurveyConfig& config, std::size_t cellBudget = LIVE_GRID_CELL_BUDGET);

    // The display option (Map Display Options) and a colour-map view.
    bool shown() const;
    // Start of a run: no readings, no cells; the swath in force sets the cell.
    void clear();

    // The readings of the fix's drawings queued, then, when shown, spread
    // within the budget and their cells painted into the rasters kept.
    LiveGridWork onFix(const std::vector<FixDrawing>& drawings);
    // Readings of earlier runs (an appended file's), queued behind the run's
    // own; spread by the following fixes as theirs are.
    void addEarlier(const std::vector<LiveSample>& samples);

    const std::uint8_t* tileClasses(TileIndex tile) override;

    const LiveGrid& grid() const { return grid_; }
    std::size_t rasterBytes() const override { return cache_.bytes(); }

private:
    LiveChannel channel() const;
    std::size_t repaint(const CellBox& box);

    const MapView& map_;
    const SurveyConfig& config_;
    std::size_t cellBudget_;
    LiveGrid grid_;
    TileRasterCache cache_;
};

} // namespace z31
