/*
 * Keeps the map window's place over a field of equal tiles, for a live view that follows the GPS
 * fixes and a separate review view. A fix is turned into map pixels by the track's origin and the
 * current scale, then compared with the live view's bounds to decide whether the view scrolls, and
 * the anchor tile and its offsets are brought back in step. The map size lives in the shared
 * settings, so each change to it must be followed by a new scale before pixels are computed.
 * Leaving the review or changing the map size only requests a recentring, which the next followed
 * fix carries out.
 */
#include "map/MapView.h"

#include "config/ConfigLists.h"
#include "config/SurveyConfig.h"
#include "gps/GpsTrack.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace z31 {

namespace {

// Sums are formed in long long and cut to the int range here, since a far-off fix could overflow
// int arithmetic.
int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Moves an anchor by whole tiles until its offsets lie in 0..tileWidth and
// 0..tileHeight again, keeping the view where it is. Columns grow eastward
// and rows northward, while offsets grow east and south.
bool normaliseAxis(int& index, int& offset, int tileSize, int towardNegativeOffset)
{
    // Both divisions round up, so one step is enough however far the offset lies. With tiles of
    // 100, offset -30 gives k = 1 and offset 70 one column west; offset 250 gives k = 2 and offset
    // 50 two columns east. An offset equal to the tile size counts as inside and is left alone.
    long long off = offset;
    long long idx = index;
    if (off < 0) {
        const long long k = (-off + tileSize - 1) / tileSize;
        off += k * tileSize;
        idx += towardNegativeOffset * k;
    } else if (off > tileSize) {
        const long long k = (off - tileSize + tileSize - 1) / tileSize;
        off -= k * tileSize;
        idx -= towardNegativeOffset * k;
    } else {
        return false;
    }
    offset = saturate(off);
    index = saturate(idx);
    return true;
}

// An offset below 0 means the view's left edge lies in the column to the west
// (-1); its top edge in the row to the north (+1).
bool normaliseColumn(MapAnchor& a, int tileWidth)
{
    return normaliseAxis(a.anchorColumn, a.anchorOffsetX, tileWidth, -1);
}
bool normaliseRow(MapAnchor& a, int tileHeight) { return normaliseAxis(a.anchorRow, a.anchorOffsetY, tileHeight, +1); }

MapExtent extentOf(const GpsTrack& track)
{
    return MapExtent{track.extentMinEasting, track.extentMaxEasting, track.extentMinNorthing, track.extentMaxNorthing};
}

} // namespace

// Pixels per map unit, with mapSize units spanning one tile's width; a size below 1 counts as 1,
// so the division is never by zero.
double scaleFor(int tileWidth, int mapSize) { return static_cast<double>(tileWidth) / std::max(mapSize, 1); }

int zoomedInMapSize(int mapSize)
{
    const int m = std::max(mapSize, 1);
    // Adding 0.5 before truncating rounds to the nearest whole size. On small maps the step can
    // round away to nothing, so the size is then lowered by 1 to make each zoom visible, down to
    // the floor of 1.
    int n = static_cast<int>(std::trunc((1.0 - ZOOM_STEP) * m + 0.5));
    if (n == m)
        --n;
    return std::max(n, 1);
}

int zoomedOutMapSize(int mapSize)
{
    const int m = std::max(mapSize, 1);
    // The result stays a double until it is known to fit, because a large map size could exceed
    // the int range; it then stops at INT_MAX.
    const double d = std::trunc((1.0 + ZOOM_STEP) * m + 0.5);
    int n = d >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(d);
    if (n == m && n < INT_MAX)
        ++n;
    return n;
}

int fitAllMapSize(double span, int cursorBandIndex)
{
    // The margin grows with the cursor band so the fitted track does not sit
    // inside the band at once: 5 % for the narrowest band up to 35 %.
    const int band = clampCursorBandIndex(cursorBandIndex);
    // For a span of 100 and band 0 this is 100.5 * 1.05 = 105.525; adding 10 and truncating gives
    // a map size of 115. The fixed 10 units keep a very short track from being fitted to a map of
    // almost no size.
    const double size = (span + 0.5) * (1.0 + 5.0 * (band + 1) / 100.0);
    double m = std::trunc(size + 10.0);
    if (m <= std::trunc(span))
        m += 10.0;
    // Written as a negated comparison so that NaN also ends up as 1.
    if (!(m >= 1.0))
        return 1;
    return m >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(m);
}

