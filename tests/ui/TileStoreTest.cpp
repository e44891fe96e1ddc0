// The tile store: tiles made on demand and nowhere else, their grid, the redraw
// modes, the composition of a view, the window's texts and marker, and the
// same pixels from the live track and from the replay of its file.
#include "map/ui/TileStore.h"

#include "UiTestSupport.h"

#include "map/MapGrid.h"
#include "map/MapReplay.h"
#include "map/TrackDrawing.h"
#include "map/ui/ColourLegend.h"
#include "platform/ui/GdiPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <utility>

namespace z31 {
namespace {

constexpr QRgb GREY = 0xFFC0C0C0u;
constexpr QRgb TEXT_GREY = 0xFFA0A0A0u;

class TileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureGuiApplication();
        setDefaults(config);
        config.mapGridType = 0;
        config.gridInterval = 10.0;
        config.mapSize = 100;
        recomputeDerived(config);
        map.setWindowSize(402, 402); // tiles 400 x 400, 4 pixels per unit
        map.rescale();
        map.resetMap(true);
        store = std::make_unique<TileStore>(map, config);
        store->setGrid(computeGridParameters(config, map.tileWidth()));
    }

    SurveyConfig config;
    GpsTrack track;
    MapView map{config, track};
    std::unique_ptr<TileStore> store;
};

TEST_F(TileStoreTest, ANewTileHasItsGridAndAWhiteDataLayer)
{
    // Grid every 10 units on 400-pixel tiles of a 100-unit map: 40 pixels; the
    // origin is the bottom-right pixel of tile (1000, 1000).
    ASSERT_TRUE(store->ensureTile({1000, 1000}));
    const QImage grid = store->gridLayer({1000, 1000});
    for (int x : {399, 359, 319, 39})
        EXPECT_EQ(grid.pixel(x, 100), GREY) << "vertical line at x " << x;
    for (int y : {399, 359, 39})
        EXPECT_EQ(grid.pixel(100, y), GREY) << "horizontal line at y " << y;
    for (int x : {398, 360, 0, 40})
        EXPECT_EQ(grid.pixel(x, 100), GDI_WHITE) << "between lines at x " << x;
    const QImage data = store->dataLayer({1000, 1000});
    EXPECT_EQ(test::colouredPixels(data), 0);
    EXPECT_EQ(data.pixel(399, 399), GDI_WHITE);
    EXPECT_EQ(store->residentTiles(), 0u) << "a blank data layer takes no memory";
}

TEST_F(TileStoreTest, TilesAreMadeOnlyWhereMarksGoAndTheStoreStaysSparse)
{
    EXPECT_EQ(store->tileCount(), 0u);
    EXPECT_FALSE(store->hasTile({1000, 1000}));

    // A track 10 tiles north-east of the origin: its tiles, not the 11 x 11 box.
    TrackMarks marks;
    MarkBuilder builder(map, marks);
    builder.line(0, 0, 4000, 4000, MarkPen::ColourClass, 30);
    store->drawMarks(marks);
    const std::size_t tiles = store->tileCount();
    EXPECT_GE(tiles, 11u);
    EXPECT_LE(tiles, 31u);
    const TileRange range = map.tileRange();
    EXPECT_EQ(range.tileMaxColumn - range.tileMinColumn, 10);
    EXPECT_EQ(range.tileMaxRow - range.tileMinRow, 10);
    // One byte a pixel for each tile drawn on, nothing for the grid.
    EXPECT_EQ(store->layerBytes(), tiles * 400 * 400);

    // The diagonal x = y runs through tiles (1001 + k, 1000 + k), at tile
    // pixels ty = 398 - tx, and touches the corners of the tiles between.
    const QRgb colour = qtColour(COLOUR_RAMP[30]);
    for (int k = 0; k < 10; ++k) {
        const QImage t = store->dataLayer({1001 + k, 1000 + k});
        ASSERT_FALSE(t.isNull()) << k;
        EXPECT_GT(test::colouredPixels(t), 700) << k;
        EXPECT_EQ(t.pixel(200, 198), colour) << k;
        EXPECT_EQ(t.pixel(200, 150), GDI_WHITE) << k;
    }

    // Asking again makes nothing new; slots off the store give nothing.
    EXPECT_TRUE(store->ensureTile({1003, 1003}));
    EXPECT_FALSE(store->ensureTile({-1, 1000}));
    EXPECT_FALSE(store->ensureTile({1000, TILE_SLOTS}));
    EXPECT_EQ(store->tileCount(), tiles);
}

