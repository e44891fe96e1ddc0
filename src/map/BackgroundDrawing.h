// What a background file puts on the map, as plain data: the marks of its
// points (circles, squares, triangles, dots), the lines joining them and their
// labels, each copy in the pixels of the tile it goes into, grouped by tile.
// The tile store paints them into the grid layers, under the survey's marks.
// The same marks serve the first drawing after a load (which also counts the
// points off the map and says which message the operator gets) and every
// redraw after a zoom, map size or grid change.
#pragma once

#include "map/BackgroundConversion.h"
#include "map/BackgroundPoints.h"
#include "map/MapView.h"
#include "map/TileMath.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace z31 {

// Dark grey of every background mark and line; labels are black.
inline constexpr std::uint8_t BACKGROUND_GREY = 32;
inline constexpr int BACKGROUND_STYLES = 12;
inline constexpr int FIRST_LINE_STYLE = 9; // 9..11 join their points

enum class BackgroundShape : std::uint8_t {
    Circle,   // ellipse in the box (left, top, right, bottom)
    Square,   // rectangle in the box
    Triangle, // (left, bottom), (middle, top), (right, bottom): apex up
    Line,     // from (x1, y1) to (x2, y2) with the pen of penWidth
    Label,    // text whose top-left is (x1, y1)
};

// One copy of a mark in one tile, in that tile's pixels (tx right, ty down).
// Boxes are (x1, y1, x2, y2) = (left, top, right, bottom).
struct BackgroundMark {
    BackgroundShape shape = BackgroundShape::Circle;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 1; // outline of shapes, width of lines
    std::string text; // labels only
    friend bool operator==(const BackgroundMark&, const BackgroundMark&) = default;
};

// Marks by tile, each tile's in drawing order (file order, so a later point
// covers an earlier label as it did on the first drawing).
class BackgroundMarks {
public:
    static int keyOf(TileIndex t) { return t.column * TILE_SLOTS + t.row; }
    static TileIndex indexOf(int key) { return {key / TILE_SLOTS, key % TILE_SLOTS}; }

    void add(TileIndex tile, BackgroundMark mark);
    // Another file's marks drawn after this one's.
    void append(const BackgroundMarks& other);
    // Nothing for a tile without marks.
    const std::vector<BackgroundMark>* at(TileIndex tile) const;
    bool empty() const { return byTile_.empty(); }
    std::size_t tileCount() const { return byTile_.size(); }
    std::size_t markCount() const;
    const std::unordered_map<int, std::vector<BackgroundMark>>& byTile() const { return byTile_; }

private:
    std::unordered_map<int, std::vector<BackgroundMark>> byTile_;
};

// A display style's mark: half-size s, label offset and joining pen.
struct BackgroundStyleInfo {
    BackgroundShape mark = BackgroundShape::Circle; // Circle also for the dots of line styles
    int size = 1;
    int labelDx = 1;
    int lineWidth = 0; // 1..3 for styles 9..11, 0 for the point styles
    // Pen chosen for the style on load: 1, 2 or 3 pixels by style % 3.
    int penWidth = 1;
};
// Styles outside 0..11 are read as 0.
BackgroundStyleInfo backgroundStyle(int style);

// The size of a label's text in the font it is written with; the window
// layer measures with the program's panel font.
struct BackgroundLabelMeasure {
    std::function<int(std::string_view)> width; // none: 7 pixels a character
    int height = 16;
    int widthOf(std::string_view text) const;
};

enum class BackgroundPass {
    First,  // the drawing after a load: counts and a message; dots of line
            // styles outlined with the style's pen; labels of every record that has one
    Redraw, // later drawings: dots outlined with the 1-pixel pen; labels only for type 2 files
};

inline constexpr const char* BACKGROUND_STRUCTURE_TITLE = "FILE ERROR";
inline constexpr const char* BACKGROUND_STRUCTURE_TEXT = "Check background file structure.";
inline constexpr const char* BACKGROUND_ALL_INVALID_TITLE = "STOP";
inline constexpr const char* BACKGROUND_ALL_INVALID_TEXT = "All points in background file are invalid";
inline constexpr const char* BACKGROUND_COUNTS_TITLE = "WARNING";
inline constexpr const char* BACKGROUND_POINTS_LABEL = "Number of points in background file:";
inline constexpr const char* BACKGROUND_INVALID_LABEL = "Number of invalid points:";

struct BackgroundDrawing {
    BackgroundMarks marks;
    int recordCount = 0;  // breaks included
    int invalidCount = 0; // points whose tile lies outside 3..1996
    // drawBackgroundPoints / drawBackgroundLines result: false for -1 (the
    // slot is cleared), true for 1.
    bool drawn = false;
    // What the first drawing tells the operator; nothing when all went well.
    std::optional<MapMessage> message;
};

// drawBackgroundPoints (styles 0..8) or drawBackgroundLines (9..11) of one
// file's records. Marks go to the tiles of `map`'s current scale and origin;
// every tile that gets a mark widens the map's tile range, as creating it would.
BackgroundDrawing drawBackgroundFile(MapView& map, const std::vector<BackgroundPointRecord>& records, int style,
                                     int fileType, BackgroundPass pass,
                                     const BackgroundLabelMeasure& measure = BackgroundLabelMeasure{});

// What a loaded file adds to the track extent, so that Fit All includes it:
// every point of a data file; of an ASCII file (`onMapOnly`) only the points
// whose tile at the map's current scale lies within the tile limits.
BackgroundExtent backgroundExtentOnMap(const MapView& map, const std::vector<BackgroundPointRecord>& records,
                                       bool onMapOnly);

// The warning when a temporary file cannot be read during the first drawing.
MapMessage backgroundReadFailedMessage(std::string_view displayName);

} // namespace z31
