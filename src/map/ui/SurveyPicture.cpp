/*
 * Renders a survey file as a still picture: a square map window with a legend strip to its right.
 * renderSurveyPicture lets the file header override the settings, fixes origin, extent and scale,
 * then indexes the file and draws tiles from that index over backgrounds and an optional gridded
 * surface. The helpers above it place the view, load backgrounds and paint the legend, grid labels
 * and holes. Order matters throughout: the extent must be complete before the view is fitted, and
 * the underlays set before the tiles are drawn.
 */
#include "map/ui/SurveyPicture.h"

#include "config/SettingValues.h"
#include "datafile/SurveyFileInfo.h"
#include "gps/GpsTrack.h"
#include "map/BackgroundDrawing.h"
#include "map/BackgroundFiles.h"
#include "map/ColourScale.h"
#include "map/GridUnderlay.h"
#include "map/MapArea.h"
#include "map/MapGrid.h"
#include "map/ReplayIndex.h"
#include "map/SurveyGridding.h"
#include "map/ui/ColourLegend.h"
#include "map/ui/TileStore.h"
#include "platform/Paths.h"
#include "platform/ui/GdiPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace z31 {

namespace {

constexpr QRgb SEPARATOR = 0xFFC0C0C0u;

// The run's origin is its first fix, recorded in the header as the run start.
// A run start far away from every bar (a damaged header) would shrink the
// track to a dot; the middle of the bars then stands in for it.
bool originUsable(double e, double n, const MapExtent& bars)
{
    if (!std::isfinite(e) || !std::isfinite(n))
        return false;
    // The allowance is the larger side of the bars' extent, but at least 100 so that a very short
    // track is not judged too strictly. Bars spanning 50 by 30 accept an origin up to 100 away;
    // bars spanning 400 by 30 accept 400.
    const double margin = std::max({bars.maxEasting - bars.minEasting, bars.maxNorthing - bars.minNorthing, 100.0});
    return e >= bars.minEasting - margin && e <= bars.maxEasting + margin && n >= bars.minNorthing - margin &&
           n <= bars.maxNorthing + margin;
}

// The review view of a map size the caller chose, centred on the track as
// fit all centres it.
MapAnchor centredAnchor(const MapView& map, const MapExtent& e)
{
    const MapPoint lo = map.toMapPixel(e.minEasting, e.minNorthing);
    const MapPoint hi = map.toMapPixel(e.maxEasting, e.maxNorthing);
    // Half the space left over goes on each side. With tiles 500 wide and a track from pixel 100
    // to 300, mx is 150 and left is -50, which puts the track's middle, 200, in the centre. A
    // track larger than the tile gives a negative margin and is cut equally on both sides. The
    // arithmetic is in long long so that far pixels cannot overflow.
    const long long mx = (map.tileWidth() - (static_cast<long long>(hi.x) - lo.x)) / 2;
    const long long my = (map.tileHeight() - (static_cast<long long>(hi.y) - lo.y)) / 2;
    const long long left = std::clamp<long long>(lo.x - mx, -MAP_PIXEL_LIMIT, MAP_PIXEL_LIMIT);
    // Map pixels count upwards while window rows count downwards, so the window's top row is the
    // bottom edge plus the height less one. The clamp comes before the narrowing to int below.
    const long long top = std::clamp<long long>(lo.y - my + map.tileHeight() - 1, -MAP_PIXEL_LIMIT, MAP_PIXEL_LIMIT);
    // Window pixel (0, 0) shows map pixel (left, top): the anchor is that pixel's tile.
    const TilePixel corner = map.pixelToTile(static_cast<int>(left), static_cast<int>(top));
    return {corner.column, corner.row, corner.tx, corner.ty};
}

// Any other value, metres included, reads as "m".
const char* unitsText(int mapUnits)
{
    switch (mapUnits) {
    case MAP_UNITS_FEET: return "ft";
    case MAP_UNITS_US_SURVEY_FEET: return "US-ft";
    default: return "m";
    }
}

void drawLegend(QImage& image, int x0, const SurveyConfig& config, int mapSize, const std::string& gridText,
                int colourMapView)
{
    GdiPainter p(image);
    p.setPen(SEPARATOR, 1);
    p.line(x0, 0, x0, image.height());
    const QFont title = gdiFont(16, 600);
    const QFont label = gdiFont(14, 400);
    const int left = x0 + 12;

    char text[64];
    std::snprintf(text, sizeof text, "Map Size:%5d %s", mapSize, unitsText(config.mapUnits));
    // The two bottom lines are placed from the image's lower edge and written before the positions
    // view returns, so every view shows them.
    p.text(left, image.height() - 24, QString::fromLatin1(text), label, GDI_BLACK);
    p.text(left, image.height() - 44, QString::fromStdString("Grid: " + gridText), label, GDI_BLACK);

    // Positions have no measured value, so there is no ramp or scale to draw.
    if (colourMapView == VIEW_POSITIONS) {
        p.text(left, 8, QStringLiteral("Positions"), title, GDI_BLACK);
        return;
    }
    const bool inphase = colourMapView == VIEW_INPHASE;
    p.text(left, 8, inphase ? QStringLiteral("Inphase [ppt]") : QStringLiteral("Conductivity [mS/m]"), title,
           GDI_BLACK);
    const ColourScaleLimits scale = colourScaleLimits(config);
    const int top = 40;
    // The floor of 52 keeps the ramp and its five labels from collapsing in a low image. An image
    // 600 high gives a ramp of 490.
    const int height = std::max(image.height() - top - 70, 52); // room for the two lines below
    const int width = 26;
    drawLegendRamp(p, left, top, width, height);
    const int fontHeight = QFontMetrics(label).height();
    for (int k = 0; k <= 4; ++k) {
        // Ticks run from the minimum at the bottom to the maximum at the top: with a height of 490
        // they fall at 530, 408, 285, 163 and 40. The lowest is drawn one pixel higher, since top
        // + height is already the first row below the ramp. A scale of 0 to 100 is labelled 0, 25,
        // 50, 75, 100.
        const int y = top + height - k * height / 4;
        p.setPen(GDI_BLACK, 1);
        p.line(left + width, y - (k == 0 ? 1 : 0), left + width + 5, y - (k == 0 ? 1 : 0));
        const double value = scale.minimum + k * (scale.maximum - scale.minimum) / 4.0;
        p.text(left + width + 8, y - fontHeight / 2, QString::fromStdString(colourScaleText(value)), label, GDI_BLACK);
    }
}

// The grid's coordinates in the legend's label font, on white. They lie under
// the track as the grid does: a label pixel replaces only the window's white
// and grid grey, so a track or background mark crossing a label stays whole.
constexpr int GRID_LABEL_FONT_HEIGHT = 14;

void drawGridLabels(QImage& window, const std::vector<GridLabel>& labels, const QFont& font)
{
    constexpr QRgb GRID_GREY = 0xFF000000u | (GRID_PEN_RED << 16) | (GRID_PEN_GREEN << 8) | GRID_PEN_BLUE;
    GdiPainter p(window);
    for (const GridLabel& l : labels) {
        // Each label is drawn in an image of its own first, so that it can be merged pixel by
        // pixel according to what already lies in the window.
        QImage label = makeGdiImage(l.box.right - l.box.left, l.box.bottom - l.box.top);
        GdiPainter(label).text(l.textX - l.box.left, l.textY - l.box.top, QString::fromStdString(l.text), font,
                               GDI_BLACK);
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x) {
                const int wx = l.box.left + x, wy = l.box.top + y;
                // A label box may reach past the window's edge; the part outside is skipped.
                if (wx < 0 || wy < 0 || wx >= p.width() || wy >= p.height())
                    continue;
                // The alpha byte is forced to opaque so that the comparison with the two opaque
                // colours depends on red, green and blue alone.
                const QRgb under = p.pixel(wx, wy) | 0xFF000000u;
                if (under == GDI_WHITE || under == GRID_GREY)
                    p.setPixel(wx, wy, label.pixel(x, y) | 0xFF000000u);
            }
    }
}