TEST_F(TileStoreTest, RedrawModesTouchTheRightLayersOfExistingTilesOnly)
{
    const auto markedTile = [&] {
        store->resetMap();
        TrackMarks marks;
        MarkBuilder(map, marks).line(-100, 100, -10, 100, MarkPen::Position2);
        store->drawMarks(marks);
    };
    struct Case {
        RedrawMode mode;
        bool gridRedrawn, dataCleared;
    };
    for (const Case c : {Case{RedrawMode::GridChanged, true, false}, Case{RedrawMode::DataRedraw, false, true},
                         Case{RedrawMode::ScaleChanged, true, true}}) {
        config.gridInterval = 10.0;
        store->setGrid(computeGridParameters(config, map.tileWidth()));
        markedTile();
        ASSERT_GT(test::colouredPixels(store->dataLayer({1000, 1000})), 0);
        map.widenTileRange(1010, 1010); // a wider range holds no more tiles

        config.gridInterval = 5.0; // lines every 20 pixels
        store->setGrid(computeGridParameters(config, map.tileWidth()));
        store->redrawLayers(c.mode);
        const int m = static_cast<int>(c.mode);
        EXPECT_EQ(store->tileCount(), 1u) << m;
        EXPECT_EQ(store->gridLayer({1000, 1000}).pixel(379, 100) == GREY, c.gridRedrawn) << m;
        EXPECT_EQ(test::colouredPixels(store->dataLayer({1000, 1000})) == 0, c.dataCleared) << m;
    }
}

TEST_F(TileStoreTest, ComposingAViewCopiesTheGridAndAndsTheData)
{
    map.setReviewAnchor({1000, 1000, 100, 50});
    // One-pixel marks (a 1-pixel pen leaves out the end point): one on a
    // vertical grid line of tile (1000, 1000), one on white in (1001, 999).
    config.positionColour = rgb(255, 0, 0);
    const QRgb red = 0xFFFF0000u;
    TrackMarks marks;
    marks.lines.push_back({{1000, 1000}, 359, 60, 360, 60, MarkPen::Position1, 0});
    marks.lines.push_back({{1001, 999}, 5, 5, 6, 5, MarkPen::Position1, 0});
    store->drawMarks(marks);
    store->composeView(map.composeTiles(MapViewKind::Review));
    const QImage& w = store->window();
    EXPECT_EQ(w.size(), QSize(402, 402));
    EXPECT_EQ(w.pixel(359 - 100, 60 - 50), red & GREY);
    EXPECT_EQ(w.pixel(400 - 100 + 5, 400 - 50 + 5), red);
    EXPECT_EQ(w.pixel(319 - 100, 200), GREY); // the grid shows through white data
    EXPECT_EQ(w.pixel(320 - 100, 200), GDI_WHITE);
    EXPECT_EQ(store->tileCount(), 4u); // the view's other two tiles were made
}

