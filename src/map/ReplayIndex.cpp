/*
 * Stores a file's fills, bars and poor segments as compact operations, lists them by the tiles
 * they touch, and draws a tile's operations when that tile is first asked for. start fixes the map
 * area, addFill and addMark append operations, and finish sorts the entries into the lookup table
 * that drawing needs. addPoorSegments appends more and runs finish itself. Drawing rebuilds the
 * marks from each stored operation, so the marks themselves are not kept.
 */
#include "map/ReplayIndex.h"

#include "map/ColourScale.h"

#include <algorithm>

namespace z31 {

namespace {

// A fill whose tiles make a box of at most this many is listed in every tile
// of the box (one it misses draws nothing there); a larger one is walked
// line by line for the tiles it really touches.
constexpr long long SMALL_FILL_BOX = 4;

// Distinct for each tile only while rows stay within 0..TILE_SLOTS - 1; drawAll relies on that to
// split a key back into column and row.
int keyOf(TileIndex t) { return t.column * TILE_SLOTS + t.row; }

} // namespace

void ReplayIndex::clear()
{
    built_ = false;
    operations_ = {};
    classes_ = {};
    entries_ = {};
    tileKeys_ = {};
    tileStart_ = {};
    drawn_ = {};
    scratch_ = {};
    classBuffer_ = {};
}

void ReplayIndex::start(const MapView& map, int positionSize)
{
    // Operations hold map pixels of the area recorded here, so what was gathered for an earlier
    // area has to go first.
    clear();
    area_ = map.area();
    positionSize_ = positionSize;
    built_ = true;
}

void ReplayIndex::addTiles(const TrackMarks& marks)
{
    // Entries go to the operation pushed last, so callers push theirs before calling this.
    const auto id = static_cast<std::uint32_t>(operations_.size() - 1);
    std::vector<std::int32_t>& keys = keyBuffer_;
    keys.clear();
    for (const TileLine& l : marks.lines)
        keys.push_back(keyOf(l.tile));
    for (const TileDot& d : marks.dots)
        keys.push_back(keyOf(d.tile));
    // One operation can put many lines and dots in a tile; without removing duplicates the tile
    // would draw the whole operation once for each.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::int32_t key : keys)
        entries_.push_back({key, id});
}

void ReplayIndex::addFill(MapView& map, const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes,
                          int count)
{
    // draw takes an operation without classes for a swath bar, so an empty fill must not be
    // stored.
    if (classes == nullptr || count <= 0)
        return;
    scratch_.clear();
    MarkBuilder builder(map, scratch_);
    const int n = builder.fillLineCount(bar, previous);
    if (n == 0)
        return;
    Operation op;
    op.bar = bar;
    op.previous = previous;
    // An index, not a pointer, because classes_ may reallocate as later fills are added.
    op.firstClass = static_cast<std::uint32_t>(classes_.size());
    op.classCount = static_cast<std::uint32_t>(count);
    // Stored as the fill uses them, clamped to the ramp.
    for (int i = 0; i < count; ++i)
        classes_.push_back(static_cast<std::uint8_t>(std::clamp<std::int32_t>(classes[i], 0, LAST_COLOUR_CLASS)));
    operations_.push_back(op);

    // Each end of the fill's lines moves steadily from the previous bar to
    // this one, and every copy of a line lies in the box of its two ends'
    // tiles, so the tiles of the first and last lines' ends bound the fill:
    // the tile range widens by exactly that box, as drawing it would widen it.
    const PixelBar first = MarkBuilder::fillLine(bar, previous, n, 0);
    const PixelBar last = MarkBuilder::fillLine(bar, previous, n, n - 1);
    TileRange box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (const PixelBar& l : {first, last})
        for (int end = 0; end < 2; ++end) {
            const TilePixel p = map.pixelToTile(l[2 * end], l[2 * end + 1]);
            box.widen(p.column, p.row);
        }
    map.widenTileRange(box.tileMinColumn, box.tileMinRow);
    map.widenTileRange(box.tileMaxColumn, box.tileMaxRow);
    const long long columns = static_cast<long long>(box.tileMaxColumn) - box.tileMinColumn + 1;
    const long long rows = static_cast<long long>(box.tileMaxRow) - box.tileMinRow + 1;
    // Columns 3..4 and rows 7..8 make 2 * 2 = 4 tiles, listed directly; a third column makes 6 and
    // takes the walk below.
    if (columns * rows <= SMALL_FILL_BOX) {
        const auto id = static_cast<std::uint32_t>(operations_.size() - 1);
        for (int c = box.tileMinColumn; c <= box.tileMaxColumn; ++c)
            for (int r = box.tileMinRow; r <= box.tileMaxRow; ++r)
                if (tileSlotValid(c, r))
                    entries_.push_back({keyOf({c, r}), id});
        return;
    }
    // These marks serve only to find the tiles; draw builds them again for one tile at a time.
    builder.fillBetweenBars(bar, previous, classes, count, count);
    addTiles(scratch_);
    scratch_.clear();
}

void ReplayIndex::addMark(MapView& map, const PixelBar& bar)
{
    Operation op;
    op.bar = bar;
    operations_.push_back(op);
    scratch_.clear();
    MarkBuilder(map, scratch_).swathBar(bar, positionSize_);
    addTiles(scratch_);
    scratch_.clear();
}

// Turns the entries into runs, one for each tile. Keys 5, 5, 9 give tileKeys_ {5, 9} and
// tileStart_ {0, 2, 3}: tile 5 owns entries 0 and 1, tile 9 owns entry 2.
void ReplayIndex::finish()
{
    // Stable: a tile's drawings stay in file order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    tileKeys_.clear();
    tileStart_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (i == 0 || entries_[i].key != entries_[i - 1].key) {
            tileKeys_.push_back(entries_[i].key);
            tileStart_.push_back(static_cast<std::uint32_t>(i));
        }
    // The closing bound lets drawTile read tileStart_[at + 1] for the last tile too.
    tileStart_.push_back(static_cast<std::uint32_t>(entries_.size()));
    // Each run makes every listed tile pending again, even one drawn before.
    drawn_.assign(tileKeys_.size(), false);
    entries_.shrink_to_fit();
    operations_.shrink_to_fit();
    classes_.shrink_to_fit();
    scratch_ = {};
    keyBuffer_ = {};
}

void ReplayIndex::addPoorSegments(MapView& map, const std::vector<PoorSegment>& segments)
{
    // Returns without running finish, so the caller must already have run it for the fills and
    // marks.
    if (segments.empty())
        return;
    for (const PoorSegment& s : segments) {
        Operation op;
        op.bar = map.barToMapPixels(s.fromEasting, s.fromNorthing, s.toEasting, s.toNorthing);
        op.poorSegment = true;
        operations_.push_back(op);
        scratch_.clear();
        MarkBuilder builder(map, scratch_);
        poorSegmentMarks(builder, op.bar);
        addTiles(scratch_);
    }
    // Listed after the file's drawings: the stable sort keeps them last in each tile.
    finish();
}

bool ReplayIndex::builtFor(const MapView& map) const
{
    const MapArea a = map.area();
    return built_ && a.originEasting == area_.originEasting && a.originNorthing == area_.originNorthing &&
           a.pixelsPerUnit == area_.pixelsPerUnit && a.tileWidth == area_.tileWidth && a.tileHeight == area_.tileHeight;
}

bool ReplayIndex::pending(TileIndex tile) const
{
    // The binary search needs the ascending keys finish leaves; a tile with nothing listed is not
    // pending.
    const auto it = std::lower_bound(tileKeys_.begin(), tileKeys_.end(), keyOf(tile));
    return it != tileKeys_.end() && *it == keyOf(tile) && !drawn_[static_cast<std::size_t>(it - tileKeys_.begin())];
}

void ReplayIndex::draw(const Operation& op, TileIndex tile, MapView& map, ReplayCanvas& canvas)
{
    scratch_.clear();
    MarkBuilder builder(map, scratch_, tile);
    // Tested before the class count, since a poor segment has no classes either and would be drawn
    // as a swath bar.
    if (op.poorSegment) {
        poorSegmentMarks(builder, op.bar);
    } else if (op.classCount == 0) {
        builder.swathBar(op.bar, positionSize_);
    } else {
        const auto from = classes_.begin() + op.firstClass;
        // Widens the stored bytes back to the 32-bit classes fillBetweenBars reads.
        classBuffer_.assign(from, from + op.classCount);
        const int count = static_cast<int>(op.classCount);
        builder.fillBetweenBars(op.bar, op.previous, classBuffer_.data(), count, count);
    }
    // A tile listed only because it lies in a small fill's box may get no marks.
    if (!scratch_.empty())
        canvas.drawMarks(scratch_);
}

bool ReplayIndex::drawTile(TileIndex tile, MapView& map, ReplayCanvas& canvas)
{
    if (!tileSlotValid(tile.column, tile.row) || !builtFor(map))
        return false;
    const auto it = std::lower_bound(tileKeys_.begin(), tileKeys_.end(), keyOf(tile));
    if (it == tileKeys_.end() || *it != keyOf(tile))
        return false;
    const auto at = static_cast<std::size_t>(it - tileKeys_.begin());
    if (drawn_[at])
        return false;
    // Later requests return false at the check above until finish or start resets the index.
    drawn_[at] = true;
    for (std::uint32_t e = tileStart_[at]; e < tileStart_[at + 1]; ++e)
        draw(operations_[entries_[e].operation], tile, map, canvas);
    return true;
}

int ReplayIndex::drawTiles(const std::array<ViewTile, 4>& tiles, MapView& map, ReplayCanvas& canvas)
{
    int drawn = 0;
    // A tile that appears twice among the four is drawn and counted once.
    for (const ViewTile& v : tiles)
        drawn += drawTile(v.tile, map, canvas) ? 1 : 0;
    return drawn;
}

int ReplayIndex::drawAll(MapView& map, ReplayCanvas& canvas)
{
    int drawn = 0;
    // drawTile changes drawn_ but not tileKeys_, so the loop can run over the keys while drawing.
    for (const std::int32_t key : tileKeys_)
        drawn += drawTile({key / TILE_SLOTS, key % TILE_SLOTS}, map, canvas) ? 1 : 0;
    return drawn;
}

std::size_t ReplayIndex::pendingTiles() const
{
    return static_cast<std::size_t>(std::count(drawn_.begin(), drawn_.end(), false));
}

std::size_t ReplayIndex::bytes() const
{
    // Counts reserved capacity, not used size, and leaves out the working buffers; drawn_ is
    // reckoned at one bit a tile.
    return operations_.capacity() * sizeof(Operation) + classes_.capacity() + entries_.capacity() * sizeof(Entry) +
           tileKeys_.capacity() * sizeof(std::int32_t) + tileStart_.capacity() * sizeof(std::uint32_t) +
           drawn_.capacity() / 8;
}

} // namespace z31
