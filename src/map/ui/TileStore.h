// The map's pictures: the tiles of the map as pairs of window-sized images
// (a grid layer with the grid and the background files, a data layer with the
// survey's marks), the map window image they are composed into, and the few
// things drawn straight into the window (cursor, texts, busy marker).
//
// The store is sparse: a tile exists only once something asked for it (a
// mark, a view, a redraw of a tile that exists), so a long survey costs the
// tiles its track crosses, not a block of 2000 x 2000 slots.
//
// It paints for both the live track (TrackPainter) and the file replay
// (ReplayCanvas), so a replayed map has exactly the pixels of the live one.
// Runs on the user-interface thread.
#pragma once

#include "config/SurveyConfig.h"
#include "map/MapGrid.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"

#include <QImage>

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace z31 {

class GdiPainter;

enum class TileLayer { Grid, Data };

struct MapTile {
    QImage grid; // white, the grid or guide lines, background files
    QImage data; // white, every position mark, swath bar and colour fill
};

// Grey of the map window's texts and busy marker.
inline constexpr Colour MAP_TEXT_GREY = rgb(160, 160, 160);
inline constexpr const char* WAITING_FOR_FIX_TEXT = "Waiting for the first valid GPS position";
inline constexpr const char* PLEASE_WAIT_TEXT = "Please Wait";

class TileStore final : public TrackPainter, public ReplayCanvas {
public:
    // Reads the scale, views and tile size of `map` and the pens' colours of
    // `config` at every drawing, so display option changes apply at once.
    TileStore(MapView& map, const SurveyConfig& config);

    // After MapView::setWindowSize: the window image takes the new size; tiles
    // of another size are freed (they are rebuilt on demand or by the replay).
    void windowResized();
    // The grid of every tile created or redrawn from now on.
    void setGrid(const GridParameters& grid) { grid_ = grid; }
    const GridParameters& grid() const { return grid_; }

    // Start of a run (beside MapView::resetMap): every tile is freed.
    void resetMap() override { tiles_.clear(); }

    // The tile, created when missing (white data layer, grid layer with its
    // grid), which widens the map's tile range. Null for a column or row
    // outside the store's 2000 x 2000 slots.
    MapTile* ensureTile(TileIndex tile);
    QImage* ensureLayer(TileIndex tile, TileLayer layer);
    // The tile if it exists; never creates one.
    const MapTile* findTile(TileIndex tile) const;

    // Mode 0: grid redrawn, data kept; 1: data cleared white; 2: both. Only
    // tiles that exist are touched: a missing tile comes out the same when it
    // is created later, with the grid then in force and a white data layer.
    void redrawLayers(RedrawMode mode);

    // The view's four tiles: each grid layer copied into the window at its
    // place, then its data layer ANDed over it.
    void composeView(MapViewKind kind);

    // ---- The map window
    const QImage& window() const { return window_; }
    void clearWindow();
    void showWaitingForFix();
    // Nothing when the map is hidden.
    void showPleaseWait(bool mapVisible);
    // One step of the grey circle under "Please Wait".
    void stepBusyMarker();
    void drawCursor(const std::array<WindowLine, 2>& lines);

    // ---- Marks (live and replayed)
    void drawMarks(const TrackMarks& marks) override;
    void advanceBusyMarker() override { stepBusyMarker(); }
    void paintFix(const FixDrawing& drawing) override;

    // Marks go only into the tiles this accepts (none set: every tile). A
    // picture of one view needs only that view's tiles; the map's tile range
    // still covers every tile the marks asked for.
    void setMarkFilter(std::function<bool(TileIndex)> accept) { accept_ = std::move(accept); }

    std::size_t tileCount() const { return tiles_.size(); }
    // Pixel memory of every layer of every tile.
    std::size_t layerBytes() const;

private:
    static int keyOf(TileIndex t) { return t.column * TILE_SLOTS + t.row; }
    void drawGrid(QImage& layer, TileIndex tile) const;
    void drawLine(GdiPainter& painter, const TileLine& line) const;

    MapView& map_;
    const SurveyConfig& config_;
    GridParameters grid_;
    std::unordered_map<int, MapTile> tiles_;
    QImage window_;
    BusyMarker busy_;
    std::function<bool(TileIndex)> accept_;
};

} // namespace z31
