// The map's geometry: scale, tile range, the live and review views, the rules
// by which the live view follows the GPS position, and the map commands
// (scroll, zoom, fit all, map size). Everything here is decided without
// drawing; each operation returns what the window layer has to draw (which
// tiles to create, whether the view moved, which message to show), so the Qt
// side only paints. Runs on the user-interface thread.
//
// The survey origin and the track extent belong to GpsTrack and the map size to
// SurveyConfig; MapView reads both through the references it is built with, so
// there is one copy of each. A map size below 1 (a damaged settings file) is
// read as 1 wherever a scale is computed (scaleFor).
#pragma once

#include "map/MapArea.h"
#include "map/TileMath.h"

#include <array>
#include <string>
#include <vector>

namespace z31 {

struct SurveyConfig;
class GpsTrack;

// A map pixel, or a window position where a function says so.
struct MapPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// A view: the tile holding its top-left corner and that corner's pixel inside
// the tile. The view shows the tiles (c, r), (c + 1, r), (c, r - 1) and
// (c + 1, r - 1).
struct MapAnchor {
    int anchorColumn = TILE_CENTRE;
    int anchorRow = TILE_CENTRE;
    int anchorOffsetX = 0;
    int anchorOffsetY = 0;
    friend bool operator==(const MapAnchor&, const MapAnchor&) = default;
};

// One of the four tiles of a view and where its top-left goes in the window.
struct ViewTile {
    TileIndex tile;
    int windowX = 0;
    int windowY = 0;
    friend bool operator==(const ViewTile&, const ViewTile&) = default;
};

// The four tiles of a view in composition order (c, r), (c + 1, r), (c, r - 1),
// (c + 1, r - 1); each copy is the whole window size.
std::array<ViewTile, 4> viewTiles(const MapAnchor& anchor, int tileWidth, int tileHeight);

// Smallest box of slots holding every tile created in the run.
struct TileRange {
    int tileMinColumn = TILE_CENTRE;
    int tileMaxColumn = TILE_CENTRE;
    int tileMinRow = TILE_CENTRE;
    int tileMaxRow = TILE_CENTRE;

