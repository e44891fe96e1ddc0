// The replay of a survey file kept as an index instead of pixels: one pass
// over the file (indexMap in map/MapReplay.h) records each drawing the full
// replay would make (a band filled between two bars, or a bar's position
// mark) with everything it draws from (the two bars in map pixels, the colour
// classes of its readings), and which tiles it may touch. A tile is drawn
// from it when it is about to be shown or drawn on: its drawings in file
// order, each giving only that tile's copies, so the tile gets exactly the
// pixels a full replay gives it, while a zoomed-in review of a day's survey
// draws the four tiles of the view instead of thousands.
//
// The index belongs to one scale, origin and tile size (builtFor); a new
// scale means a new replay. Runs on the UI thread.
#pragma once

#include "map/GpsPoorTrack.h"
#include "map/MapArea.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/TrackDrawing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace z31 {

class ReplayIndex {
public:
    // ---- Building, in file order (the replay's walk)

    // Empties the index for a replay at the map's present scale.
    void start(const MapView& map, int positionSize);
    // A band filled between `previous` and `bar` with the classes of its
    // readings (spread by their count, as the replay spreads them). Widens the
    // map's tile range as drawing it would.
    void addFill(MapView& map, const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes, int count);
    // A bar's position mark (the positionSize given to start).
    void addMark(MapView& map, const PixelBar& bar);
    // After the last drawing: the tiles' lists are put in order.
    void finish();
    // After finish: the run's GPS-poor segments (map/GpsPoorTrack.h), drawn
    // over the file's drawings in each tile, as the live map drew them.
    void addPoorSegments(MapView& map, const std::vector<PoorSegment>& segments);

    // ---- Drawing

    void clear();
    bool empty() const { return operations_.empty(); }
    // Made at this map's scale, origin and tile size.
    bool builtFor(const MapView& map) const;
    // The tile has drawings not yet drawn.
    bool pending(TileIndex tile) const;
    // Draws what the tile still owes (nothing when the index was made at
    // another scale); true when it drew.
    bool drawTile(TileIndex tile, MapView& map, ReplayCanvas& canvas);
    // The tiles of a view; how many were drawn.
    int drawTiles(const std::array<ViewTile, 4>& tiles, MapView& map, ReplayCanvas& canvas);
    // Every tile still owed (a picture that keeps all tiles, as the live map did).
    int drawAll(MapView& map, ReplayCanvas& canvas);

    std::size_t operations() const { return operations_.size(); }
    std::size_t tiles() const { return tileKeys_.size(); }
    std::size_t pendingTiles() const;
    // Memory of the index itself.
    std::size_t bytes() const;

private:
    struct Operation {
        PixelBar bar{};
        PixelBar previous{};          // fills only
        std::uint32_t firstClass = 0; // into classes_
        std::uint32_t classCount = 0; // 0: a position mark
        bool poorSegment = false;     // bar holds a GPS-poor segment's two ends
    };
    // A tile of the store's slots and one drawing that may touch it.
    struct Entry {
        std::int32_t key = 0;
        std::uint32_t operation = 0;
    };

    void addTiles(const TrackMarks& marks);
    void draw(const Operation& op, TileIndex tile, MapView& map, ReplayCanvas& canvas);

    MapArea area_;
    bool built_ = false;
    int positionSize_ = 0;
    std::vector<Operation> operations_;
    std::vector<std::uint8_t> classes_;
    std::vector<Entry> entries_; // by tile after finish, in file order within a tile
    std::vector<std::int32_t> tileKeys_;
    std::vector<std::uint32_t> tileStart_; // into entries_, one more than tileKeys_
    std::vector<bool> drawn_;
    TrackMarks scratch_;                    // one drawing's marks
    std::vector<std::int32_t> classBuffer_; // one fill's classes as the builder takes them
    std::vector<std::int32_t> keyBuffer_;   // one drawing's tiles
};

} // namespace z31
