/*
 * Turns track marks into tile pixels and composes those tiles into the window image. Marks come in
 * through paintFix or drawMarks, which look up or create the tile, unpack its data layer and draw
 * palette indexes into it; composeView then stacks grid layer, data layer and underlay in the
 * window. Unpacking one layer can pack another, so resident_ has to list exactly the tiles whose
 * data image is not null. Tiles refer to their grid by position in grids_, and layers refer to
 * colours by position in palette_, so neither table may be reordered while tiles exist.
 */
#include "map/ui/TileStore.h"

#include "map/ColourScale.h"
#include "map/GpsPoorTrack.h"
#include "map/TileCodec.h"
#include "platform/ui/GdiPainter.h"
#include "platform/ui/UiFonts.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace z31 {

namespace {

// The top byte makes the colour opaque; the three channels follow as red, green, blue.
constexpr QRgb GRID_PEN = 0xFF000000u | (GRID_PEN_RED << 16) | (GRID_PEN_GREEN << 8) | GRID_PEN_BLUE;
// The texts of the map window use the 28-pixel semibold font.
constexpr int MAP_TEXT_HEIGHT = 28;
constexpr int MAP_TEXT_WEIGHT = 600;

} // namespace

// Keeps references to the map and the settings, so both must outlive the store. grids_ starts with
// one default entry, which keeps grids_.back() valid before setGrid is first called.
TileStore::TileStore(const MapView& map, const SurveyConfig& config, std::size_t residentBudget)
    : map_(map),
      config_(config),
      residentBudget_(residentBudget),
      grids_(1),
      labelFont_(programFont(BACKGROUND_LABEL_HEIGHT, BACKGROUND_LABEL_WEIGHT))
{
    labelFont_.setStyleStrategy(QFont::NoAntialias);
    // Index 0 must stay white: blank layers are filled with 0, and ANDing white over the grid
    // leaves the grid as it was.
    palette_[0] = GDI_WHITE;
    windowResized();
}

// Appends instead of overwriting, so existing tiles go on drawing with the grid their gridVersion
// points at until redrawLayers moves them to the newest. An unchanged grid adds no entry.
void TileStore::setGrid(const GridParameters& grid)
{
    if (grid != grids_.back())
        grids_.push_back(grid);
}

// Drops the tiles together with what depends on them; resident_ holds keys into tiles_, so the two
// must be emptied together. The grids, the palette and the window image stay.
void TileStore::freeAll()
{
    spare_ = QImage();
    tiles_.clear();
    resident_.clear();
    keptGrids_.clear();
    backgrounds_ = {};
}

// The tiles have to go first, because erasing the older grids shifts the one in force to position
// 0 and would leave their gridVersion pointing at the wrong entry.
void TileStore::resetMap()
{
    freeAll();
    // Tiles now all draw with the grid in force.
    grids_.erase(grids_.begin(), grids_.end() - 1);
}

void TileStore::windowResized()
{
    window_ = makeGdiImage(map_.windowWidth(), map_.windowHeight());
    // Layers of another tile size are freed (rebuilt on demand or by the replay).
    const QSize tileSize(map_.tileWidth(), map_.tileHeight());
    // In the constructor layerSize_ is still an invalid size, so this branch runs on an empty
    // store. Later, a resize that leaves the tile size alone keeps the tiles and replaces just the
    // window image.
    if (tileSize != layerSize_)
        freeAll();
    layerSize_ = tileSize;
}

// Whitens the layer first because gridImage may pass in a recycled image that still shows another
// tile.
void TileStore::drawGrid(QImage& layer, TileIndex tile, const GridParameters& grid) const
{
    layer.fill(GDI_WHITE);
    GdiPainter painter(layer);
    painter.setPen(GRID_PEN, 1);
    for (const GridSegment& s : tileGridLines(grid, tile.column, tile.row, map_.tileWidth(), map_.tileHeight()))
        painter.line(s.x1, s.y1, s.x2, s.y2);
}

