/*
 * Keeps a few painted tile rasters in order of use and paints a missing one from a finished grid
 * on request. A request builds the present look from map and settings, recomputes the node classes
 * if it differs from the cached look, hands it to the cache, and only then finds or makes the
 * tile's raster. The pixels returned belong to the cache and may be reused by a later request.
 */
#include "map/GridUnderlay.h"

#include "map/ColourScale.h"
#include "map/GridColours.h"

#include <algorithm>

namespace z31 {

RasterLook rasterLookOf(const MapView& map, const SurveyConfig& config)
{
    RasterLook look;
    look.area = map.area();
    look.colourMapView = config.colourMapView;
    look.scaleMinimum = colourScaleLimits(config).minimum;
    look.classWidth = classWidth(config);
    return look;
}

bool sameLook(const RasterLook& a, const RasterLook& b)
{
    return a.area.originEasting == b.area.originEasting && a.area.originNorthing == b.area.originNorthing &&
           a.area.pixelsPerUnit == b.area.pixelsPerUnit && a.area.tileWidth == b.area.tileWidth &&
           a.area.tileHeight == b.area.tileHeight && a.colourMapView == b.colourMapView &&
           a.scaleMinimum == b.scaleMinimum && a.classWidth == b.classWidth;
}

void TileRasterCache::setLook(const RasterLook& look)
{
    if (looked_ && sameLook(look, look_))
        return;
    rasters_.clear();
    look_ = look;
    looked_ = true;
}

TileRasterCache::Raster* TileRasterCache::find(TileIndex tile)
{
    for (std::size_t i = 0; i < rasters_.size(); ++i)
        if (rasters_[i].tile == tile) {
            // Moves the hit to the front and shifts those before it back by one: A B C, asked for
            // C, becomes C A B.
            std::rotate(rasters_.begin(), rasters_.begin() + static_cast<std::ptrdiff_t>(i),
                        rasters_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return &rasters_.front();
        }
    return nullptr;
}

TileRasterCache::Raster& TileRasterCache::make(TileIndex tile)
{
    Raster r;
    if (rasters_.size() >= GRID_RASTERS_KEPT) {
        // With 8 kept, a ninth tile takes over the buffer of the one unused longest. A raster the
        // tile already has is not looked for, so find comes first.
        r = std::move(rasters_.back());
        rasters_.pop_back();
    }
    r.tile = tile;
    r.any = false;
    r.pixels.assign(static_cast<std::size_t>(std::max(look_.area.tileWidth, 1)) *
                        static_cast<std::size_t>(std::max(look_.area.tileHeight, 1)),
                    NO_GRID_CLASS);
    rasters_.insert(rasters_.begin(), std::move(r));
    return rasters_.front();
}

std::size_t TileRasterCache::bytes() const
{
    std::size_t n = 0;
    for (const Raster& r : rasters_)
        n += r.pixels.capacity();
    return n;
}

StaticGridUnderlay::StaticGridUnderlay(const MapView& map, const SurveyConfig& config, Grid grid)
    : map_(map), config_(config), grid_(std::move(grid))
{
}

const std::uint8_t* StaticGridUnderlay::tileClasses(TileIndex tile)
{
    const RasterLook look = rasterLookOf(map_, config_);
    // Must come before setLook, which overwrites the look compared here.
    if (!sameLook(cache_.look(), look) || classes_.size() != grid_.values.size())
        classes_ = gridColourClasses(grid_, config_);
    cache_.setLook(look);
    TileRasterCache::Raster* r = cache_.find(tile);
    if (!r) {
        r = &cache_.make(tile);
        // The count includes pixels written for nodes without data, so the raster is also searched
        // for a class.
        r->any = paintGridClasses(grid_.nodes, classes_, look.area, tile, r->pixels.data()) > 0 &&
                 std::any_of(r->pixels.begin(), r->pixels.end(), [](std::uint8_t p) { return p != NO_GRID_CLASS; });
    }
    return r->any ? r->pixels.data() : nullptr;
}

} // namespace z31
