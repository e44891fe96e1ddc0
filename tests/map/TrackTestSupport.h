// Helpers shared by the track renderer and replay tests: a map of 200 x 200
// pixel tiles, and the map pixels of a tile line read back from its tile.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsTrack.h"
#include "map/MapView.h"
#include "map/TrackDrawing.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace z31::test {

constexpr int TILE = 200; // window 202 x 202

// A line in map pixels with its pen and class, as it was asked for.
struct MapLine {
    int x1, y1, x2, y2;
    MarkPen pen;
    int colourClass;
    friend bool operator==(const MapLine&, const MapLine&) = default;
    friend void PrintTo(const MapLine& l, std::ostream* os)
    {
        *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") pen " << static_cast<int>(l.pen)
            << " class " << l.colourClass;
    }
};

inline MapLine toMapLine(const TileLine& l, int tileWidth = TILE, int tileHeight = TILE)
{
    const int left = tileLeft(l.tile.column, tileWidth);
    const int top = tileBottom(l.tile.row, tileHeight) + tileHeight - 1;
    return {left + l.x1, top - l.y1, left + l.x2, top - l.y2, l.pen, l.colourClass};
}

// The distinct lines of a set of tile copies, in the order first drawn.
inline std::vector<MapLine> distinctLines(const std::vector<TileLine>& lines)
{
    std::vector<MapLine> out;
    for (const TileLine& l : lines) {
        const MapLine m = toMapLine(l);
        if (std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    }
    return out;
}

inline std::vector<int> classesOf(const std::vector<MapLine>& lines)
{
    std::vector<int> out;
    for (const MapLine& l : lines)
        out.push_back(l.colourClass);
    return out;
}

// An EM31-MK2 frame (range 100, Both) whose conductivity, 10k + 5 mS/m, falls
// in class k of the default 0..500 scale; k up to 24.
inline std::string frameForClass(int k)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "T$-%04d-0120", 400 * k + 200);
    return buf;
}

// A whole record from its text columns, padded with spaces to column 25.
inline std::string record(std::string text)
{
    text.resize(26, ' ');
    return text + '\n';
}

} // namespace z31::test