// A background kept between two uses: its points first widen the extent, and are drawn once the
// final scale is known.
struct LoadedBackground {
    BackgroundSummary summary;
    BackgroundConversion conversion;
};

// A background file read by the run's rules, its type detected: a survey
// data file of a known family by its recorded positions, anything else as
// ASCII points in the settings' columns.
std::optional<LoadedBackground> loadBackground(const std::filesystem::path& file, const SurveyConfig& config,
                                               std::string& error)
{
    const std::string name = Paths::toText(file);
    BackgroundSource read = readBackgroundSource(file, BackgroundTypeRule::Detect, config);
    // Each refusal sets `error` and returns nothing, so past this switch the conversion can be
    // used.
    switch (read.refusal) {
    case BackgroundRefusal::None: break;
    case BackgroundRefusal::Unreadable:
    case BackgroundRefusal::NotSupported: error = "background file " + name + ": cannot be read"; return std::nullopt;
    case BackgroundRefusal::RecordTooLong:
        error = "background file " + name + ": Format not supported (records longer than " +
                std::to_string(MAX_READ_RECORD_LENGTH) + " bytes)";
        return std::nullopt;
    case BackgroundRefusal::NoPoints:
        error = "background file " + name + ": " + BACKGROUND_STRUCTURE_TEXT +
                (read.family.recognised() ? " (no positions of the file's GPS kind)"
                                          : " (neither a known data file nor points in the settings' background "
                                            "columns, delimiter and coordinates)");
        return std::nullopt;
    }
    LoadedBackground out;
    out.summary.name = name;
    out.summary.family = read.family.family;
    out.summary.fileType = read.fileType;
    // The count is taken before the conversion is moved out of `read` on the next line.
    out.summary.records = read.conversion.count();
    out.conversion = std::move(read.conversion);
    return out;
}