LayerRedraw layerRedrawFor(RedrawMode mode)
{
    switch (mode) {
    case RedrawMode::GridChanged: return {true, false};
    case RedrawMode::DataRedraw: return {false, true};
    case RedrawMode::ScaleChanged: return {true, true};
    }
    // Reached only by a value outside the three modes listed.
    return {};
}

std::array<ViewTile, 4> viewTiles(const MapAnchor& a, int tileWidth, int tileHeight)
{
    // The window's top-left corner lies at the offsets inside the anchor tile, so at most two
    // columns and two rows are touched. With tiles 800 wide and offset 300, the anchor tile is
    // placed at -300 and its eastern neighbour at 500. The lower pair takes row - 1 because rows
    // count northward.
    const int c = a.anchorColumn, r = a.anchorRow;
    const int ox = a.anchorOffsetX, oy = a.anchorOffsetY;
    return {{
        {{c, r}, -ox, -oy},
        {{c + 1, r}, tileWidth - ox, -oy},
        {{c, r - 1}, -ox, tileHeight - oy},
        {{c + 1, r - 1}, tileWidth - ox, tileHeight - oy},
    }};
}

void TileRange::widen(int column, int row)
{
    tileMinColumn = std::min(tileMinColumn, column);
    tileMaxColumn = std::max(tileMaxColumn, column);
    tileMinRow = std::min(tileMinRow, row);
    tileMaxRow = std::max(tileMaxRow, row);
}

bool TileRange::contains(int column, int row) const
{
    return column >= tileMinColumn && column <= tileMaxColumn && row >= tileMinRow && row <= tileMaxRow;
}

bool TileRange::withinLimits() const
{
    return tileMinColumn >= TILE_LIMIT_LOW && tileMinRow >= TILE_LIMIT_LOW && tileMaxColumn <= TILE_LIMIT_HIGH &&
           tileMaxRow <= TILE_LIMIT_HIGH;
}

TileRange TileRange::clampedToStore() const
{
    // Returns a copy limited to valid slot indices; the range itself keeps its values, which
    // withinLimits still judges unclamped.
    const auto c = [](int v) { return std::clamp(v, 0, TILE_SLOTS - 1); };
    return {c(tileMinColumn), c(tileMaxColumn), c(tileMinRow), c(tileMaxRow)};
}

MapView::MapView(SurveyConfig& config, GpsTrack& track) : config_(&config), track_(&track)
{
    rescale();
    updateBandPixels();
}

int MapView::mapSize() const { return std::max(config_->mapSize, 1); }

void MapView::setWindowSize(int windowWidth, int windowHeight)
{
    // The minimum of 3 leaves a tile of at least one pixel after the 2 pixels are taken off, so
    // later divisions by the tile size are valid. The scale is not recomputed here; it takes up
    // the new tile width at the next rescale.
    windowWidth_ = std::max(windowWidth, 3);
    windowHeight_ = std::max(windowHeight, 3);
    tileWidth_ = windowWidth_ - 2;
    tileHeight_ = windowHeight_ - 2;
    updateBandPixels();
}

void MapView::updateBandPixels() { bandPixels_ = cursorBandPixels(*config_, windowWidth_); }

void MapView::rescale() { pixelsPerUnit_ = scaleFor(tileWidth_, config_->mapSize); }

MapPoint MapView::toMapPixel(double easting, double northing) const
{
    return {mapPixel(easting, track_->originEasting, pixelsPerUnit_),
            mapPixel(northing, track_->originNorthing, pixelsPerUnit_)};
}

std::array<int, 4> MapView::barToMapPixels(double e1, double n1, double e2, double n2) const
{
    const MapPoint a = toMapPixel(e1, n1);
    const MapPoint b = toMapPixel(e2, n2);
    return {a.x, a.y, b.x, b.y};
}

TilePixel MapView::pixelToTile(int x, int y) const { return z31::pixelToTile(x, y, tileWidth_, tileHeight_); }

