/*
 * Turns background records into marks grouped by tile, ready for painting, and builds the
 * operator's messages. drawBackgroundFile places each point on the map and passes its shape, label
 * or line to a Collector, which copies marks that reach over a tile edge into the neighbours and
 * widens the map's tile range. Point styles and line styles take separate branches; both count
 * points off the tile limits and leave them undrawn. The extent function can apply the same limits
 * without drawing.
 */
#include "map/BackgroundDrawing.h"

#include "map/TrackDrawing.h"

#include <cstdio>
#include <utility>

namespace z31 {

void BackgroundMarks::add(TileIndex tile, BackgroundMark mark) { byTile_[keyOf(tile)].push_back(std::move(mark)); }

void BackgroundMarks::append(const BackgroundMarks& other)
{
    for (const auto& [key, marks] : other.byTile_) {
        std::vector<BackgroundMark>& to = byTile_[key];
        to.insert(to.end(), marks.begin(), marks.end());
    }
}

const std::vector<BackgroundMark>* BackgroundMarks::at(TileIndex tile) const
{
    // The slot test must come before keyOf: a row equal to TILE_SLOTS in column 5 has the same key
    // as row 0 in column 6 and would return the wrong tile's marks.
    if (!tileSlotValid(tile.column, tile.row))
        return nullptr;
    const auto it = byTile_.find(keyOf(tile));
    return it == byTile_.end() ? nullptr : &it->second;
}

std::size_t BackgroundMarks::markCount() const
{
    std::size_t n = 0;
    for (const auto& [key, marks] : byTile_)
        n += marks.size();
    return n;
}

BackgroundStyleInfo backgroundStyle(int style)
{
    if (style < 0 || style >= BACKGROUND_STYLES)
        style = 0;
    BackgroundStyleInfo info;
    info.penWidth = style % 3 + 1;
    if (style >= FIRST_LINE_STYLE) {
        info.mark = BackgroundShape::Circle;
        info.size = 1;
        info.labelDx = 1;
        info.lineWidth = info.penWidth;
        return info;
    }
    static constexpr BackgroundShape shapes[3] = {BackgroundShape::Circle, BackgroundShape::Square,
                                                  BackgroundShape::Triangle};
    // Integer division picks the shape and the remainder the size: style 4 is a square with
    // half-size 1 + 2 = 3, label offset 2 and pen 2.
    info.mark = shapes[style / 3];
    // Dots grow 1, 2, 3; squares and triangles 2, 3, 4.
    info.size = style % 3 + (style < 3 ? 1 : 2);
    info.labelDx = style % 3 + 1;
    return info;
}

int BackgroundLabelMeasure::widthOf(std::string_view text) const
{
    return width ? width(text) : static_cast<int>(text.size()) * 7;
}

namespace {

// Collects the copies of marks into the tiles of one map, widening its tile
// range by each tile that receives one.
class Collector {
public:
    Collector(MapView& map, BackgroundMarks& out) : map_(map), out_(out) {}

    void put(TileIndex tile, const BackgroundMark& mark)
    {
        map_.widenTileRange(tile.column, tile.row);
        if (tileSlotValid(tile.column, tile.row))
            out_.add(tile, mark);
    }

