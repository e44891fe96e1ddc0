// The map replay: redraws a survey data file onto the map's data layers from
// its swath-bar records and the reading records between them, at whatever
// scale and view are in force. Zoom, fit all, a map size change, the display
// options, the colour-map selectors and an append all rebuild the picture
// this way instead of keeping it in memory.
//
// Colour Map View: each bar sequence starts at "{0"; the readings recorded
// between two bars are classed by the selected scale and spread evenly over
// the band between them (class trunc(i * count / n) of line i, so every
// reading shows). Records written in Stand By ("C", "L", "S", "r", and events
// beginning "$PA" or " GP") stop the collecting until the next "{0".
// Positions View: every bar is marked as the live map marks it.
// A bar with a damaged corner value (datafile/RecordLayout.h) is counted but
// has no place: it is not marked, and no band is filled to or from it.
//
// Runs on the UI thread; keeps no state between calls.
#pragma once

#include "config/SurveyConfig.h"
#include "map/MapView.h"
#include "map/TrackDrawing.h"
#include "platform/Ticks.h"

#include <cstdint>
#include <filesystem>

namespace z31 {

class ReplayIndex;

// Where the replay's marks go.
class ReplayCanvas {
public:
    virtual ~ReplayCanvas() = default;
    // The marks of one bar (its fill, or its position mark), into the data
    // layers; missing tiles are created first.
    virtual void drawMarks(const TrackMarks& marks) = 0;
    // Every 750 ms of replay: step the busy marker so a long replay shows progress.
    virtual void advanceBusyMarker() {}
};

struct ReplayResult {
    bool opened = false;      // the file could be read
    bool headerFound = false; // "X$START" within the first 300 records
    long records = 0;         // whole records walked after the header
    int bars = 0;             // bars completed ("{d" and "{h")
    int filledBands = 0;      // bands filled (Colour Map View)
    int markedBars = 0;       // bars marked (Positions View)
    bool truncated = false;   // a partial last record ended the walk
};

// The file header ends with the first record holding "X$START"; a file
// without one within this many records is replayed from after them.
inline constexpr int REPLAY_HEADER_RECORDS = 300;
inline constexpr Tick REPLAY_BUSY_PERIOD_MS = 750;

// Replays `path` with the scale, origin and tile size of `map` and the view,
// scales and marks of `config` (colourMapView 0 is the Positions View).
// Every tile that receives a mark widens the map's tile range.
ReplayResult replayMap(const std::filesystem::path& path, MapView& map, const SurveyConfig& config,
                       ReplayCanvas& canvas, const TickSource& ticks = systemTicks());

// The same walk, drawing nothing: every drawing is noted in `index` (with
// the tiles it may touch), for the tiles to be drawn when they are shown
// (map/ReplayIndex.h). The map's tile range widens and the result counts as
// with replayMap; `canvas` only steps the busy marker.
ReplayResult indexMap(const std::filesystem::path& path, MapView& map, const SurveyConfig& config, ReplayIndex& index,
                      ReplayCanvas& canvas, const TickSource& ticks = systemTicks());

// A reading record whose frame the replay classes: "T" and the other frame
// letters of the instrument family ("D", "E", "F", "M", "N", "P", "Q").
bool isReplayReadingRecord(char kind);

} // namespace z31