// Marks are painted in their stored order, so a later one covers an earlier one where they
// overlap.
void TileStore::drawBackgrounds(QImage& layer, TileIndex tile) const
{
    const std::vector<BackgroundMark>* marks = backgrounds_.at(tile);
    if (!marks)
        return;
    const QRgb grey = qtColour(BACKGROUND_COLOUR);
    GdiPainter painter(layer);
    painter.setBrush(grey);
    for (const BackgroundMark& m : *marks) {
        painter.setPen(grey, m.penWidth);
        switch (m.shape) {
        case BackgroundShape::Circle: painter.ellipse(m.x1, m.y1, m.x2, m.y2); break;
        case BackgroundShape::Square: painter.rectangle(m.x1, m.y1, m.x2, m.y2); break;
        // The apex is halfway along the top edge and the base lies on y2: with x1 = 10 and x2 = 20
        // the apex is at x = 15.
        case BackgroundShape::Triangle: painter.polygon({{m.x1, m.y2}, {(m.x1 + m.x2) / 2, m.y1}, {m.x2, m.y2}}); break;
        case BackgroundShape::Line: painter.line(m.x1, m.y1, m.x2, m.y2); break;
        case BackgroundShape::Label:
            painter.text(m.x1, m.y1, QString::fromLatin1(m.text.data(), static_cast<qsizetype>(m.text.size())),
                         labelFont_, GDI_BLACK);
            break;
        }
    }
}

void TileStore::setBackgrounds(BackgroundMarks marks)
{
    backgrounds_ = std::move(marks);
    // Kept grid layers already contain the old marks, and their key and version would still match,
    // so they must be dropped here.
    keptGrids_.clear();
}

// Changes how labels are drawn but not where: marks already set keep the positions worked out with
// the earlier font's measure.
void TileStore::setBackgroundLabelFont(const QFont& font)
{
    labelFont_ = font;
    labelFont_.setStyleStrategy(QFont::NoAntialias);
    keptGrids_.clear();
}

BackgroundLabelMeasure TileStore::backgroundLabelMeasure() const
{
    BackgroundLabelMeasure measure;
    // The lambda holds its own copy of the font, so the measure stays usable after the store is
    // gone, but it does not follow a later font change.
    const QFont font = labelFont_;
    measure.width = [font](std::string_view text) {
        return GdiPainter::textWidth(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), font);
    };
    measure.height = QFontMetrics(labelFont_).height();
    return measure;
}

