// The map's pictures: the tiles of the map (a grid layer with the grid and
// the background files under a data layer with the survey's marks), the map
// window image they are composed into, and the few things drawn straight into
// the window (cursor, texts, busy marker).
//
// The store is sparse: a tile exists only once something asked for it (a
// mark, a view, a redraw of a tile that exists), so a long survey costs the
// tiles its track crosses, not a block of 2000 x 2000 slots.
//
// Its memory is bounded, so a day's survey at a close map size cannot run a
// field tablet out of memory:
// - a data layer is one byte a pixel, an index into the store's palette of
//   the colours drawn (white is index 0); a tile nothing was drawn on has none;
// - the grid layer is not kept per tile: it is drawn when a tile is shown,
//   from the grid the tile was made or last redrawn with and the background
//   files' marks of that tile, and the last few are kept for the next fix;
// - at most a budget of data layers is held unpacked; the least recently
//   used beyond it are packed into runs (map/TileCodec.h) and unpacked when
//   drawn on or shown again. The rasters a grid under the swaths keeps (up
//   to GRID_RASTERS_KEPT tiles, one byte a pixel) come off that budget.
// The composed pixels are those of full-colour layers: the palette maps each
// index back to the colour that was drawn.
//
// It paints for both the live track (paintFix) and the file replay
// (ReplayCanvas), so a replayed map has exactly the pixels of the live one.
// Runs on the user-interface thread.
#pragma once

#include "config/SurveyConfig.h"
#include "map/BackgroundDrawing.h"
#include "map/GridUnderlay.h"
#include "map/MapGrid.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"