// The live map's look for a hole: a brown outline, brown hatching (no class
// of the colour scale is that dark an orange). `corner` is the map pixel at
// window pixel (0, 0).
void drawHoles(QImage& window, const std::vector<std::array<double, 4>>& holes, const MapView& map, MapPoint corner)
{
    if (holes.empty())
        return;
    const QColor brown(128, 64, 0);
    QPainter p(&window);
    p.setPen(QPen(brown, 2));
    p.setBrush(QBrush(brown, Qt::BDiagPattern));
    for (const auto& h : holes) {
        const MapPoint a = map.toMapPixel(h[0], h[1]);
        const MapPoint b = map.toMapPixel(h[2], h[3]);
        // The two corners of a hole may come in either order; min, max and abs sort them out. Rows
        // are counted down from the corner's y because map pixels count upwards.
        const int left = std::min(a.x, b.x) - corner.x;
        const int top = corner.y - std::max(a.y, b.y);
        // Both end pixels belong to the hole, so corners at 10 and 14 give a width of 5. The
        // minimum of 3 keeps a tiny hole visible at a coarse scale.
        const int width = std::max(std::abs(b.x - a.x) + 1, 3);
        const int height = std::max(std::abs(b.y - a.y) + 1, 3);
        if (left >= window.width() || top >= window.height() || left + width <= 0 || top + height <= 0)
            continue;
        p.drawRect(left, top, width, height);
    }
}

} // namespace

int surveyPictureWidth(int windowWidth) { return windowWidth + PICTURE_LEGEND_WIDTH; }
// A narrow map still gets PICTURE_MIN_HEIGHT rows, so that the legend has room.
int surveyPictureHeight(int windowWidth) { return std::max(windowWidth, PICTURE_MIN_HEIGHT); }