// Looks for a kept layer with the same tile and grid version, and draws one on a miss. The
// reference points into keptGrids_, so use it before the next call, which may move or replace the
// entries.
const QImage& TileStore::gridImage(int key, const Tile& tile)
{
    for (std::size_t i = 0; i < keptGrids_.size(); ++i)
        if (keptGrids_[i].key == key && keptGrids_[i].version == tile.gridVersion) {
            // Most recent first, so the oldest is dropped when one more is needed.
            std::rotate(keptGrids_.begin(), keptGrids_.begin() + static_cast<std::ptrdiff_t>(i),
                        keptGrids_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return keptGrids_.front().image;
        }
    KeptGrid kept;
    if (keptGrids_.size() >= GRID_LAYERS_KEPT) {
        // Takes over the image of the layer used longest ago, which saves an allocation when the
        // tile size still fits.
        kept = std::move(keptGrids_.back());
        keptGrids_.pop_back();
    }
    if (kept.image.size() != QSize(map_.tileWidth(), map_.tileHeight()))
        kept.image = makeGdiImage(map_.tileWidth(), map_.tileHeight());
    kept.key = key;
    kept.version = tile.gridVersion;
    drawGrid(kept.image, indexOf(key), grids_[tile.gridVersion]);
    drawBackgrounds(kept.image, indexOf(key));
    keptGrids_.insert(keptGrids_.begin(), std::move(kept));
    return keptGrids_.front().image;
}

TileStore::Tile* TileStore::ensureEntry(TileIndex tile)
{
    // The slot check must come before keyOf: with 2000 slots, row 2000 of column 3 would give key
    // 8000, which belongs to row 0 of column 4.
    if (!tileSlotValid(tile.column, tile.row))
        return nullptr;
    const auto [it, created] = tiles_.try_emplace(keyOf(tile));
    // A new tile takes the newest grid; an existing one keeps its version. The pointer returned
    // survives later insertions, since unordered_map does not move its elements.
    if (created)
        it->second.gridVersion = static_cast<std::uint32_t>(grids_.size() - 1);
    return &it->second;
}

bool TileStore::ensureTile(TileIndex tile) { return ensureEntry(tile) != nullptr; }

bool TileStore::hasTile(TileIndex tile) const
{
    return tileSlotValid(tile.column, tile.row) && tiles_.count(keyOf(tile)) > 0;
}

QImage& TileStore::unpackedData(int key, Tile& tile)
{
    // Stamped even when the layer is already unpacked, since the choice of what to pack below
    // rests on these values.
    tile.lastUse = ++useClock_;
    if (!tile.data.isNull())
        return tile.data;
    if (!spare_.isNull() && spare_.size() == QSize(map_.tileWidth(), map_.tileHeight()))
        tile.data = std::exchange(spare_, QImage());
    else
        tile.data = QImage(map_.tileWidth(), map_.tileHeight(), QImage::Format_Indexed8);
    // A tile without runs, or whose runs fail to unpack, starts as index 0 throughout, which is
    // white. The fill is needed because the image may be the spare one with old pixels in it.
    if (tile.packed.empty() ||
        !unpackTileRuns(tile.packed, tile.data.bits(), tile.data.width(), tile.data.height(), tile.data.bytesPerLine()))
        tile.data.fill(0);
    tile.packed = {};
    resident_.push_back(key);
    // Pack the least recently used beyond the budget, never the one just asked
    // for. The grid under the swaths keeps its rasters within the same budget.
    const std::size_t layer = static_cast<std::size_t>(tile.data.sizeInBytes());
    const std::size_t underlay = underlayBytes();
    // Stops at zero when the underlay alone exceeds the budget, as the unsigned subtraction would
    // otherwise wrap to a huge value. Example: 798 x 798 tiles take 800 bytes a row, so 638,400
    // bytes each, and 96 MiB without an underlay holds 157 of them.
    const std::size_t budget = residentBudget_ > underlay ? residentBudget_ - underlay : 0;
    while (resident_.size() > TILE_MIN_RESIDENT && resident_.size() * layer > budget) {
        auto oldest = resident_.end();
        std::uint64_t oldestUse = UINT64_MAX;
        for (auto it = resident_.begin(); it != resident_.end(); ++it) {
            const std::uint64_t use = tiles_.at(*it).lastUse;
            // Skipping the requested key keeps the reference returned below valid.
            if (*it != key && use < oldestUse) {
                oldestUse = use;
                oldest = it;
            }
        }
        if (oldest == resident_.end())
            break;
        pack(*oldest);
    }
    return tile.data;
}

// The tile must be unpacked and listed in resident_. The key is taken by value because the caller
// passes an element of resident_, which the erase at the end removes.
void TileStore::pack(int key)
{
    Tile& tile = tiles_.at(key);
    tile.packed = packTileRuns(tile.data.constBits(), tile.data.width(), tile.data.height(), tile.data.bytesPerLine());
    // Its pixels serve the next layer unpacked: a replay that walks across
    // hundreds of tiles packs and unpacks one at every step.
    spare_ = std::exchange(tile.data, QImage());
    resident_.erase(std::find(resident_.begin(), resident_.end(), key));
}

QImage TileStore::dataLayer(TileIndex index)
{
    if (!hasTile(index))
        return {};
    const int key = keyOf(index);
    QImage out = makeGdiImage(map_.tileWidth(), map_.tileHeight());
    Tile& tile = tiles_.at(key);
    // A blank tile skips unpackedData, so merely reading it does not allocate a layer or push
    // another out of the budget.
    if (!tile.data.isNull() || !tile.packed.empty())
        andIndexedImage(out, 0, 0, unpackedData(key, tile), palette_.data());
    return out;
}

QImage TileStore::gridLayer(TileIndex index)
{
    if (!hasTile(index))
        return {};
    const int key = keyOf(index);
    return gridImage(key, tiles_.at(key)).copy();
}

// Moves existing tiles to the newest grid without drawing anything; their layers are drawn when
// next shown. The palette is kept even when the data is cleared, so colours keep their indexes.
void TileStore::redrawLayers(RedrawMode mode)
{
    const LayerRedraw what = layerRedrawFor(mode);
    if (what.redrawGrid) {
        for (auto& [key, tile] : tiles_)
            tile.gridVersion = static_cast<std::uint32_t>(grids_.size() - 1);
        keptGrids_.clear();
        backgrounds_ = {};
    }
    if (what.clearData) {
        for (auto& [key, tile] : tiles_) {
            tile.data = QImage();
            tile.packed = {};
        }
        resident_.clear();
    }
}

// Creates missing tiles as it goes, and leaves white the place of a tile outside the slots. The
// underlay must come last, since it fills pixels that are still white.
void TileStore::composeView(const std::array<ViewTile, 4>& tiles)
{
    // The tiles cover the window but for the last two columns and rows when
    // an offset sits at its tile's far edge; those stay white.
    window_.fill(GDI_WHITE);
    for (const ViewTile& v : tiles) {
        Tile* tile = ensureEntry(v.tile);
        if (!tile)
            continue;
        const int key = keyOf(v.tile);
        copyImage(window_, v.windowX, v.windowY, gridImage(key, *tile));
        if (!tile->data.isNull() || !tile->packed.empty())
            andIndexedImage(window_, v.windowX, v.windowY, unpackedData(key, *tile), palette_.data());
        if (underlay_)
            composeUnderlay(v);
    }
}

void TileStore::composeUnderlay(const ViewTile& v)
{
    const std::uint8_t* classes = underlay_->tileClasses(v.tile);
    if (!classes)
        return;
    // Class bytes are shifted by one because 0 means no colour: byte 1 takes COLOUR_RAMP[0], byte
    // 2 takes COLOUR_RAMP[1].
    std::array<QRgb, 256> colours{};
    for (int k = 0; k < COLOUR_CLASSES; ++k)
        colours[static_cast<std::size_t>(k) + 1] = qtColour(COLOUR_RAMP[static_cast<std::size_t>(k)]);
    const int w = map_.tileWidth(), h = map_.tileHeight();
    // Clips the tile to the window. A 798-wide tile at windowX = -300 in an 800-wide window covers
    // x from 0 to 497 and reads its own columns 300 to 797.
    const int x0 = std::max(0, v.windowX), x1 = std::min(window_.width(), v.windowX + w);
    const int y0 = std::max(0, v.windowY), y1 = std::min(window_.height(), v.windowY + h);
    for (int y = y0; y < y1; ++y) {
        // The class raster has rows of exactly w bytes, without the padding a QImage row may have.
        const std::uint8_t* from = classes + static_cast<std::size_t>(y - v.windowY) * static_cast<std::size_t>(w);
        QRgb* to = reinterpret_cast<QRgb*>(window_.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t k = from[x - v.windowX];
            if (k != 0 && to[x] == GDI_WHITE)
                to[x] = colours[k];
        }
    }
}

// The rectangle has the tile's size, not the window's, whereas composeView whitens the whole
// image.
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
    // Half the text width is taken off to centre it on the anchor: an anchor at 400 and a width of
    // 300 start the text at 250.
    GdiPainter(window_).text(at.x - GdiPainter::textWidth(text, font) / 2, at.y, text, font, qtColour(MAP_TEXT_GREY));
}