#include <QFont>
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace z31 {

class GdiPainter;

// Unpacked data layers held at most (at least TILE_MIN_RESIDENT of them).
inline constexpr std::size_t TILE_RESIDENT_BUDGET = 96u << 20;
inline constexpr std::size_t TILE_MIN_RESIDENT = 8;
// Grid layers kept drawn for the next composition (a view shows four).
inline constexpr std::size_t GRID_LAYERS_KEPT = 8;

// Dark grey of the background files' marks and lines; their labels are black.
inline constexpr Colour BACKGROUND_COLOUR = rgb(BACKGROUND_GREY, BACKGROUND_GREY, BACKGROUND_GREY);
// The labels' font: the program's panel font (16 pixels on a large screen).
inline constexpr int BACKGROUND_LABEL_HEIGHT = 14;
inline constexpr int BACKGROUND_LABEL_WEIGHT = 400;

// Grey of the map window's texts and busy marker.
inline constexpr Colour MAP_TEXT_GREY = rgb(160, 160, 160);
inline constexpr const char* WAITING_FOR_FIX_TEXT = "Waiting for the first valid GPS position";
inline constexpr const char* PLEASE_WAIT_TEXT = "Please Wait";

class TileStore final : public ReplayCanvas {
public:
    // Reads the scale, views and tile size of `map` and the pens' colours of
    // `config` at every drawing, so display option changes apply at once.
    // The store only reads the map: which tiles exist in the map's range is
    // the map's own business (it widens the range as it places marks and
    // chooses the tiles of a view), so the store never writes into it.
    TileStore(const MapView& map, const SurveyConfig& config, std::size_t residentBudget = TILE_RESIDENT_BUDGET);

    // After MapView::setWindowSize: the window image takes the new size; tiles
    // of another size are freed (they are rebuilt on demand or by the replay).
    void windowResized();
    // The grid of every tile created or redrawn from now on.
    void setGrid(const GridParameters& grid);
    const GridParameters& grid() const { return grids_.back(); }

    // Start of a run (beside MapView::resetMap): every tile is freed.
    void resetMap();

    // The tile, created when missing (white data layer, grid layer with its
    // grid). False for a column or row outside the store's 2000 x 2000 slots.
    bool ensureTile(TileIndex tile);
    bool hasTile(TileIndex tile) const;
    // A tile's layers as full-colour images (a copy; never creates a tile).
    // Null images for a tile that does not exist.
    QImage dataLayer(TileIndex tile);
    QImage gridLayer(TileIndex tile);

    // Mode 0: grid redrawn, data kept; 1: data cleared white; 2: both. Only
    // tiles that exist are touched: a missing tile comes out the same when it
    // is created later, with the grid then in force and a white data layer.
    // Redrawing the grid drops the background marks with it: the caller draws
    // the background files again for the new scale or grid.
    void redrawLayers(RedrawMode mode);

    // ---- Background files
    // The marks of every loaded file (in loading order), drawn into each
    // tile's grid layer over the grid whenever the tile is shown. Replaces
    // what was set before; the grid layers kept are drawn again. A reset of
    // the map or a change of tile size drops them as well.
    void setBackgrounds(BackgroundMarks marks);
    const BackgroundMarks& backgrounds() const { return backgrounds_; }
    // The font of the labels (the panel font of the screen size) and the
    // measure that places their repeats at tile edges with it.
    void setBackgroundLabelFont(const QFont& font);
    const QFont& backgroundLabelFont() const { return labelFont_; }
    BackgroundLabelMeasure backgroundLabelMeasure() const;

    // The view's four tiles (MapView::composeTiles): each grid layer copied
    // into the window at its place, then its data layer ANDed over it, then
    // the underlay's colours (if any) on the pixels still white, so a swath,
    // grid line or background mark wins wherever it was drawn.
    void composeView(const std::array<ViewTile, 4>& tiles);
    // A grid under the swaths (not owned; null: none). The rasters it keeps
    // count in layerBytes and leave that much less of the budget to the
    // unpacked data layers.
    void setUnderlay(GridUnderlay* underlay) { underlay_ = underlay; }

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
    void paintFix(const FixDrawing& drawing);

    std::size_t tileCount() const { return tiles_.size(); }
    // Data layers held unpacked now.
    std::size_t residentTiles() const { return resident_.size(); }
    // Memory of the pictures: unpacked and packed data layers, the grid
    // layers kept and the underlay's rasters.
    std::size_t layerBytes() const;
    // The underlay's rasters alone.
    std::size_t underlayBytes() const;

private:
    struct Tile {
        QImage data;                      // Indexed8 when unpacked
        std::vector<std::uint8_t> packed; // runs when packed; neither: white
        std::uint64_t lastUse = 0;
        std::uint32_t gridVersion = 0; // index into grids_
    };
    struct KeptGrid {
        int key = -1;
        std::uint32_t version = 0;
        QImage image;
    };

    static int keyOf(TileIndex t) { return t.column * TILE_SLOTS + t.row; }
    static TileIndex indexOf(int key) { return {key / TILE_SLOTS, key % TILE_SLOTS}; }
    Tile* ensureEntry(TileIndex tile);
    // The tile's data layer unpacked (made white when it had none), marked
    // as just used; older layers beyond the budget are packed.
    QImage& unpackedData(int key, Tile& tile);
    void pack(int key);
    void freeAll();
    const QImage& gridImage(int key, const Tile& tile);
    void drawGrid(QImage& layer, TileIndex tile, const GridParameters& grid) const;
    void drawBackgrounds(QImage& layer, TileIndex tile) const;
    QRgb penIndex(QRgb colour);
    void composeUnderlay(const ViewTile& v);
    void drawLine(GdiPainter& painter, const TileLine& line);

    const MapView& map_;
    const SurveyConfig& config_;
    std::size_t residentBudget_;
    std::vector<GridParameters> grids_;
    std::unordered_map<int, Tile> tiles_;
    std::vector<int> resident_; // keys of the unpacked data layers
    QImage spare_;              // the pixels of the layer packed last
    std::uint64_t useClock_ = 0;
    std::vector<KeptGrid> keptGrids_;
    std::array<QRgb, 256> palette_{};
    int paletteSize_ = 1;
    QSize layerSize_;
    QImage window_;
    BusyMarker busy_;
    BackgroundMarks backgrounds_;
    QFont labelFont_;
    GridUnderlay* underlay_ = nullptr;
};

} // namespace z31
