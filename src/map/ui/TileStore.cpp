#include "map/ui/TileStore.h"

#include "map/ColourScale.h"
#include "platform/ui/GdiPainter.h"

#include <algorithm>

namespace z31 {

namespace {

constexpr QRgb GRID_PEN = 0xFF000000u | (GRID_PEN_RED << 16) | (GRID_PEN_GREEN << 8) | GRID_PEN_BLUE;
// The texts of the map window use the 28-pixel semibold font.
constexpr int MAP_TEXT_HEIGHT = 28;
constexpr int MAP_TEXT_WEIGHT = 600;

} // namespace

TileStore::TileStore(MapView& map, const SurveyConfig& config) : map_(map), config_(config) { windowResized(); }

void TileStore::windowResized()
{
    window_ = makeGdiImage(map_.windowWidth(), map_.windowHeight());
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it->second.data.width() != map_.tileWidth() || it->second.data.height() != map_.tileHeight())
            it = tiles_.erase(it);
        else
            ++it;
    }
}

void TileStore::drawGrid(QImage& layer, TileIndex tile) const
{
    layer.fill(GDI_WHITE);
    GdiPainter painter(layer);
    painter.setPen(GRID_PEN, 1);
    for (const GridSegment& s : tileGridLines(grid_, tile.column, tile.row, map_.tileWidth(), map_.tileHeight()))
        painter.line(s.x1, s.y1, s.x2, s.y2);
}

MapTile* TileStore::ensureTile(TileIndex tile)
{
    if (!tileSlotValid(tile.column, tile.row))
        return nullptr;
    const auto [it, created] = tiles_.try_emplace(keyOf(tile));
    if (created) {
        it->second.data = makeGdiImage(map_.tileWidth(), map_.tileHeight());
        it->second.grid = makeGdiImage(map_.tileWidth(), map_.tileHeight());
        drawGrid(it->second.grid, tile);
        map_.widenTileRange(tile.column, tile.row);
    }
    return &it->second;
}

QImage* TileStore::ensureLayer(TileIndex tile, TileLayer layer)
{
    MapTile* t = ensureTile(tile);
    if (!t)
        return nullptr;
    return layer == TileLayer::Grid ? &t->grid : &t->data;
}

const MapTile* TileStore::findTile(TileIndex tile) const
{
    if (!tileSlotValid(tile.column, tile.row))
        return nullptr;
    const auto it = tiles_.find(keyOf(tile));
    return it == tiles_.end() ? nullptr : &it->second;
}

void TileStore::redrawLayers(RedrawMode mode)
{
    const LayerRedraw what = layerRedrawFor(mode);
    for (auto& [key, tile] : tiles_) {
        if (what.redrawGrid)
            drawGrid(tile.grid, {key / TILE_SLOTS, key % TILE_SLOTS});
        if (what.clearData)
            tile.data.fill(GDI_WHITE);
    }
}

void TileStore::composeView(MapViewKind kind)
{
    // The tiles cover the window but for the last two columns and rows when
    // an offset sits at its tile's far edge; those stay white.
    window_.fill(GDI_WHITE);
    for (const ViewTile& v : map_.viewTiles(kind)) {
        const MapTile* tile = ensureTile(v.tile);
        if (!tile)
            continue;
        copyImage(window_, v.windowX, v.windowY, tile->grid);
        andImage(window_, v.windowX, v.windowY, tile->data);
    }
}

void TileStore::clearWindow()
{
    GdiPainter painter(window_);
    painter.fillRect(0, 0, map_.tileWidth(), map_.tileHeight(), GDI_WHITE);
}

void TileStore::showWaitingForFix()
{
    clearWindow();
    const QFont font = gdiFont(MAP_TEXT_HEIGHT, MAP_TEXT_WEIGHT);
    const QString text = QString::fromLatin1(WAITING_FOR_FIX_TEXT);
    const MapTextAnchor at = mapTextAnchor(map_.tileWidth(), map_.tileHeight());
    GdiPainter(window_).text(at.x - GdiPainter::textWidth(text, font) / 2, at.y, text, font, qtColour(MAP_TEXT_GREY));
}

