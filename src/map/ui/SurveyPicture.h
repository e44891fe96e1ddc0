// A survey data file as a picture: the file replayed onto the map at fit all
// (or a given map size), composed as the review view with its grid, and a
// legend of the colour scale beside it. What `z31 render` writes; it shows
// what the live map would show for the same file and settings.
#pragma once

#include "config/SurveyConfig.h"
#include "grid/Gridding.h"
#include "map/GpsPoorTrack.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/PictureGrid.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

// The legend strip right of the map and the picture's least height.
inline constexpr int PICTURE_LEGEND_WIDTH = 160;
inline constexpr int PICTURE_MIN_HEIGHT = 240;
inline constexpr int PICTURE_MIN_WINDOW = 100;
inline constexpr int PICTURE_MAX_WINDOW = 4000; // four tiles of two layers: 512 MB at most

struct SurveyPictureOptions {
    std::optional<int> colourMapView; // 0 positions, 1 conductivity, 2 inphase; none: the settings
    int windowWidth = 800;            // the map window's side W (tiles are W - 2)
    std::optional<int> mapSize;       // map units across the window; none: fit all
    // The survey coordinates (easting, northing; map units) at the middle of
    // the map window; none: the middle of the track. To look at one place of
    // a large survey at a close map size.
    std::optional<std::array<double, 2>> centre;
    // Map units between grid lines, 0.5 or more; none: the readable interval
    // of the picture's scale (the settings' interval is the live map's).
    std::optional<double> gridInterval;
    // Coverage holes to outline and hatch in brown over the map, map units:
    // minimum easting, northing, maximum easting, northing each.
    std::vector<std::array<double, 4>> holes;
    // GPS-poor track segments (map/FileGpsPoor), dashed in black over the
    // swaths as the live map dashed them.
    std::vector<PoorSegment> gpsPoor;
    // After the picture, draw and keep every tile of the track, as review
    // holds them once the operator has scrolled over the whole survey,
    // instead of only the four the picture shows (for measuring memory).
    bool keepAllTiles = false;
    // Background files laid under the survey, in this order: survey data
    // files of a recognised family, or ASCII point files read with the
    // settings' background columns, delimiter and coordinates. Drawn in the
    // settings' display style; their points widen the extent of fit all.
    std::vector<std::filesystem::path> backgrounds;
    // A grid of the channel shown (its readings placed on the GPS track)
    // under the survey: between the swaths its colours, on the same scale;
    // beyond the blanking distance nothing. None: no grid.
    std::optional<GridOptions> surveyGrid;
};

// What one background file gave.
struct BackgroundSummary {
    std::string name;
    int family = -1;  // data-file family 0..3, -1 for an ASCII file
    int fileType = 1; // 0 data file, 1 ASCII, 2 ASCII with labels
    int records = 0;  // breaks included
    int invalid = 0;  // points off the map at the picture's scale
};

struct SurveyPicture {
    bool ok = false;
    std::string error;                 // why there is no picture
    std::vector<std::string> warnings; // the picture was made, but the file had damage
    QImage image;                      // (W + PICTURE_LEGEND_WIDTH) x max(W, PICTURE_MIN_HEIGHT)
    QImage mapWindow;                  // the composed map window, W x W
    int mapSize = 0;
    int colourMapView = 0;
    double gridInterval = 0.0;         // map units between the grid lines drawn
    std::string gridText;              // the interval with its unit, as the legend shows it: "100 m"
    std::vector<GridLabel> gridLabels; // the coordinates written on the map window
    ReplayResult replay;
    std::vector<BackgroundSummary> backgrounds;
    // The grid under the survey (SurveyPictureOptions::surveyGrid): made, or why not.
    GridOutcome grid;
    TileRange tileRange;        // every tile the track asked for
    std::size_t tiles = 0;      // tiles held at the end
    std::size_t tileBytes = 0;  // their pixel memory
    std::size_t indexBytes = 0; // the replay's index of drawings by tile
    // Wall clock from the start of the replay: to the composed view (the
    // file's index and the view's tiles drawn), and to the end of the drawing
    // (with keepAllTiles every tile, otherwise the same).
    double firstPictureSeconds = 0.0;
    double replaySeconds = 0.0;
    int tilesDrawnFirst = 0; // tiles drawn for the composed view
};

// The picture's size for a map window of side `windowWidth`.
int surveyPictureWidth(int windowWidth);
int surveyPictureHeight(int windowWidth);

// `config` holds the settings; the file's header overrides what it records
// (map units, instrument, dipole, component, survey mode, antenna offsets).
SurveyPicture renderSurveyPicture(const std::filesystem::path& file, SurveyConfig config,
                                  const SurveyPictureOptions& options);

} // namespace z31