    void widen(int column, int row);
    bool contains(int column, int row) const;
    // False once the run has tiles outside slots 3..1996: the map's edge is reached.
    bool withinLimits() const;
    // The part of the range that addresses slots of the store (0..1999), for
    // walking it; a range can reach beyond after a jump far off the map.
    TileRange clampedToStore() const;
    friend bool operator==(const TileRange&, const TileRange&) = default;
};

// Live view bounds in map pixels: map pixel (x, y) shows at window position
// (x - viewLeft, viewTop - y - 1).
struct ViewBounds {
    int viewLeft = 0;
    int viewRight = 0;
    int viewBottom = 0;
    int viewTop = 0;
    friend bool operator==(const ViewBounds&, const ViewBounds&) = default;
};

enum class MapViewKind { Live, Review };

enum class ScrollDirection { West, East, North, South };

// What redrawLayers does to the layers of every slot in the tile range.
enum class RedrawMode {
    GridChanged = 0,  // grid layers redrawn, data layers kept
    DataRedraw = 1,   // grid layers kept, data layers cleared white
    ScaleChanged = 2, // grid layers redrawn, data layers cleared white
};
struct LayerRedraw {
    bool redrawGrid = false; // false: create and draw the grid only where missing
    bool clearData = false;  // false: create white only where missing
};
LayerRedraw layerRedrawFor(RedrawMode mode);

// A message box the operator must see: title and lines joined by CR LF.
struct MapMessage {
    std::string title;
    std::string text;
    friend bool operator==(const MapMessage&, const MapMessage&) = default;
};

inline constexpr const char* MAP_SIZE_TOO_SMALL_TITLE = "WARNING";
inline constexpr const char* MAP_SIZE_TOO_SMALL_TEXT =
    "Map Size too small\r\nPlease select Map Size option\r\nand increase the map size";
inline constexpr const char* GRID_INTERVAL_RAISED_TITLE = "INFORMATION";
inline constexpr const char* GRID_INTERVAL_RAISED_TEXT =
    "Grid Interval must be >= 0.5 of map unit. Program assumed minimum value.";
inline constexpr double GRID_INTERVAL_MIN = 0.5; // map units

// Zoom factor step: 5 % per zoom command, also the scroll step's base.
inline constexpr double ZOOM_STEP = 0.05;

// The first fix of a run: the live view is centred on the origin.
struct FirstPlacement {
    int x = 0, y = 0;                 // map pixel of the fix
    std::array<TileIndex, 4> tiles{}; // to create, each with a white data layer and its grid
};

// A later fix.
struct FollowResult {
    int x = 0, y = 0;           // map pixel of the fix
    TilePixel tile;             // its tile and place in the tile
    bool recentred = false;     // the live view was re-anchored around the cursor
    bool scrolled = false;      // the cursor band made the live view move
    bool anchorChanged = false; // the four view tiles below must exist (data layer first)
    std::array<TileIndex, 4> ensureTiles{};
};

// A scroll command: nothing happens when it would show a tile outside the
// tile range. After a move the window is cleared and the view composed; the
// cursor waits for the next fix.
struct ScrollResult {
    bool moved = false;
    int step = 0; // pixels, signed as applied
};

// The values the map size dialog keeps for Cancel, taken when it opens.
struct MapSizeBefore {
    int mapSize = 0;
    double pixelsPerUnit = 0.0;
    double gridInterval = 0.0;
    int cursorBandIndex = 0;
    int bandPixels = 0;
};

// What the window does after the map size dialog returned OK.
struct MapSizeChange {
    bool refused = false; // the old values are back; sound the alert, show messages, stop
    std::vector<MapMessage> messages;
    bool clearMapEdgeState = false; // mapEdgeState = 0 (the track fits)
    bool saveSettings = false;
    bool mapSizeChanged = false; // replay the data file, redraw profiles
    bool gridIntervalChanged = false;
    bool redrawLayers = false; // with redrawMode, then the background files
    RedrawMode redrawMode = RedrawMode::GridChanged;
};

// Fit all: the map size and the review view that show the whole track.
struct FitAllResult {
    bool applied = false; // false for a non-finite extent; nothing changed
    int mapSize = 0;
    ViewBounds bounds; // the fitted window in map pixels
};

class MapView {
public:
    MapView(SurveyConfig& config, GpsTrack& track);

    // ---- Layout and scale

    // The map window's client size (W x H); tiles are one pixel smaller on each
    // side. A window below 3 x 3 gives 1 x 1 tiles so that no division fails.
    // Recomputes bandPixels from cursorBandIndex.
    void setWindowSize(int windowWidth, int windowHeight);
    void updateBandPixels();
    // pixelsPerUnit = tileWidth / mapSize (mapSize read as at least 1).
    void rescale();

    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    int bandPixels() const { return bandPixels_; }

    // ---- Transforms

    MapPoint toMapPixel(double easting, double northing) const;
    // Both ends of a bar at once: left easting, northing, right easting, northing.
    std::array<int, 4> barToMapPixels(double e1, double n1, double e2, double n2) const;
    TilePixel pixelToTile(int x, int y) const;
    TilePixel pixelInTile(int x, int y, int column, int row) const;
    // Window position of a map pixel in the live view.
    MapPoint liveWindowPosition(int x, int y) const;
    // Scale and origin as the append check uses them.
    MapArea area() const;

    // ---- Run

    // Start of a run: tile range = the live anchor's slot, mapStarted = 0,
    // saved scale = the current one. With gpsEnabled the live bounds become
    // (0, W - 1, 0, H - 1) until the first fix. The tile store is freed by the caller.
    void resetMap(bool gpsEnabled = true);