// Takes `config` by value, because the header, the chosen view and the map size change it for this
// picture only. A failure returns early with `error` set and `ok` not set; lesser trouble goes
// into `warnings` and drawing continues. `ok` is set only after the legend has been drawn.
SurveyPicture renderSurveyPicture(const std::filesystem::path& file, SurveyConfig config,
                                  const SurveyPictureOptions& options)
{
    SurveyPicture out;
    const int window = options.windowWidth;
    if (window < PICTURE_MIN_WINDOW || window > PICTURE_MAX_WINDOW) {
        out.error = "the map width must be " + std::to_string(PICTURE_MIN_WINDOW) + " to " +
                    std::to_string(PICTURE_MAX_WINDOW) + " pixels";
        return out;
    }
    if (options.mapSize && *options.mapSize < 1) {
        out.error = "the map size must be at least 1";
        return out;
    }

    std::string error;
    const std::optional<SurveyFileInfo> info = readSurveyFileInfo(file, error);
    if (!info) {
        out.error = error;
        return out;
    }
    // The first header speaks for the whole file, even if there are more.
    const SurveyHeader& header = info->headers.front();
    if (!header.complete) {
        out.error = "the file header is incomplete";
        return out;
    }
    if (!info->hasExtent) {
        out.error = "the file holds no swath bars, so there is no track to draw";
        return out;
    }
    // Damage does not stop the picture as long as there is an extent; it is reported and the
    // readable part is drawn.
    if (info->damaged()) {
        if (info->damagedRecords > 0)
            out.warnings.push_back(std::to_string(info->damagedRecords) + " damaged record(s), the first at record " +
                                   std::to_string(info->firstDamagedRecord));
        for (const std::string& p : info->problems)
            out.warnings.push_back(p);
    }
    if (info->trailingBytes > 0)
        out.warnings.push_back("a partial last record of " + std::to_string(info->trailingBytes) +
                               " bytes is not drawn");

    // What the file says about its survey wins over the settings; where its
    // header is damaged the settings stand.
    if (header.mapUnits && *header.mapUnits >= MAP_UNITS_METRES && *header.mapUnits <= MAP_UNITS_US_SURVEY_FEET)
        config.mapUnits = *header.mapUnits;
    config.dipoleMode = header.dipoleMode.value_or(config.dipoleMode);
    config.component = header.component.value_or(config.component);
    config.surveyMode = header.surveyMode.value_or(config.surveyMode);
    config.em31Type = header.em31Type.value_or(config.em31Type);
    config.instrumentEnabled = header.instrumentEnabled.value_or(config.instrumentEnabled);
    // A non-finite offset counts as not recorded, so the setting is kept.
    if (std::isfinite(header.gpsOffsetX))
        config.gpsOffsetX = header.gpsOffsetX;
    if (std::isfinite(header.gpsOffsetY))
        config.gpsOffsetY = header.gpsOffsetY;
    // Must follow the header's overrides, so that the derived values agree with them.
    recomputeDerived(config);
    // The caller's view wins over the setting, and a number out of range is pulled to the nearest
    // view.
    config.colourMapView =
        std::clamp(options.colourMapView.value_or(config.colourMapView), VIEW_POSITIONS, VIEW_INPHASE);
    if (!config.instrumentEnabled && config.colourMapView != VIEW_POSITIONS) {
        out.warnings.push_back("the file was recorded without the instrument: positions shown");
        config.colourMapView = VIEW_POSITIONS;
    }
    out.colourMapView = config.colourMapView;

    GpsTrack track;
    MapExtent extent = info->extent;
    double originE = header.runStartEasting, originN = header.runStartNorthing;
    if (!originUsable(originE, originN, extent)) {
        // Bars from 1000 to 1200 give an origin of 1100.
        originE = (extent.minEasting + extent.maxEasting) / 2.0;
        originN = (extent.minNorthing + extent.maxNorthing) / 2.0;
    }
    // A usable origin may still lie outside the bars by up to the margin, so the extent is
    // stretched to include it.
    extent.minEasting = std::min(extent.minEasting, originE);
    extent.maxEasting = std::max(extent.maxEasting, originE);
    extent.minNorthing = std::min(extent.minNorthing, originN);
    extent.maxNorthing = std::max(extent.maxNorthing, originN);
    track.originEasting = originE;
    track.originNorthing = originN;
    track.extentMinEasting = extent.minEasting;
    track.extentMaxEasting = extent.maxEasting;
    track.extentMinNorthing = extent.minNorthing;
    track.extentMaxNorthing = extent.maxNorthing;

    MapView map(config, track);
    // The window is square; the legend's width is added only when the final image is made.
    map.setWindowSize(window, window);
    map.rescale();
    map.resetMap(true);

    // Background points widen the extent as loading them does: every point of
    // a data file, the points of an ASCII file whose tile lies on the map at
    // the scale they were loaded at (the settings' map size).
    std::vector<LoadedBackground> backgrounds;
    // One background that cannot be read ends the whole picture, while a notice about its
    // conversion only adds a warning.
    for (const std::filesystem::path& path : options.backgrounds) {
        std::optional<LoadedBackground> loaded = loadBackground(path, config, error);
        if (!loaded) {
            out.error = error;
            return out;
        }
        if (const std::optional<std::string> notice = backgroundConversionNotice(loaded->conversion)) {
            std::string text = *notice;
            // Makes one line of the notice: a line break at the very end is dropped and any other
            // becomes "; ", so "a\r\nb\r\n" turns into "a; b". Neither replacement contains a line
            // break, so the loop ends.
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
                text.replace(at, 2, at + 2 == text.size() ? "" : "; ");
            out.warnings.push_back("background file " + loaded->summary.name + ": " + text);
        }
        // The map still has the settings' scale here, which the test for ASCII points depends on.
        // This loop therefore has to stay ahead of the map size change and the fit below.
        const BackgroundExtent widened =
            backgroundExtentOnMap(map, loaded->conversion.records, loaded->summary.family < 0);
        if (!widened.empty) {
            extent.minEasting = std::min(extent.minEasting, widened.minEasting);
            extent.maxEasting = std::max(extent.maxEasting, widened.maxEasting);
            extent.minNorthing = std::min(extent.minNorthing, widened.minNorthing);
            extent.maxNorthing = std::max(extent.maxNorthing, widened.maxNorthing);
        }
        backgrounds.push_back(std::move(*loaded));
    }
    // The track gets the widened extent before the view is fitted, so that the fit takes in the
    // backgrounds as well.
    track.extentMinEasting = extent.minEasting;
    track.extentMaxEasting = extent.maxEasting;
    track.extentMinNorthing = extent.minNorthing;
    track.extentMaxNorthing = extent.maxNorthing;
    map.enterReview();
    // A chosen size fixes the scale and the track is centred at it, whether or not all of it shows
    // in the window; without one, fit all picks the scale.
    if (options.mapSize) {
        config.mapSize = *options.mapSize;
        map.rescale();
        map.setReviewAnchor(centredAnchor(map, extent));
    } else if (!map.fitAll().applied) {
        out.error = "the track's extent is not a number";
        return out;
    }
    if (options.centre) {
        const double e = (*options.centre)[0], n = (*options.centre)[1];
        if (!std::isfinite(e) || !std::isfinite(n)) {
            out.error = "the centre must be two numbers";
            return out;
        }
        // An extent of a single point makes the margins half a tile, so that point lands in the
        // middle. Only the anchor moves; the scale stays.
        map.setReviewAnchor(centredAnchor(map, MapExtent{e, e, n, n}));
    }
    // Tests the full extent against the map, not the window, so it also applies when a centre
    // shows just part of the track.
    if (!extentFitsMap(map.area(), extent)) {
        out.error = "Map Size too small: the track does not fit the map at map size " + std::to_string(config.mapSize);
        return out;
    }
    out.mapSize = config.mapSize;

    TileStore store(map, config);
    // Comes after the scale is settled, because the default interval is derived from the final map
    // size and tile width.
    const PictureGrid grid =
        pictureGrid(config.mapGridType,
                    options.gridInterval.value_or(readableGridInterval(config.mapSize, map.tileWidth())),
                    config.linesAngle, config.mapSize, map.tileWidth(), originE, originN);
    store.setGrid(grid.lines);
    out.gridInterval = grid.interval;
    out.gridText = gridCoordinateText(grid.interval, grid.interval) + " " + unitsText(config.mapUnits);
    // The file is walked once into an index; the view's tiles are drawn from
    // it first, as review draws them, and the rest only when asked for.
    ReplayIndex index;
    // Both times reported below start here, so replaySeconds includes firstPictureSeconds.
    const auto started = std::chrono::steady_clock::now();
    out.replay = indexMap(file, map, config, index, store);
    if (!out.replay.opened) {
        out.error = "the file cannot be read";
        return out;
    }
    if (!out.replay.headerFound)
        out.warnings.push_back("no \"X$START\" in the first records: replayed after them");
    // Added before any tile is drawn from the index, so that the tiles can show these segments.
    index.addPoorSegments(map, options.gpsPoor);
    out.tileRange = map.tileRange();
    // Drawn as after a zoom or fit all: every file again at the picture's
    // scale (after the replay, whose edge test sees the track's tiles only).
    BackgroundMarks underlay;
    for (const LoadedBackground& b : backgrounds) {
        const BackgroundDrawing drawing =
            drawBackgroundFile(map, b.conversion.records, config.backgroundDisplay, b.summary.fileType,
                               BackgroundPass::Redraw, store.backgroundLabelMeasure());
        underlay.append(drawing.marks);
        BackgroundSummary summary = b.summary;
        // Counted again at the final scale, so the warning refers to the picture as drawn.
        summary.invalid = drawing.invalidCount;
        if (summary.invalid > 0)
            out.warnings.push_back("background file " + summary.name + ": " + std::to_string(summary.invalid) + " of " +
                                   std::to_string(summary.records) + " points lie off the map and are not drawn");
        out.backgrounds.push_back(std::move(summary));
    }
    store.setBackgrounds(std::move(underlay));
    // The store receives a pointer to this, so it is declared outside the block to live through
    // the tile drawing below.
    std::optional<StaticGridUnderlay> gridUnder;
    if (options.surveyGrid && config.colourMapView != VIEW_POSITIONS) {
        SurveyGridOptions pick;
        // The surface is made from the same channel as the track's colours, so that one legend
        // scale serves both.
        pick.channel = config.colourMapView == VIEW_INPHASE ? GridChannel::Inphase : GridChannel::Conductivity;
        const SurveyGridPoints points = surveyGridPoints(file, pick);
        if (points.read)
            out.grid = makeGrid(points.points, *options.surveyGrid, {});
        else
            out.grid.error = points.error;
        if (out.grid.made) {
            // The values move into the underlay; the outcome keeps the lattice.
            const GridNodes nodes = out.grid.grid.nodes;
            gridUnder.emplace(map, config, std::move(out.grid.grid));
            out.grid.grid = Grid{nodes, {}};
            store.setUnderlay(&*gridUnder);
        } else {
            out.warnings.push_back("no grid under the survey: " + out.grid.error);
        }
    } else if (options.surveyGrid) {
        out.warnings.push_back("no grid under the survey: the positions view has no values");
    }
    const std::array<ViewTile, 4> shown = map.composeTiles(MapViewKind::Review);
    // Only the four tiles of the view are drawn first, then composed into the window; that is what
    // the first time measures.
    out.tilesDrawnFirst = index.drawTiles(shown, map, store);
    store.composeView(shown);
    out.firstPictureSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The remaining tiles do not alter the window composed above, but they count towards the total
    // time and the tile figures that follow.
    if (options.keepAllTiles)
        index.drawAll(map, store);
    out.replaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.indexBytes = index.bytes();
    out.tiles = store.tileCount();
    out.tileBytes = store.layerBytes();
    out.mapWindow = store.window();
    const QFont labelFont = gdiFont(GRID_LABEL_FONT_HEIGHT, 400);
    out.gridLabels = pictureGridLabels(
        grid, viewCorner(map.reviewAnchor(), map.tileWidth(), map.tileHeight()), out.mapWindow.width(),
        out.mapWindow.height(),
        [&](std::string_view t) {
            // Widths are measured in the font the labels are drawn with, so that the boxes fit
            // their text.
            return GdiPainter::textWidth(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())), labelFont);
        },
        QFontMetrics(labelFont).height());
    // Labels and then holes go onto the picture's copy of the window, after the tiles are
    // composed. Labels must come first: they look for untouched white and grid grey, and the
    // hatching then lies on top.
    drawGridLabels(out.mapWindow, out.gridLabels, labelFont);
    drawHoles(out.mapWindow, options.holes, map, viewCorner(map.reviewAnchor(), map.tileWidth(), map.tileHeight()));

    out.image = makeGdiImage(surveyPictureWidth(window), surveyPictureHeight(window));
    copyImage(out.image, 0, 0, out.mapWindow);
    drawLegend(out.image, window, config, out.mapSize, out.gridText, config.colourMapView);
    out.ok = true;
    return out;
}

} // namespace z31