TEST_F(TileStoreTest, BackgroundMarksLieInTheGridLayerUnderTheSurveysMarks)
{
    // 4 pixels per unit, origin at 0: a large square (half-size 4) at map
    // pixel (1, 200), the first column of tile (1001, 1000) at ty 199, and its
    // copy in the west neighbour. The view shows tile (1001, 1000) from window
    // x 300 and y -50.
    map.setReviewAnchor({1000, 1000, 100, 50});
    store->composeView(map.composeTiles(MapViewKind::Review)); // the grid layers are kept drawn
    const BackgroundDrawing drawing = drawBackgroundFile(map, {BackgroundPointRecord::point(0.25, 50.0)}, 5, 1,
                                                         BackgroundPass::Redraw, store->backgroundLabelMeasure());
    ASSERT_TRUE(drawing.drawn);
    store->setBackgrounds(drawing.marks);

    config.positionColour = rgb(255, 0, 0);
    TrackMarks marks;
    marks.lines.push_back({{1001, 1000}, 0, 198, 10, 198, MarkPen::Position1, 0});
    store->drawMarks(marks);
    store->composeView(map.composeTiles(MapViewKind::Review));
    const QImage& w = store->window();
    const QRgb grey = qtColour(BACKGROUND_COLOUR);
    // The square covers tile pixels tx -4..3, ty 195..202: window x 296..303, y 145..152.
    for (int x : {296, 299, 300, 303})
        EXPECT_EQ(w.pixel(x, 145), grey) << "x " << x << " on both sides of the tile edge";
    EXPECT_EQ(w.pixel(295, 146), GDI_WHITE);
    EXPECT_EQ(w.pixel(304, 146), GDI_WHITE);
    EXPECT_EQ(w.pixel(296, 153), GDI_WHITE);
    // The survey's red line ANDed over the dark grey, and beside the square on white.
    EXPECT_EQ(w.pixel(301, 148), 0xFFFF0000u & grey);
    EXPECT_EQ(w.pixel(308, 148), 0xFFFF0000u);
    EXPECT_EQ(store->dataLayer({1001, 1000}).pixel(1, 150), GDI_WHITE) << "not in the data layer";

    // New backgrounds replace the old in the layers kept; a reset drops them.
    store->setBackgrounds({});
    store->composeView(map.composeTiles(MapViewKind::Review));
    EXPECT_EQ(w.pixel(297, 145), GDI_WHITE);
    store->setBackgrounds(drawing.marks);
    store->resetMap();
    store->composeView(map.composeTiles(MapViewKind::Review));
    EXPECT_EQ(store->window().pixel(297, 145), GDI_WHITE);
}

TEST_F(TileStoreTest, BackgroundShapesAndLabelsArePainted)
{
    // Each shape at tile pixel (199, 199) of tile (1001, 1000), and a label.
    BackgroundMarks marks;
    marks.add({1001, 1000}, {BackgroundShape::Triangle, 195, 195, 203, 203, 1, {}});
    marks.add({1001, 1000}, {BackgroundShape::Circle, 95, 95, 103, 103, 1, {}});
    marks.add({1001, 1000}, {BackgroundShape::Line, 300, 50, 340, 50, 3, {}});
    marks.add({1001, 1000}, {BackgroundShape::Label, 250, 250, 250, 250, 1, "PT1"});
    store->setBackgrounds(marks);
    ASSERT_TRUE(store->ensureTile({1001, 1000}));
    const QImage g = store->gridLayer({1001, 1000});
    const QRgb grey = qtColour(BACKGROUND_COLOUR);
    // Triangle, apex up: the apex row is one pixel wide, the base row nine.
    EXPECT_EQ(g.pixel(199, 195), grey);
    EXPECT_EQ(g.pixel(197, 195), GDI_WHITE);
    EXPECT_EQ(g.pixel(195, 203), grey);
    EXPECT_EQ(g.pixel(203, 203), grey);
    EXPECT_EQ(g.pixel(199, 200), grey) << "filled";
    EXPECT_EQ(g.pixel(99, 99), grey);
    EXPECT_EQ(g.pixel(95, 95), GDI_WHITE) << "an ellipse leaves its box's corners";
    // The 3-pixel pen: rows 49..51.
    for (int y : {49, 50, 51})
        EXPECT_EQ(g.pixel(320, y), grey) << y;
    EXPECT_EQ(g.pixel(320, 52), GDI_WHITE);
    int black = 0;
    for (int y = 250; y < 250 + 20; ++y)
        for (int x = 250; x < 290; ++x)
            black += g.pixel(x, y) == GDI_BLACK;
    EXPECT_GT(black, 10) << "the label in black";
    const BackgroundLabelMeasure measure = store->backgroundLabelMeasure();
    EXPECT_GT(measure.widthOf("PT1"), 10);
    EXPECT_GE(measure.height, 12);
}