TilePixel MapView::pixelInTile(int x, int y, int column, int row) const
{
    return z31::pixelInTile(x, y, column, row, tileWidth_, tileHeight_);
}

MapPoint MapView::liveWindowPosition(int x, int y) const
{
    // Map y grows northward and window y downward, hence the subtraction from viewTop. The further
    // 1 puts the pixel just below viewTop in window row 0: with viewTop 300, y = 299 gives 0. The
    // recentring in followPosition inverts this formula, so the two must change together.
    return {saturate(static_cast<long long>(x) - bounds_.viewLeft),
            saturate(static_cast<long long>(bounds_.viewTop) - y - 1)};
}

MapArea MapView::area() const
{
    MapArea a;
    a.originEasting = track_->originEasting;
    a.originNorthing = track_->originNorthing;
    a.pixelsPerUnit = pixelsPerUnit_;
    a.tileWidth = tileWidth_;
    a.tileHeight = tileHeight_;
    return a;
}

std::array<ViewTile, 4> MapView::viewTiles(MapViewKind kind) const
{
    return z31::viewTiles(anchor(kind), tileWidth_, tileHeight_);
}

std::array<ViewTile, 4> MapView::composeTiles(MapViewKind kind)
{
    // Unlike viewTiles, this also records the tiles as part of the map, which extends how far
    // scroll may go. Tiles without a valid slot are returned but do not widen the range.
    const std::array<ViewTile, 4> tiles = viewTiles(kind);
    for (const ViewTile& v : tiles)
        if (tileSlotValid(v.tile.column, v.tile.row))
            tileRange_.widen(v.tile.column, v.tile.row);
    return tiles;
}

void MapView::widenExtent(double easting, double northing)
{
    // A non-finite coordinate would poison the extent and every later fit.
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return;
    GpsTrack& t = *track_;
    t.extentMinEasting = std::min(t.extentMinEasting, easting);
    t.extentMaxEasting = std::max(t.extentMaxEasting, easting);
    t.extentMinNorthing = std::min(t.extentMinNorthing, northing);
    t.extentMaxNorthing = std::max(t.extentMaxNorthing, northing);
}

void MapView::resetMap(bool gpsEnabled)
{
    // The range shrinks to the live anchor's tile alone and grows again as tiles are used.
    tileRange_ = TileRange{live_.anchorColumn, live_.anchorColumn, live_.anchorRow, live_.anchorRow};
    mapStarted = 0;
    recentrePending = 0;
    rescale();
    // Gives exitReview a valid size and scale to restore even if no review has been entered since
    // the reset.
    savedMapSize = mapSize();
    savedPixelsPerUnit = pixelsPerUnit_;
    if (gpsEnabled)
        bounds_ = ViewBounds{0, windowWidth_ - 1, 0, windowHeight_ - 1};
}

FirstPlacement MapView::placeFirstPosition(double easting, double northing)
{
    const int hw = tileWidth_ / 2, hh = tileHeight_ / 2;
    // The bounds must be set before liveWindowPosition is called below, which reads them. For a
    // tile 800 wide they run from -399 to 400, so map pixel x = 0 appears at window x = 399, near
    // the middle.
    bounds_ = ViewBounds{1 - hw, hw, 1 - hh, hh};
    live_ = MapAnchor{TILE_CENTRE, TILE_CENTRE, hw, hh};

    FirstPlacement r;
    const MapPoint p = toMapPixel(easting, northing);
    r.x = p.x;
    r.y = p.y;
    widenExtent(easting, northing);
    const MapPoint w = liveWindowPosition(p.x, p.y);
    cursorX = w.x;
    cursorY = w.y;
    // Gives followPosition a starting point for judging the direction and size of the next move.
    lastX = p.x;
    lastY = p.y;

    r.tiles = {{{TILE_CENTRE, TILE_CENTRE},
                {TILE_CENTRE, TILE_CENTRE - 1},
                {TILE_CENTRE + 1, TILE_CENTRE},
                {TILE_CENTRE + 1, TILE_CENTRE - 1}}};
    tileRange_ = TileRange{TILE_CENTRE, TILE_CENTRE + 1, TILE_CENTRE - 1, TILE_CENTRE};
    mapStarted = 1;
    return r;
}

