// A grid laid under the survey's swaths: for each tile, a class raster the
// tile store composes before the data layer, so every swath, grid line and
// background mark drawn on a pixel wins over the grid there.
//
// Rasters are one byte a pixel and only a few are kept (the tiles of the view
// and the next ones): a tile shown again is painted afresh from the grid, so
// the memory stays that of a handful of tiles however far the survey goes.
// They are kept for one look of the map (scale, origin, tile size, channel
// and colour scale); any change of it drops them.
#pragma once

#include "config/SurveyConfig.h"
#include "grid/GridTypes.h"
#include "map/MapView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace z31 {

// Tile rasters kept at most by an underlay.
inline constexpr std::size_t GRID_RASTERS_KEPT = 8;

class GridUnderlay {
public:
    virtual ~GridUnderlay() = default;
    // The tile's class raster (tileWidth x tileHeight bytes, top row first,
    // see map/GridColours.h), null when nothing lies under the tile or the
    // underlay is not shown.
    virtual const std::uint8_t* tileClasses(TileIndex tile) = 0;
    // Memory of the rasters kept now, for the tile store's budget.
    virtual std::size_t rasterBytes() const = 0;
};

// What a kept raster was painted for.
struct RasterLook {
    MapArea area; // its scale, origin and tile size
    int colourMapView = 0;
    double scaleMinimum = 0.0;
    double classWidth = 0.0;
};
bool sameLook(const RasterLook& a, const RasterLook& b);
RasterLook rasterLookOf(const MapView& map, const SurveyConfig& config);

// The rasters kept, most recently used first.
class TileRasterCache {
public:
    struct Raster {
        TileIndex tile;
        std::vector<std::uint8_t> pixels;
        bool any = false; // a pixel holds a class
    };

    // Drops every raster when `look` differs from the one they were painted for.
    void setLook(const RasterLook& look);
    const RasterLook& look() const { return look_; }
    // The tile's raster, or null.
    Raster* find(TileIndex tile);
    // A cleared raster for the tile (the oldest one's memory reused beyond the limit).
    Raster& make(TileIndex tile);
    std::vector<Raster>& rasters() { return rasters_; }
    void clear() { rasters_.clear(); }
    std::size_t bytes() const;

private:
    RasterLook look_;
    bool looked_ = false;
    std::vector<Raster> rasters_;
};

// A finished grid (of the whole survey) under the map.
class StaticGridUnderlay final : public GridUnderlay {
public:
    StaticGridUnderlay(const MapView& map, const SurveyConfig& config, Grid grid);
    const std::uint8_t* tileClasses(TileIndex tile) override;
    const Grid& grid() const { return grid_; }
    std::size_t rasterBytes() const override { return cache_.bytes(); }

private:
    const MapView& map_;
    const SurveyConfig& config_;
    Grid grid_;
    std::vector<int> classes_;
    TileRasterCache cache_;
};

} // namespace z31