TEST_F(TileStoreTest, WindowTextsAndTheBusyMarker)
{
    const QImage before = store->window();
    store->showPleaseWait(false);
    EXPECT_EQ(store->window(), before) << "nothing while the map is hidden";

    // The grey pixels' bounding box, within `area` (default: the window).
    const auto greyBox = [&](QRect area = QRect(0, 0, 402, 402)) {
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        const QImage& w = store->window();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (w.pixel(x, y) == TEXT_GREY) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    const MapTextAnchor at = mapTextAnchor(map.tileWidth(), map.tileHeight());
    store->showPleaseWait(true);
    const QRect wait = greyBox();
    ASSERT_TRUE(wait.isValid());
    EXPECT_GE(wait.top(), at.y);
    EXPECT_LT(wait.bottom(), at.y + 28);
    EXPECT_LE(std::abs(wait.left() + wait.right() - 2 * at.x), 6) << "centred on x " << at.x;
    store->showWaitingForFix();
    EXPECT_GT(greyBox().width(), wait.width());

    // Each step clears the strip and draws the circle of the next box; after
    // five steps it is back in the first.
    const WindowBox strip = busyMarkerStrip(400, 400);
    const QRect stripArea(QPoint(strip.left, strip.top), QPoint(strip.right, strip.bottom));
    const auto inBox = [](const QRect& circle, const WindowBox& box) {
        return circle.isValid() && circle.left() >= box.left && circle.right() < box.right && circle.top() > box.top &&
               circle.bottom() < box.bottom;
    };
    for (int i = 0; i < 5; ++i) {
        store->stepBusyMarker();
        EXPECT_TRUE(inBox(greyBox(stripArea), busyMarkerBox(i, 400, 400))) << "step " << i;
    }
    store->stepBusyMarker();
    EXPECT_TRUE(inBox(greyBox(stripArea), busyMarkerBox(0, 400, 400)));
}

TEST_F(TileStoreTest, TheColourBarWindowAndTheLegendRampShowTheClasses)
{
    QImage bar = makeGdiImage(COLOUR_BAR_WINDOW_WIDTH, COLOUR_BAR_WINDOW_HEIGHT);
    drawColourBarWindow(bar, config);
    // Cells of 5 pixels from the bar top 28: class 0 at rows 273..277, class 49 at 28..32.
    EXPECT_EQ(bar.pixel(85, 275), qtColour(COLOUR_RAMP[0]));
    EXPECT_EQ(bar.pixel(85, 30), qtColour(COLOUR_RAMP[49]));
    EXPECT_EQ(bar.pixel(85, 150), qtColour(COLOUR_RAMP[25]));
    EXPECT_EQ(bar.pixel(217, 275), qtColour(COLOUR_RAMP[0])); // the inphase bar
    EXPECT_EQ(bar.pixel(74, 150), qtColour(COLOUR_BAR_FRAME));
    EXPECT_EQ(bar.pixel(66, 278), qtColour(COLOUR_BAR_FRAME)); // the lowest tick

    QImage legend = makeGdiImage(40, 130);
    GdiPainter p(legend);
    drawLegendRamp(p, 10, 10, 20, 102); // cells 2 pixels high
    EXPECT_EQ(legend.pixel(20, 110), qtColour(COLOUR_RAMP[0]));
    EXPECT_EQ(legend.pixel(20, 13), qtColour(COLOUR_RAMP[49]));
    EXPECT_EQ(legend.pixel(10, 50), GDI_BLACK);
    EXPECT_EQ(legend.pixel(30, 50), GDI_WHITE); // right edge excluded
}

// A survey recorded live with a tile store painting it, then replayed from its
// file into a second store: the data layers must match pixel for pixel.
TEST(TileStoreLiveAndReplay, TheReplayDrawsTheLivePixels)
{
    test::ensureGuiApplication();
    struct Case {
        const char* name;
        int colourMapView, positionSize;
    };
    const Case cases[] = {{"colour map", 1, 4}, {"position dots", 0, 2}, {"2-pixel bars", 0, 5}};
    for (const Case& c : cases) {
        const std::filesystem::path dir = test::testFolder();
        SurveyConfig config;
        setDefaults(config);
        config.mapSize = 20; // tiles of 200 pixels, 10 per unit
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        config.colourMapView = c.colourMapView;
        config.positionSize = c.positionSize;
        recomputeDerived(config);
        test::LiveSurvey survey(dir / "LIVE.T31", config, 202);
        TileStore live(survey.map, config);
        live.setGrid(computeGridParameters(config, survey.map.tileWidth()));
        survey.setPainter(&live);

        survey.fix(0.0, 0.0);
        survey.go();
        // North-east over the tile edges, then back west: one reading per interval.
        for (int s = 1; s <= 30; ++s) {
            survey.reading(4.0 * (s % 12));
            survey.fix(s < 20 ? 2.5 * s : 47.5 - 2.5 * (s - 19), s < 20 ? 1.5 * s : 28.5 + 0.5 * (s - 19));
        }
        ASSERT_TRUE(survey.file.flush());

        int colouredLive = 0;
        for (int col = 995; col <= 1005; ++col)
            for (int row = 995; row <= 1005; ++row)
                if (live.hasTile({col, row}))
                    colouredLive += test::colouredPixels(live.dataLayer({col, row}));
        EXPECT_GT(colouredLive, 500) << c.name;
        // The live window shows the track and the cursor over it.
        EXPECT_GT(test::colouredPixels(live.window()), 200) << c.name;
        const std::array<WindowLine, 2> cursor = survey.renderer.lastDrawing().cursor;
        EXPECT_EQ(live.window().pixel(cursor[0].x1, cursor[0].y1), qtColour(config.cursorColour)) << c.name;

        TileStore replayed(survey.map, config);
        replayed.setGrid(computeGridParameters(config, survey.map.tileWidth()));
        const ReplayResult r = replayMap(survey.file.path(), survey.map, config, replayed);
        ASSERT_TRUE(r.opened && r.headerFound) << c.name;
        EXPECT_EQ(r.bars, 30) << c.name; // "{0" at the first moving fix, two bars at the next
        int compared = 0;
        for (int col = 995; col <= 1005; ++col)
            for (int row = 995; row <= 1005; ++row) {
                const QImage a = live.dataLayer({col, row});
                const QImage b = replayed.dataLayer({col, row});
                if (b.isNull()) {
                    if (!a.isNull()) {
                        EXPECT_EQ(test::colouredPixels(a), 0) << c.name << " tile " << col << "," << row;
                    }
                    continue;
                }
                ASSERT_FALSE(a.isNull()) << c.name;
                EXPECT_EQ(a, b) << c.name << " tile " << col << "," << row;
                ++compared;
            }
        EXPECT_GE(compared, 4) << c.name;
        std::filesystem::remove_all(dir);
    }
}

// The store as it was before its memory was bounded: two full-colour layers a
// tile, the grid drawn into its layer, the data ANDed over it. The bounded
// store, with its palette, its grids drawn when shown and its packed tiles,
// must compose exactly the same windows.
class FullColourStore {
public:
    FullColourStore(const MapView& map, const SurveyConfig& config) : map_(map), config_(config) {}
    void setGrid(const GridParameters& grid) { grid_ = grid; }
    void redrawGrids()
    {
        for (auto& [key, t] : tiles_)
            drawGrid(t.grid, {key / TILE_SLOTS, key % TILE_SLOTS});
    }
    void drawMarks(const TrackMarks& marks)
    {
        for (const TileLine& l : marks.lines) {
            GdiPainter p(tile(l.tile).data);
            const QRgb colour = l.pen == MarkPen::ColourClass
                                    ? qtColour(COLOUR_RAMP[static_cast<std::size_t>(l.colourClass)])
                                    : qtColour(config_.positionColour);
            p.setPen(colour, l.pen == MarkPen::Position1 ? 1 : 2);
            p.line(l.x1, l.y1, l.x2, l.y2);
        }
        for (const TileDot& d : marks.dots) {
            GdiPainter p(tile(d.tile).data);
            p.setPen(qtColour(config_.positionColour), 1);
            p.setBrush(qtColour(config_.positionColour));
            p.ellipse(d.left, d.top, d.right, d.bottom);
        }
    }
    QImage compose(MapViewKind kind)
    {
        QImage window = makeGdiImage(map_.windowWidth(), map_.windowHeight());
        for (const ViewTile& v : map_.viewTiles(kind)) {
            Layers& t = tile(v.tile);
            copyImage(window, v.windowX, v.windowY, t.grid);
            andImage(window, v.windowX, v.windowY, t.data);
        }
        return window;
    }

private:
    struct Layers {
        QImage grid, data;
    };
    Layers& tile(TileIndex i)
    {
        const auto [it, created] = tiles_.try_emplace(i.column * TILE_SLOTS + i.row);
        if (created) {
            it->second.data = makeGdiImage(map_.tileWidth(), map_.tileHeight());
            it->second.grid = makeGdiImage(map_.tileWidth(), map_.tileHeight());
            drawGrid(it->second.grid, i);
        }
        return it->second;
    }
    void drawGrid(QImage& layer, TileIndex i) const
    {
        layer.fill(GDI_WHITE);
        GdiPainter p(layer);
        p.setPen(GREY, 1);
        for (const GridSegment& g : tileGridLines(grid_, i.column, i.row, map_.tileWidth(), map_.tileHeight()))
            p.line(g.x1, g.y1, g.x2, g.y2);
    }
    const MapView& map_;
    const SurveyConfig& config_;
    GridParameters grid_;
    std::unordered_map<int, Layers> tiles_;
};

// A grid under the swaths holding rasters of a stated size.
class KeptRasters final : public GridUnderlay {
public:
    const std::uint8_t* tileClasses(TileIndex) override { return nullptr; }
    std::size_t rasterBytes() const override { return bytes; }
    std::size_t bytes = 0;
};

TEST_F(TileStoreTest, TheGridUnderTheSwathsKeepsItsRastersWithinTheStoresBudget)
{
    constexpr std::size_t LAYER = 400 * 400;
    TileStore bounded(map, config, 14 * LAYER);
    bounded.setGrid(computeGridParameters(config, map.tileWidth()));
    KeptRasters underlay;
    bounded.setUnderlay(&underlay);
    const auto drawAlong = [&] {
        for (int k = 0; k < 20; ++k) {
            TrackMarks marks;
            MarkBuilder(map, marks).line(400 * k + 50, 50, 400 * k + 150, 60, MarkPen::ColourClass, 10);
            bounded.drawMarks(marks);
        }
    };
    drawAlong();
    ASSERT_EQ(bounded.tileCount(), 20u);
    EXPECT_EQ(bounded.residentTiles(), 14u);
    EXPECT_EQ(bounded.underlayBytes(), 0u);

    struct Case {
        std::size_t rasters;  // kept by the underlay, in tiles' bytes
        std::size_t resident; // data layers unpacked after a walk over every tile
    };
    for (const Case c : {Case{4, 10}, Case{GRID_RASTERS_KEPT, TILE_MIN_RESIDENT}, Case{0, 14}}) {
        const std::size_t before = bounded.layerBytes() - underlay.bytes;
        underlay.bytes = c.rasters * LAYER;
        EXPECT_EQ(bounded.underlayBytes(), c.rasters * LAYER);
        EXPECT_EQ(bounded.layerBytes(), before + c.rasters * LAYER) << "the rasters counted with the layers";
        drawAlong();
        EXPECT_EQ(bounded.residentTiles(), c.resident) << c.rasters << " rasters";
        if (c.resident > TILE_MIN_RESIDENT) {
            EXPECT_LE(bounded.residentTiles() * LAYER + underlay.bytes, 14 * LAYER) << c.rasters << " rasters";
        }
    }
}

TEST_F(TileStoreTest, BoundedLayersComposeTheFullColourPictureWhateverIsPacked)
{
    // A budget of one layer: all but the last eight used are packed at once.
    TileStore bounded(map, config, 1);
    FullColourStore full(map, config);
    bounded.setGrid(computeGridParameters(config, map.tileWidth()));
    full.setGrid(computeGridParameters(config, map.tileWidth()));

    // A lawnmower over 6 x 6 tiles, its lines in every colour class, dots at
    // every turn, the mark colour changed halfway and the grid changed once.
    std::mt19937 random(3);
    const auto draw = [&](int x1, int y1, int x2, int y2, MarkPen pen, int colourClass) {
        TrackMarks marks;
        MarkBuilder builder(map, marks);
        builder.line(x1, y1, x2, y2, pen, colourClass);
        builder.swathBar({x2 - 6, y2, x2 + 6, y2}, 3);
        bounded.drawMarks(marks);
        full.drawMarks(marks);
    };
    for (int lane = 0; lane < 24; ++lane) {
        const int y = -1200 + lane * 100 + static_cast<int>(random() % 20);
        const bool east = lane % 2 == 0;
        for (int step = 0; step < 12; ++step) {
            const int x1 = east ? -1200 + step * 200 : 1200 - step * 200;
            const int x2 = east ? x1 + 200 : x1 - 200;
            const MarkPen pen = lane % 5 == 4 ? MarkPen::Position2 : MarkPen::ColourClass;
            draw(x1, y, x2, y + static_cast<int>(random() % 7) - 3, pen, static_cast<int>(random() % 50));
        }
        if (lane == 12) {
            config.positionColour = rgb(0, 128, 255);
            config.gridInterval = 25.0;
            bounded.setGrid(computeGridParameters(config, map.tileWidth()));
            full.setGrid(computeGridParameters(config, map.tileWidth()));
            bounded.redrawLayers(RedrawMode::GridChanged);
            full.redrawGrids();
        }
    }
    EXPECT_GE(bounded.tileCount(), 36u);
    EXPECT_LE(bounded.residentTiles(), TILE_MIN_RESIDENT);
    EXPECT_LT(bounded.layerBytes(), bounded.tileCount() * 400 * 400 / 4) << "packed tiles take little room";

    int coloured = 0;
    for (int col = 996; col <= 1003; ++col)
        for (int row = 996; row <= 1003; ++row)
            for (const auto& [tx, ty] : {std::pair{0, 399}, {250, 120}}) {
                map.setReviewAnchor({col, row, tx, ty});
                bounded.composeView(map.composeTiles(MapViewKind::Review));
                const QImage expected = full.compose(MapViewKind::Review);
                ASSERT_EQ(bounded.window(), expected) << "view at tile " << col << "," << row;
                coloured += test::colouredPixels(expected);
            }
    EXPECT_GT(coloured, 100000) << "the views showed the survey";
}

} // namespace
} // namespace z31