FollowResult MapView::followPosition(double easting, double northing)
{
    // Either rebuilds the view around the fix, when a recentring is pending, or scrolls it when
    // the fix runs into the cursor band. lastX and lastY are read but not changed, so during the
    // call they must still hold the previous fix.
    FollowResult r;
    const MapPoint p = toMapPixel(easting, northing);
    r.x = p.x;
    r.y = p.y;
    widenExtent(easting, northing);
    r.tile = pixelToTile(p.x, p.y);
    const int cp = r.tile.column, rp = r.tile.row;
    const long long tw = tileWidth_, th = tileHeight_;

    if (recentrePending) {
        // Keep the fix at the cursor's window position: the view is rebuilt
        // around it, with the anchor on the tile holding the window's corner.
        bounds_.viewLeft = saturate(static_cast<long long>(p.x) - cursorX);
        bounds_.viewRight = saturate(bounds_.viewLeft + tw);
        bounds_.viewTop = saturate(static_cast<long long>(p.y) + cursorY + 1);
        bounds_.viewBottom = saturate(bounds_.viewTop - th);
        // Window position of the left and top edges of the fix's tile. With tiles 800 wide and
        // cursorX 100, a fix at tx 250 gives -150: the tile starts left of the window and becomes
        // the anchor with offset 150. At tx 40 the result is 60, so the tile starts inside the
        // window and the anchor is the column to the west, with offset 740.
        long long ox = static_cast<long long>(cursorX) - r.tile.tx;
        long long oy = static_cast<long long>(cursorY) - r.tile.ty;
        if (ox < 0) {
            live_.anchorColumn = cp;
        } else {
            live_.anchorColumn = cp - 1;
            ox -= tw;
        }
        if (oy < 0) {
            live_.anchorRow = rp;
        } else {
            // Rows count northward, so the tile above the fix's tile is rp + 1.
            live_.anchorRow = rp + 1;
            oy -= th;
        }
        live_.anchorOffsetX = saturate(-ox);
        live_.anchorOffsetY = saturate(-oy);
        // A cursor left outside the window by an earlier jump would put the
        // corner beyond the neighbour tile; move the anchor to where it lies.
        normaliseColumn(live_, tileWidth_);
        normaliseRow(live_, tileHeight_);
        recentrePending = 0;
        r.recentred = true;
    } else {
        const int band = bandPixels_;
        // Only the edge the fix is heading for is tested, so a fix on its way out of a band
        // towards the middle does not drag the view along. With viewLeft 0 and a band of 50, a
        // move from 70 to 45 scrolls by -25, and the cursor stays at window x 70.
        const bool scrollX = p.x <= lastX ? p.x < static_cast<long long>(bounds_.viewLeft) + band
                                          : p.x > static_cast<long long>(bounds_.viewRight) - band;
        const bool scrollY = p.y <= lastY ? p.y < static_cast<long long>(bounds_.viewBottom) + band
                                          : p.y > static_cast<long long>(bounds_.viewTop) - band;
        if (scrollX || scrollY) {
            // The view moves with the fix in both axes, so the cursor stays
            // where it entered the band.
            const long long dx = static_cast<long long>(p.x) - lastX;
            const long long dy = static_cast<long long>(p.y) - lastY;
            bounds_.viewLeft = saturate(bounds_.viewLeft + dx);
            bounds_.viewRight = saturate(bounds_.viewRight + dx);
            bounds_.viewBottom = saturate(bounds_.viewBottom + dy);
            bounds_.viewTop = saturate(bounds_.viewTop + dy);
            live_.anchorOffsetX = saturate(live_.anchorOffsetX + dx);
            // Map y grows northward while the offset grows southward, so dy is subtracted here but
            // added to the bounds.
            live_.anchorOffsetY = saturate(live_.anchorOffsetY - dy);
            r.scrolled = true;
            r.anchorChanged = reanchorAfterScroll(cp, rp);
            if (r.anchorChanged) {
                // A new anchor brings other tiles into view; the four it needs are handed back and
                // added to the range so that scroll can reach them.
                const auto tiles = z31::viewTiles(live_, tileWidth_, tileHeight_);
                for (std::size_t i = 0; i < tiles.size(); ++i) {
                    r.ensureTiles[i] = tiles[i].tile;
                    tileRange_.widen(tiles[i].tile.column, tiles[i].tile.row);
                }
            }
        }
    }

    // Must follow the bounds update, as it reads the new bounds; after a recentring it gives back
    // the cursor position that was held.
    const MapPoint w = liveWindowPosition(p.x, p.y);
    cursorX = w.x;
    cursorY = w.y;
    return r;
}

