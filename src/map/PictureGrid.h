// The grid of a report picture (z31 render). The live map draws the settings'
// interval through the survey origin, which suits a map that follows the
// walker at a few metres; a whole survey at that interval is a grey mesh over
// the track. A picture takes an interval of its own scale instead, lays its
// north-south and east-west lines on round coordinates and labels them.
#pragma once

#include "map/MapGrid.h"
#include "map/MapView.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

// Neighbouring lines of a picture's grid lie at least this many pixels apart:
// the lines frame the survey instead of veiling it, and a label fits beside each.
inline constexpr int PICTURE_GRID_MIN_PIXELS = 40;

// The smallest interval of the series 0.5, 1, 2, 5, 10, 20, 50, ... map units
// (0.5 is the finest grid the map draws) whose lines lie at least
// PICTURE_GRID_MIN_PIXELS apart where tileWidth pixels show mapSize map units.
// mapSize and tileWidth below 1 are read as 1.
double readableGridInterval(int mapSize, int tileWidth);

struct PictureGrid {
    double interval = 0.0; // map units between neighbouring lines
    GridParameters lines;  // what the tile store draws
    // North-south and east-west lines (grid type basic, or lines at 0 degrees)
    // lie on whole multiples of the interval and are labelled with their
    // coordinate; slanted survey lines keep passing through the origin, where
    // the survey laid them out, and have no single coordinate to show.
    bool labelled = false;
    double phaseEasting = 0.0;  // easting of the line at map x = lines.gridPhaseX
    double phaseNorthing = 0.0; // northing of the line at map y = lines.gridPhaseY
};

// The picture's grid of the settings' type and angle at `interval` map units
// (below 0.5 or not a number: 0.5), for a survey whose origin (map pixel 0, 0)
// lies at originEasting, originNorthing.
PictureGrid pictureGrid(int mapGridType, double interval, double linesAngle, int mapSize, int tileWidth,
                        double originEasting, double originNorthing);

// The map pixel that window pixel (0, 0) of a view with this anchor shows.
MapPoint viewCorner(const MapAnchor& anchor, int tileWidth, int tileHeight);

// A coordinate as its label shows it: as many decimals as the interval has
// (up to 3), and never "-0".
std::string gridCoordinateText(double value, double interval);

// Pixels between a label's white box and its text, and at least between two labels.
inline constexpr int GRID_LABEL_PADDING = 2;
inline constexpr int GRID_LABEL_GAP = 4;

struct GridLabel {
    bool easting = false;     // of a north-south line, on the bottom edge; else a northing, on the left edge
    WindowBox box;            // window pixels filled white under the text
    int textX = 0, textY = 0; // top-left of the text's cell
    std::string text;
    friend bool operator==(const GridLabel&, const GridLabel&) = default;
};

// Width in pixels of a text in the labels' font.
using LabelWidth = std::function<int(std::string_view)>;

// The labels of a labelled grid in a window windowWidth x windowHeight pixels
// whose top-left pixel shows map pixel `corner`: each easting centred on its
// line along the bottom edge, each northing centred on its line at the left
// edge. Northings are placed from the top, then eastings from the left; a
// label that would leave the window or come within GRID_LABEL_GAP of one
// placed before is left out, so closely spaced lines get every other label
// and the corner is not crowded. None for an unlabelled grid.
std::vector<GridLabel> pictureGridLabels(const PictureGrid& grid, MapPoint corner, int windowWidth, int windowHeight,
                                         const LabelWidth& width, int textHeight);

} // namespace z31