void TileStore::showPleaseWait(bool mapVisible)
{
    if (!mapVisible)
        return;
    clearWindow();
    const QFont font = gdiFont(MAP_TEXT_HEIGHT, MAP_TEXT_WEIGHT);
    const QString text = QString::fromLatin1(PLEASE_WAIT_TEXT);
    const MapTextAnchor at = mapTextAnchor(map_.tileWidth(), map_.tileHeight());
    GdiPainter(window_).text(at.x - GdiPainter::textWidth(text, font) / 2, at.y, text, font, qtColour(MAP_TEXT_GREY));
}

void TileStore::stepBusyMarker()
{
    GdiPainter painter(window_);
    const WindowBox strip = busyMarkerStrip(map_.tileWidth(), map_.tileHeight());
    painter.fillRect(strip.left, strip.top, strip.right, strip.bottom, GDI_WHITE);
    const WindowBox box = busy_.step(map_.tileWidth(), map_.tileHeight());
    painter.setPen(qtColour(MAP_TEXT_GREY), 1);
    painter.setBrush(qtColour(MAP_TEXT_GREY));
    painter.ellipse(box.left, box.top, box.right, box.bottom);
}

void TileStore::drawCursor(const std::array<WindowLine, 2>& lines)
{
    GdiPainter painter(window_);
    painter.setPen(qtColour(config_.cursorColour), 1);
    for (const WindowLine& l : lines)
        painter.line(l.x1, l.y1, l.x2, l.y2);
}

void TileStore::drawLine(GdiPainter& painter, const TileLine& line) const
{
    switch (line.pen) {
    case MarkPen::ColourClass:
        painter.setPen(
            qtColour(COLOUR_RAMP[static_cast<std::size_t>(std::clamp(line.colourClass, 0, LAST_COLOUR_CLASS))]), 2);
        break;
    case MarkPen::Position1: painter.setPen(qtColour(config_.positionColour), 1); break;
    case MarkPen::Position2: painter.setPen(qtColour(config_.positionColour), 2); break;
    }
    painter.line(line.x1, line.y1, line.x2, line.y2);
}

void TileStore::drawMarks(const TrackMarks& marks)
{
    for (const TileLine& line : marks.lines) {
        if (accept_ && !accept_(line.tile))
            continue;
        QImage* layer = ensureLayer(line.tile, TileLayer::Data);
        if (!layer)
            continue;
        GdiPainter painter(*layer);
        drawLine(painter, line);
    }
    for (const TileDot& dot : marks.dots) {
        if (accept_ && !accept_(dot.tile))
            continue;
        QImage* layer = ensureLayer(dot.tile, TileLayer::Data);
        if (!layer)
            continue;
        GdiPainter painter(*layer);
        painter.setPen(qtColour(config_.positionColour), 1);
        painter.setBrush(qtColour(config_.positionColour));
        painter.ellipse(dot.left, dot.top, dot.right, dot.bottom);
    }
}

void TileStore::paintFix(const FixDrawing& drawing)
{
    if (drawing.firstPosition) {
        clearWindow();
        for (const TileIndex& t : drawing.firstTiles)
            ensureTile(t);
        for (const ViewTile& v : map_.viewTiles(MapViewKind::Live))
            if (const MapTile* tile = findTile(v.tile))
                copyImage(window_, v.windowX, v.windowY, tile->grid);
    }
    if (drawing.ensureViewTiles)
        for (const TileIndex& t : drawing.viewTiles)
            ensureTile(t);
    drawMarks(drawing.marks);
    if (drawing.composeLiveView)
        composeView(MapViewKind::Live);
    if (drawing.drawCursor)
        drawCursor(drawing.cursor);
}

std::size_t TileStore::layerBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [key, tile] : tiles_)
        bytes += static_cast<std::size_t>(tile.grid.sizeInBytes() + tile.data.sizeInBytes());
    return bytes;
}

} // namespace z31