    // The mark in its tile and again in each neighbour its extent
    // (left..right, top..bottom in tile pixels) reaches: the side neighbours
    // always, the diagonal one when `diagonal` and it crosses two edges.
    void withRepeats(TileIndex tile, const BackgroundMark& mark, int left, int top, int right, int bottom,
                     bool diagonal)
    {
        const int tw = map_.tileWidth(), th = map_.tileHeight();
        put(tile, mark);
        // The edge pixels themselves count as touching. In a tile 256 pixels wide, a mark over 250
        // to 258 reaches east, dx is -1, and its copy goes to column + 1 at -6 to 2.
        const bool west = left <= 0, east = right >= tw - 1;
        const bool north = top <= 0, south = bottom >= th - 1;
        // Row + 1 lies north: its ty runs one tile height lower, so ours are + th there.
        const int dxs[2] = {west ? 1 : 0, east ? -1 : 0};
        const int dys[2] = {north ? 1 : 0, south ? -1 : 0};
        for (int dx : dxs)
            if (dx != 0)
                put({tile.column - dx, tile.row}, shifted(mark, dx * tw, 0));
        for (int dy : dys)
            if (dy != 0)
                put({tile.column, tile.row + dy}, shifted(mark, 0, dy * th));
        if (!diagonal)
            return;
        // A mark in a corner reaches a further tile that shares no side with its own; without this
        // copy that corner of it would be missing.
        for (int dx : dxs)
            for (int dy : dys)
                if (dx != 0 && dy != 0)
                    put({tile.column - dx, tile.row + dy}, shifted(mark, dx * tw, dy * th));
    }

private:
    static BackgroundMark shifted(BackgroundMark m, int dx, int dy)
    {
        m.x1 += dx;
        m.x2 += dx;
        m.y1 += dy;
        m.y2 += dy;
        return m;
    }

    MapView& map_;
    BackgroundMarks& out_;
};

// x and y are map pixels, needed to join points across tiles; the tile pixels serve the marks.
// Both are filled in even when valid is false.
struct Placed {
    bool valid = false;
    int x = 0, y = 0; // map pixel
    TilePixel tile;
};

Placed place(const MapView& map, const BackgroundPointRecord& r)
{
    Placed p;
    const MapPoint m = map.toMapPixel(r.easting, r.northing);
    p.x = m.x;
    p.y = m.y;
    p.tile = map.pixelToTile(m.x, m.y);
    p.valid = withinTileLimits(p.tile.column) && withinTileLimits(p.tile.row);
    return p;
}

std::string labelText(const BackgroundPointRecord& r)
{
    // Cut to length first, then trimmed, so a label of spaces alone comes out empty and addLabel
    // writes nothing.
    std::string text = r.label.substr(0, BACKGROUND_LABEL_CHARS);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

MapMessage countsMessage(int records, int invalid)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s %d\r\n%s %d\r\n", BACKGROUND_POINTS_LABEL, records, BACKGROUND_INVALID_LABEL,
                  invalid);
    return {BACKGROUND_COUNTS_TITLE, text};
}

void addLabel(Collector& out, const Placed& p, const BackgroundPointRecord& r, const BackgroundStyleInfo& style,
              const BackgroundLabelMeasure& measure)
{
    const std::string text = labelText(r);
    if (text.empty())
        return;
    const int left = p.tile.tx + style.labelDx, top = p.tile.ty;
    // Both corners are the same point: the text size matters only for withRepeats, which needs it
    // to find the tiles the label runs into.
    BackgroundMark m{BackgroundShape::Label, left, top, left, top, 1, text};
    out.withRepeats(p.tile.tile(), m, left, top, left + measure.widthOf(text), top + measure.height, true);
}

} // namespace