    FirstPlacement placeFirstPosition(double easting, double northing);
    FollowResult followPosition(double easting, double northing);

    // Every tile that marks go into widens the tile range (MarkBuilder and
    // the background drawing call this as they place them).
    void widenTileRange(int column, int row) { tileRange_.widen(column, row); }
    // The four tiles a composed view shows. The picture side creates the ones
    // it lacks, so the range is widened here, by the map that owns it, for
    // every tile of the store's slots.
    std::array<ViewTile, 4> composeTiles(MapViewKind kind);

    // ---- Commands

    ScrollResult scroll(ScrollDirection direction, bool reviewMode);
    ScrollResult scrollWest(bool reviewMode) { return scroll(ScrollDirection::West, reviewMode); }
    ScrollResult scrollEast(bool reviewMode) { return scroll(ScrollDirection::East, reviewMode); }
    ScrollResult scrollNorth(bool reviewMode) { return scroll(ScrollDirection::North, reviewMode); }
    ScrollResult scrollSouth(bool reviewMode) { return scroll(ScrollDirection::South, reviewMode); }
    int scrollStep() const;

    // Review mode only. Each sets mapSize and pixelsPerUnit; the window then
    // clears, shows "Please Wait", recomputes the grid, redraws layers mode 2,
    // the background files, replays the file and composes the review view.
    int zoomIn();
    int zoomOut();
    FitAllResult fitAll();
    FitAllResult fitAll(const MapExtent& extent);

    // After the map size dialog returned OK; config already holds its values.
    MapSizeChange applyMapSizeChange(const MapSizeBefore& before);
    MapSizeBefore mapSizeBefore() const;

    // The map's part of entering and leaving review: the review view starts
    // as the live view, and leaving restores the saved scale and asks the next
    // fix to re-anchor the live view around the cursor.
    void enterReview();
    void exitReview();

    // ---- State

    const MapAnchor& anchor(MapViewKind kind) const { return kind == MapViewKind::Live ? live_ : review_; }
    void setReviewAnchor(const MapAnchor& anchor) { review_ = anchor; }
    const MapAnchor& liveAnchor() const { return live_; }
    const MapAnchor& reviewAnchor() const { return review_; }
    std::array<ViewTile, 4> viewTiles(MapViewKind kind) const;

    const ViewBounds& bounds() const { return bounds_; }
    const TileRange& tileRange() const { return tileRange_; }
    void setTileRange(const TileRange& range) { tileRange_ = range; }

    int cursorX = 0, cursorY = 0; // window position of the current fix, live view
    int lastX = 0, lastY = 0;     // map pixel of the previous fix; set by the renderer after drawing
    int mapStarted = 0;
    int recentrePending = 0;
    int savedMapSize = 0;
    double savedPixelsPerUnit = 0.0;

private:
    int mapSize() const;
    void widenExtent(double easting, double northing);
    bool reanchorAfterScroll(int column, int row);

    SurveyConfig* config_;
    GpsTrack* track_;
    int windowWidth_ = 3, windowHeight_ = 3;
    int tileWidth_ = 1, tileHeight_ = 1;
    int bandPixels_ = 0;
    double pixelsPerUnit_ = 1.0;
    MapAnchor live_;
    MapAnchor review_;
    ViewBounds bounds_;
    TileRange tileRange_;
};

// pixelsPerUnit of a map mapSize units wide on tiles tileWidth pixels wide;
// mapSize below 1 is read as 1 (the settings file is not range-checked).
double scaleFor(int tileWidth, int mapSize);

// The zoom rules: in 5 % down (at least one unit, never below 1), out 5 % up
// (at least one unit, saturating at the largest int).
int zoomedInMapSize(int mapSize);
int zoomedOutMapSize(int mapSize);

// Map size of fit all for a track span (map units) and cursor band index.
int fitAllMapSize(double span, int cursorBandIndex);

} // namespace z31
