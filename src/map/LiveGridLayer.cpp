/*
 * Turns incoming readings into grid cells and cells into tile rasters. onFix queues the readings
 * and, while the layer is shown, brings the cache to the present look, lets the grid spread a
 * budget of cells, then repaints the changed boxes in the kept tiles or drops them all.
 * tileClasses paints a tile missing from the cache straight from the cells. Both set the look
 * before touching a raster, so the pixels kept share one scale, origin and channel.
 */
#include "map/LiveGridLayer.h"

#include "config/SettingValues.h"
#include "gps/MapUnits.h"
#include "map/GridColours.h"
#include "map/SurveyExport.h"

#include <algorithm>
#include <cmath>

namespace z31 {

// A swath 8 units wide gives a cell of 2 and a radius of 8; a zero, negative or non-finite width
// keeps the defaults of LiveGridOptions.
LiveGridOptions liveGridOptionsFor(double swathWidth)
{
    LiveGridOptions o;
    if (std::isfinite(swathWidth) && swathWidth > 0.0) {
        o.cell = swathWidth / 4.0;
        o.radius = swathWidth;
    }
    return o;
}

FileGridReadings fileGridReadings(const std::filesystem::path& path, int mapUnits)
{
    FileGridReadings out;
    const LengthUnit unit = unitOfMapUnits(mapUnits);
    const ExportSummary summary = exportSurvey(path, {}, [&](const ExportRow& row) {
        if (row.battery || row.place != RowPlace::Gps)
            return;
        // Back to the units the decoder gives the live track: UTM by the
        // exact factor, a total station's grid by the rounded one.
        const double x = row.geographic ? metresToUnit(row.easting, unit) : gridMetresToUnit(row.easting, unit);
        const double y = row.geographic ? metresToUnit(row.northing, unit) : gridMetresToUnit(row.northing, unit);
        out.samples.push_back({x, y, static_cast<float>(row.conductivity), static_cast<float>(row.inphase)});
    });
    // The summary comes back after the rows were collected, so those of a foreign file are thrown
    // away here. A survey file without GPS rows still gives read true and no samples.
    out.read = summary.opened && !summary.foreign;
    if (!out.read)
        out.samples.clear();
    return out;
}

LiveGridLayer::LiveGridLayer(const MapView& map, const SurveyConfig& config, std::size_t cellBudget)
    : map_(map),
      config_(config),
      cellBudget_(cellBudget),
      grid_(liveGridOptionsFor(config.swathLeft + config.swathRight))
{
}

bool LiveGridLayer::shown() const
{
    return config_.gridUnderSwaths != 0 &&
           (config_.colourMapView == VIEW_CONDUCTIVITY || config_.colourMapView == VIEW_INPHASE);
}

LiveChannel LiveGridLayer::channel() const
{
    return config_.colourMapView == VIEW_INPHASE ? LiveChannel::Inphase : LiveChannel::Conductivity;
}

void LiveGridLayer::clear()
{
    // The swath is read again here, so one changed during a run alters the cell size only at the
    // next clear.
    grid_.reset(liveGridOptionsFor(config_.swathLeft + config_.swathRight));
    cache_.clear();
}

std::size_t LiveGridLayer::repaint(const CellBox& box)
{
    // The box's pixel bounds, to find the kept tiles it reaches.
    const MapArea& area = cache_.look().area;
    const double half = grid_.options().cell / 2.0;
    // A node's cell reaches half a cell around it; the extra pixel allows for rounding at a tile's
    // edge.
    const int x0 = mapPixel(grid_.nodeX(box.column0) - half, area.originEasting, area.pixelsPerUnit) - 1;
    const int x1 = mapPixel(grid_.nodeX(box.column1) + half, area.originEasting, area.pixelsPerUnit) + 1;
    const int y0 = mapPixel(grid_.nodeY(box.row0) - half, area.originNorthing, area.pixelsPerUnit) - 1;
    const int y1 = mapPixel(grid_.nodeY(box.row1) + half, area.originNorthing, area.pixelsPerUnit) + 1;
    const int c0 = tileColumnOf(x0, area.tileWidth), c1 = tileColumnOf(x1, area.tileWidth);
    const int r0 = tileRowOf(y0, area.tileHeight), r1 = tileRowOf(y1, area.tileHeight);
    std::size_t pixels = 0;
    Grid values;
    std::vector<int> classes;
    for (TileRasterCache::Raster& r : cache_.rasters()) {
        if (r.tile.column < c0 || r.tile.column > c1 || r.tile.row < r0 || r.tile.row > r1)
            continue;
        // Values are fetched at the first kept tile the box reaches and reused for the others; a
        // box that reaches none costs no lookup.
        if (classes.empty()) {
            values = grid_.values(box, channel());
            classes = gridColourClasses(values, config_);
        }
        const std::size_t n = paintGridClasses(values.nodes, classes, area, r.tile, r.pixels.data());
        pixels += n;
        r.any = r.any || n > 0;
    }
    return pixels;
}

LiveGridWork LiveGridLayer::onFix(const std::vector<FixDrawing>& drawings)
{
    LiveGridWork work;
    for (const FixDrawing& d : drawings)
        for (const LiveSample& s : d.readings)
            grid_.add(s);
    // Without a step no cell changes, so rasters kept while hidden still match the cells when the
    // layer returns.
    if (!shown()) {
        work.pending = grid_.pending();
        return work;
    }
    cache_.setLook(rasterLookOf(map_, config_));
    const LiveGridStep step = grid_.step(cellBudget_);
    work.samples = step.samples;
    work.cellUpdates = step.cellUpdates;
    work.pending = grid_.pending();
    // 64 boxes are repainted, 65 drop everything; work.pixels then stays 0 and tileClasses paints
    // the tiles again when asked.
    if (step.changed.size() > LIVE_GRID_REPAINT_BOXES) {
        cache_.clear();
        work.rastersDropped = true;
    } else {
        for (const CellBox& box : step.changed)
            work.pixels += repaint(box);
    }
    return work;
}

void LiveGridLayer::addEarlier(const std::vector<LiveSample>& samples)
{
    for (const LiveSample& s : samples)
        grid_.addEarlier(s);
}

const std::uint8_t* LiveGridLayer::tileClasses(TileIndex tile)
{
    if (!shown() || grid_.blockCount() == 0)
        return nullptr;
    cache_.setLook(rasterLookOf(map_, config_));
    TileRasterCache::Raster* r = cache_.find(tile);
    if (!r) {
        r = &cache_.make(tile);
        // The cells under the tile: its pixel box in map units, one cell wider.
        const MapArea& area = cache_.look().area;
        const double left = area.originEasting + tileLeft(tile.column, area.tileWidth) / area.pixelsPerUnit;
        const double right = left + area.tileWidth / area.pixelsPerUnit;
        const double bottom = area.originNorthing + tileBottom(tile.row, area.tileHeight) / area.pixelsPerUnit;
        const double top = bottom + area.tileHeight / area.pixelsPerUnit;
        // Nodes just outside the tile have cells that reach into it.
        const CellBox box{grid_.columnOf(left) - 1, grid_.rowOf(bottom) - 1, grid_.columnOf(right) + 1,
                          grid_.rowOf(top) + 1};
        // Cells smaller than a pixel (zoomed far out): about one node a pixel.
        const double cellPixels = grid_.options().cell * area.pixelsPerUnit;
        // A cell of 2 units at 0.125 pixels per unit covers 0.25 pixel, which gives a stride of 4.
        const int stride = cellPixels >= 1.0 ? 1 : static_cast<int>(std::ceil(1.0 / cellPixels));
        const Grid values = grid_.values(box, channel(), stride);
        const std::vector<int> classes = gridColourClasses(values, config_);
        paintGridClasses(values.nodes, classes, area, tile, r->pixels.data());
        // Nodes without data write pixels too, so only a search shows whether the tile holds a
        // class.
        r->any = std::any_of(r->pixels.begin(), r->pixels.end(), [](std::uint8_t p) { return p != NO_GRID_CLASS; });
    }
    return r->any ? r->pixels.data() : nullptr;
}

} // namespace z31