// Puts the live anchor back on the tile that holds the view's top-left corner
// after the view moved. A fix in a row north of the anchor row, or more than
// one row south of it, moves the anchor onto (or next to) the fix's row;
// columns likewise. The offset is corrected by the number of tiles the anchor
// moved, so a jump of several tiles (a receiver that lost and regained its
// fix far away) still leaves the view consistent. An axis whose offset is
// still outside its tile afterwards is brought back by whole tiles.
bool MapView::reanchorAfterScroll(int column, int row)
{
    const long long tw = tileWidth_, th = tileHeight_;
    MapAnchor& a = live_;
    const MapAnchor before = a;
    bool rowMoved = false, columnMoved = false;
    // With tiles 600 high, anchor row 10 and offset -30, a fix in row 11 gives offset 570 on row
    // 11, the same spot. The view also covers the row below the anchor, so a fix in row 9 needs no
    // move, while one in row 8 takes the anchor to row 9 and 600 off the offset.
    if (row > a.anchorRow) {
        a.anchorOffsetY = saturate(a.anchorOffsetY + (static_cast<long long>(row) - a.anchorRow) * th);
        a.anchorRow = row;
        rowMoved = true;
    } else if (row < a.anchorRow - 1) {
        a.anchorOffsetY = saturate(a.anchorOffsetY - (static_cast<long long>(a.anchorRow) - 1 - row) * th);
        a.anchorRow = row + 1;
        rowMoved = true;
    }
    if (column < a.anchorColumn) {
        a.anchorOffsetX = saturate(a.anchorOffsetX + (static_cast<long long>(a.anchorColumn) - column) * tw);
        a.anchorColumn = column;
        columnMoved = true;
    } else if (column > a.anchorColumn + 1) {
        a.anchorOffsetX = saturate(a.anchorOffsetX - (static_cast<long long>(column) - 1 - a.anchorColumn) * tw);
        a.anchorColumn = column - 1;
        columnMoved = true;
    }
    // The corner can cross a tile edge while the fix stays in a tile already covered, so an axis
    // that was not moved above is checked as well.
    if (!rowMoved || a.anchorOffsetY < 0 || a.anchorOffsetY > th)
        normaliseRow(a, tileHeight_);
    if (!columnMoved || a.anchorOffsetX < 0 || a.anchorOffsetX > tw)
        normaliseColumn(a, tileWidth_);
    // Compares the net result, so moves that cancel out are not reported as a change.
    return a.anchorColumn != before.anchorColumn || a.anchorRow != before.anchorRow;
}

int MapView::scrollStep() const
{
    // About a tenth of the cursor band, rounded down after taking off half a pixel. A very narrow
    // band gives 0, and scroll then does nothing.
    const double s = std::trunc((1.0 + ZOOM_STEP) * bandPixels_ * 0.1 - 0.5);
    return s > 0.0 ? static_cast<int>(s) : 0;
}