void TileStore::showPleaseWait(bool mapVisible)
{
    // Returns before clearing, so a hidden map keeps its last picture.
    if (!mapVisible)
        return;
    clearWindow();
    const QFont font = gdiFont(MAP_TEXT_HEIGHT, MAP_TEXT_WEIGHT);
    const QString text = QString::fromLatin1(PLEASE_WAIT_TEXT);
    const MapTextAnchor at = mapTextAnchor(map_.tileWidth(), map_.tileHeight());
    GdiPainter(window_).text(at.x - GdiPainter::textWidth(text, font) / 2, at.y, text, font, qtColour(MAP_TEXT_GREY));
}

// Whitening the strip removes the previous circle without redrawing the text. Each call moves the
// state in busy_ on by one step.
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

// Draws into the window and not into a tile, so the next composeView wipes the cursor and it has
// to be drawn again after each composition.
void TileStore::drawCursor(const std::array<WindowLine, 2>& lines)
{
    GdiPainter painter(window_);
    painter.setPen(qtColour(config_.cursorColour), 1);
    for (const WindowLine& l : lines)
        painter.line(l.x1, l.y1, l.x2, l.y2);
}

// Finds the colour's index or appends it. Entries are never changed or removed, because layers
// drawn earlier, packed ones included, still hold their indexes.
QRgb TileStore::penIndex(QRgb colour)
{
    for (int i = 0; i < paletteSize_; ++i)
        if (palette_[static_cast<std::size_t>(i)] == colour)
            return static_cast<QRgb>(i);
    if (paletteSize_ < static_cast<int>(palette_.size())) {
        palette_[static_cast<std::size_t>(paletteSize_)] = colour;
        return static_cast<QRgb>(paletteSize_++);
    }
    // 255 colours need hundreds of changes of the mark colour within one
    // run; past them the nearest colour drawn before stands in.
    int best = 1;
    int bestDistance = INT32_MAX;
    for (int i = 1; i < paletteSize_; ++i) {
        const QRgb p = palette_[static_cast<std::size_t>(i)];
        const int d = std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                      std::abs(qBlue(p) - qBlue(colour));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<QRgb>(best);
}

// The painter works on an index layer, so the pen is given a palette index in place of a colour.
// Classes outside the ramp are clamped to its ends, so -3 draws as class 0.
void TileStore::drawLine(GdiPainter& painter, const TileLine& line)
{
    switch (line.pen) {
    case MarkPen::ColourClass:
        painter.setPen(penIndex(qtColour(
                           COLOUR_RAMP[static_cast<std::size_t>(std::clamp(line.colourClass, 0, LAST_COLOUR_CLASS))])),
                       2);
        break;
    case MarkPen::Position1: painter.setPen(penIndex(qtColour(config_.positionColour)), 1); break;
    case MarkPen::Position2: painter.setPen(penIndex(qtColour(config_.positionColour)), 2); break;
    case MarkPen::GpsPoor: painter.setPen(penIndex(qtColour(GPS_POOR_COLOUR)), 2); break;
    }
    painter.line(line.x1, line.y1, line.x2, line.y2);
}

void TileStore::drawMarks(const TrackMarks& marks)
{
    for (const TileLine& line : marks.lines) {
        Tile* tile = ensureEntry(line.tile);
        if (!tile)
            continue;
        // The painter lives for one mark only: the next unpackedData call may pack this layer and
        // hand its pixels to another tile.
        GdiPainter painter(unpackedData(keyOf(line.tile), *tile));
        drawLine(painter, line);
    }
    // Dots follow the lines so that they lie on top of them.
    for (const TileDot& dot : marks.dots) {
        Tile* tile = ensureEntry(dot.tile);
        if (!tile)
            continue;
        GdiPainter painter(unpackedData(keyOf(dot.tile), *tile));
        const QRgb index = penIndex(qtColour(config_.positionColour));
        painter.setPen(index, 1);
        painter.setBrush(index);
        painter.ellipse(dot.left, dot.top, dot.right, dot.bottom);
    }
}

// The order matters: tiles are made before they are shown, marks are drawn before the view is
// composed so that the new fix appears in it, and the cursor goes on last because composing would
// cover it.
void TileStore::paintFix(const FixDrawing& drawing)
{
    if (drawing.firstPosition) {
        clearWindow();
        for (const TileIndex& t : drawing.firstTiles)
            ensureEntry(t);
        for (const ViewTile& v : map_.viewTiles(MapViewKind::Live))
            if (hasTile(v.tile)) {
                const int key = keyOf(v.tile);
                copyImage(window_, v.windowX, v.windowY, gridImage(key, tiles_.at(key)));
            }
    }
    if (drawing.ensureViewTiles)
        for (const TileIndex& t : drawing.viewTiles)
            ensureEntry(t);
    drawMarks(drawing.marks);
    if (drawing.composeLiveView)
        composeView(drawing.liveTiles);
    if (drawing.drawCursor)
        drawCursor(drawing.cursor);
}

// Counts the capacity of the packed runs, not their length, as that is the memory held. The window
// image is not included.
std::size_t TileStore::layerBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [key, tile] : tiles_)
        bytes += static_cast<std::size_t>(tile.data.sizeInBytes()) + tile.packed.capacity();
    for (const KeptGrid& g : keptGrids_)
        bytes += static_cast<std::size_t>(g.image.sizeInBytes());
    bytes += static_cast<std::size_t>(spare_.sizeInBytes());
    return bytes + underlayBytes();
}

std::size_t TileStore::underlayBytes() const { return underlay_ ? underlay_->rasterBytes() : 0; }

} // namespace z31