BackgroundDrawing drawBackgroundFile(MapView& map, const std::vector<BackgroundPointRecord>& records, int style,
                                     int fileType, BackgroundPass pass, const BackgroundLabelMeasure& measure)
{
    BackgroundDrawing out;
    out.recordCount = static_cast<int>(records.size());
    if (records.empty()) {
        out.message = MapMessage{BACKGROUND_STRUCTURE_TITLE, BACKGROUND_STRUCTURE_TEXT};
        return out;
    }
    const BackgroundStyleInfo info = backgroundStyle(style);
    const bool first = pass == BackgroundPass::First;
    Collector collect(map, out.marks);

    if (info.lineWidth == 0) {
        const int s = info.size;
        for (const BackgroundPointRecord& r : records) {
            if (r.isBreak())
                continue;
            const Placed p = place(map, r);
            if (!p.valid) {
                ++out.invalidCount;
                continue;
            }
            const int x = p.tile.tx, y = p.tile.ty;
            BackgroundMark m{info.mark, x - s, y - s, x + s, y + s, 1, {}};
            // The circle's box is one pixel larger on each side than the reach given to
            // withRepeats: half-size 1 draws x - 2 to x + 2 but repeats by x - 1 to x + 1.
            if (info.mark == BackgroundShape::Circle)
                m = {info.mark, x - s - 1, y - s - 1, x + s + 1, y + s + 1, 1, {}};
            collect.withRepeats(p.tile.tile(), m, x - s, y - s, x + s, y + s, true);
            if (r.labelLength > 0 && (first || fileType == 2))
                addLabel(collect, p, r, info, measure);
        }
        if (out.invalidCount == out.recordCount) {
            out.message = MapMessage{BACKGROUND_ALL_INVALID_TITLE, std::string(BACKGROUND_ALL_INVALID_TEXT) + "\r\n"};
            return out;
        }
    } else {
        const int dotPen = first ? info.penWidth : 1;
        TrackMarks lines;
        // The builder writes into lines, which is emptied before each join; otherwise earlier
        // segments would be collected again with every new one.
        MarkBuilder builder(map, lines);
        bool anyValid = false;
        std::optional<Placed> previous; // the last point of the line being drawn
        for (const BackgroundPointRecord& r : records) {
            if (r.isBreak()) {
                previous.reset();
                continue;
            }
            const Placed p = place(map, r);
            if (!p.valid) {
                ++out.invalidCount;
                // A point off the limits ends the line like a break: with A and C valid and B
                // between them not, no line is drawn from A to C.
                previous.reset();
                continue;
            }
            anyValid = true;
            const int x = p.tile.tx, y = p.tile.ty;
            const BackgroundMark dot{BackgroundShape::Circle, x - 2, y - 2, x + 2, y + 2, dotPen, {}};
            collect.withRepeats(p.tile.tile(), dot, x - 1, y - 1, x + 1, y + 1, false);
            if (previous) {
                // The track's split of a line across tiles, with the background pen.
                lines.clear();
                // Map pixels are used because the two points may lie in different tiles, where
                // tile pixels have different origins.
                builder.line(previous->x, previous->y, p.x, p.y, MarkPen::Position1);
                for (const TileLine& l : lines.lines)
                    collect.put(l.tile, {BackgroundShape::Line, l.x1, l.y1, l.x2, l.y2, info.lineWidth, {}});
            }
            previous = p;
        }
        if (!anyValid) {
            out.message = MapMessage{BACKGROUND_ALL_INVALID_TITLE, BACKGROUND_ALL_INVALID_TEXT};
            return out;
        }
    }
    out.drawn = true;
    // A file with some invalid points is still drawn; the message only reports them. The record
    // count in it includes breaks.
    if (out.invalidCount > 0)
        out.message = countsMessage(out.recordCount, out.invalidCount);
    return out;
}

BackgroundExtent backgroundExtentOnMap(const MapView& map, const std::vector<BackgroundPointRecord>& records,
                                       bool onMapOnly)
{
    BackgroundExtent extent;
    for (const BackgroundPointRecord& r : records) {
        if (r.isBreak())
            continue;
        // The same test as in place, so points left undrawn do not widen the extent. With
        // onMapOnly false the map is not consulted. If no point qualifies, the extent keeps its
        // initial empty state.
        if (onMapOnly) {
            const MapPoint p = map.toMapPixel(r.easting, r.northing);
            const TilePixel t = map.pixelToTile(p.x, p.y);
            if (!withinTileLimits(t.column) || !withinTileLimits(t.row))
                continue;
        }
        extent.include(r.easting, r.northing);
    }
    return extent;
}

MapMessage backgroundReadFailedMessage(std::string_view displayName)
{
    char text[200];
    // A string_view need not end in a zero byte, so its length is passed for %.*s. The fixed text
    // takes 43 characters, so the first 156 of the name fit and the rest is cut.
    std::snprintf(text, sizeof text, " %s%d\r\n %s\r\n %.*s", "Unexpected error B$", 1,
                  "processing file:", static_cast<int>(displayName.size()), displayName.data());
    return {"WARNING", text};
}

} // namespace z31