ScrollResult MapView::scroll(ScrollDirection direction, bool reviewMode)
{
    const int s = scrollStep();
    const int step = direction == ScrollDirection::West || direction == ScrollDirection::North ? -s : s;
    if (step == 0)
        return {};
    // Works on a copy, so a refused scroll leaves the stored anchor as it was.
    MapAnchor a = reviewMode ? review_ : live_;
    const bool horizontal = direction == ScrollDirection::West || direction == ScrollDirection::East;
    const TileRange& t = tileRange_;
    if (horizontal) {
        long long off = static_cast<long long>(a.anchorOffsetX) + step;
        if (off < 0) {
            if (a.anchorColumn <= t.tileMinColumn)
                return {};
            a.anchorColumn -= 1;
            off += tileWidth_;
        } else if (off > tileWidth_) {
            // The window also shows the column east of the anchor, so that one is held against the
            // range. With tileMaxColumn 12, an anchor in column 10 may move to 11 and show 11 and
            // 12; from 11 the move is refused. Movement within the anchor tile is not limited.
            if (!(a.anchorColumn + 1 < t.tileMaxColumn))
                return {};
            a.anchorColumn += 1;
            off -= tileWidth_;
        }
        a.anchorOffsetX = saturate(off);
    } else {
        long long off = static_cast<long long>(a.anchorOffsetY) + step;
        if (off < 0) {
            if (!(a.anchorRow < t.tileMaxRow))
                return {};
            a.anchorRow += 1;
            off += tileHeight_;
        } else if (off > tileHeight_) {
            // The same rule for the south, where the second row shown is anchorRow - 1.
            if (!(a.anchorRow - 1 > t.tileMinRow))
                return {};
            a.anchorRow -= 1;
            off -= tileHeight_;
        }
        a.anchorOffsetY = saturate(off);
    }

    if (reviewMode) {
        review_ = a;
    } else {
        live_ = a;
        // The last fix is shifted with the bounds, so its distance from the view's edges is
        // unchanged. The next band scroll is measured from it and puts the new fix at that same
        // distance.
        if (horizontal) {
            bounds_.viewLeft = saturate(static_cast<long long>(bounds_.viewLeft) + step);
            bounds_.viewRight = saturate(static_cast<long long>(bounds_.viewRight) + step);
            lastX = saturate(static_cast<long long>(lastX) + step);
        } else {
            // A positive step goes south, which is towards smaller map y.
            bounds_.viewBottom = saturate(static_cast<long long>(bounds_.viewBottom) - step);
            bounds_.viewTop = saturate(static_cast<long long>(bounds_.viewTop) - step);
            lastY = saturate(static_cast<long long>(lastY) - step);
        }
    }
    return {true, step};
}

int MapView::zoomIn()
{
    // Changes the shared settings and the scale only; anchors and bounds stay as they are. Between
    // enterReview and exitReview the change is temporary, since exitReview puts the saved size
    // back.
    config_->mapSize = zoomedInMapSize(config_->mapSize);
    rescale();
    return config_->mapSize;
}

int MapView::zoomOut()
{
    config_->mapSize = zoomedOutMapSize(config_->mapSize);
    rescale();
    return config_->mapSize;
}

FitAllResult MapView::fitAll() { return fitAll(extentOf(*track_)); }

FitAllResult MapView::fitAll(const MapExtent& e)
{
    FitAllResult r;
    // The longer side of the box decides the map size; a span that is not finite returns before
    // the settings or the review anchor are touched.
    const double span = std::max(e.maxEasting - e.minEasting, e.maxNorthing - e.minNorthing);
    if (!std::isfinite(span))
        return r;
    config_->mapSize = fitAllMapSize(span, config_->cursorBandIndex);
    // The corners below must be converted at the new scale, so this has to come first.
    rescale();

    const MapPoint lo = toMapPixel(e.minEasting, e.minNorthing);
    const MapPoint hi = toMapPixel(e.maxEasting, e.maxNorthing);
    const long long tw = tileWidth_, th = tileHeight_;
    // Half the free space on each side. With a tile 800 wide and the box from -100 to 300, mx is
    // 200, the view runs from -300 to 500 and the anchor offset is 800 - 300 = 500. If the box is
    // wider than the tile the margin turns negative and the view is still centred.
    const long long mx = (tw - (static_cast<long long>(hi.x) - lo.x)) / 2;
    const long long my = (th - (static_cast<long long>(hi.y) - lo.y)) / 2;
    r.bounds.viewLeft = saturate(lo.x - mx);
    r.bounds.viewRight = saturate(r.bounds.viewLeft + tw);
    r.bounds.viewBottom = saturate(lo.y - my);
    r.bounds.viewTop = saturate(r.bounds.viewBottom + th);

    // The fitted window is centred on the box. With the origin inside the box
    // the offsets below stay within one tile; a box that does not hold the
    // origin (an extent handed in from elsewhere) moves the anchor instead.
    MapAnchor a{TILE_CENTRE, TILE_CENTRE, saturate(tw + r.bounds.viewLeft), saturate(th - my - hi.y)};
    normaliseColumn(a, tileWidth_);
    normaliseRow(a, tileHeight_);
    // Only the review anchor is replaced. The fitted bounds go back in the result and the live
    // bounds stay unchanged.
    review_ = a;
    r.applied = true;
    r.mapSize = config_->mapSize;
    return r;
}

MapSizeBefore MapView::mapSizeBefore() const
{
    // Has to be taken before the dialog's values are stored in the settings, as applyMapSizeChange
    // uses it both to undo a refused change and to detect what changed.
    return {config_->mapSize, pixelsPerUnit_, config_->gridInterval, config_->cursorBandIndex, bandPixels_};
}

MapSizeChange MapView::applyMapSizeChange(const MapSizeBefore& before)
{
    MapSizeChange r;
    SurveyConfig& cfg = *config_;
    // The fit check below goes through area(), which carries the scale, so the scale must already
    // be that of the new size.
    rescale();
    updateBandPixels();
    updateCursorBand(cfg);

    const MapExtent extent = extentOf(*track_);
    if (!extentFitsMap(area(), extent)) {
        // A refusal undoes the whole dialog, including the interval and band. The scale and band
        // pixels are put back from the saved values, and updateCursorBand runs again so that the
        // settings match the restored band.
        cfg.mapSize = before.mapSize;
        pixelsPerUnit_ = before.pixelsPerUnit;
        cfg.gridInterval = before.gridInterval;
        cfg.cursorBandIndex = before.cursorBandIndex;
        bandPixels_ = before.bandPixels;
        updateCursorBand(cfg);
        r.refused = true;
        r.messages.push_back({MAP_SIZE_TOO_SMALL_TITLE, MAP_SIZE_TOO_SMALL_TEXT});
        return r;
    }
    r.clearMapEdgeState = true;
    const MapPoint lo = toMapPixel(extent.minEasting, extent.minNorthing);
    const MapPoint hi = toMapPixel(extent.maxEasting, extent.maxNorthing);
    const TilePixel loTile = pixelToTile(lo.x, lo.y);
    const TilePixel hiTile = pixelToTile(hi.x, hi.y);
    // Takes in the tiles of the extent's two corners at the new scale, so scrolling can reach the
    // whole recorded track.
    tileRange_.widen(loTile.column, loTile.row);
    tileRange_.widen(hiTile.column, hiTile.row);

    // NaN fails the comparison too and is raised like any value below the minimum.
    if (!(cfg.gridInterval >= GRID_INTERVAL_MIN)) {
        cfg.gridInterval = GRID_INTERVAL_MIN;
        r.messages.push_back({GRID_INTERVAL_RAISED_TITLE, GRID_INTERVAL_RAISED_TEXT});
    }
    r.saveSettings = true;
    r.mapSizeChanged = cfg.mapSize != before.mapSize;
    // Compared after the raise above: a too small entry does not count as a change if the interval
    // already was the minimum.
    r.gridIntervalChanged = cfg.gridInterval != before.gridInterval;
    // A new size takes precedence because its mode redraws both layers, which covers a changed
    // interval too. A change of the cursor band alone is saved without a redraw.
    if (r.mapSizeChanged) {
        recentrePending = 1;
        r.redrawLayers = true;
        r.redrawMode = RedrawMode::ScaleChanged;
    } else if (r.gridIntervalChanged) {
        r.redrawLayers = true;
        r.redrawMode = RedrawMode::GridChanged;
    }
    return r;
}

void MapView::enterReview()
{
    // The review starts where the live view stands and then moves on its own anchor, so browsing
    // does not shift the live one.
    review_ = live_;
    savedMapSize = config_->mapSize;
    savedPixelsPerUnit = pixelsPerUnit_;
}

void MapView::exitReview()
{
    // The saved pair is used only if both values can serve as a scale; otherwise the scale is
    // worked out from the size now in the settings.
    if (savedMapSize >= 1 && std::isfinite(savedPixelsPerUnit) && savedPixelsPerUnit > 0.0) {
        config_->mapSize = savedMapSize;
        pixelsPerUnit_ = savedPixelsPerUnit;
    } else {
        rescale();
    }
    // The live bounds may belong to another scale by now, so the next followed fix rebuilds them
    // around the cursor's window position.
    recentrePending = 1;
}

} // namespace z31
