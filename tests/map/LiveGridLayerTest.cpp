#include "map/LiveGridLayer.h"

#include "MapViewFixture.h"
#include "OldLineFile.h"
#include "TestFolder.h"
#include "config/SettingValues.h"
#include "gps/MapUnits.h"
#include "map/ColourScale.h"
#include "map/GridColours.h"
#include "map/SurveyExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace z31 {
namespace {

using z31::testing::MapViewFixture;

// The classes of grid values are the classes the swaths give readings of
// the same values, on either channel's scale.
TEST(GridColoursTest, ValuesTakeTheSwathsClassesAndNoDataNone)
{
    SurveyConfig cfg;
    cfg.conductivityMin = 0.0;
    cfg.conductivityMax = 100.0;
    cfg.inphaseMin = -10.0;
    cfg.inphaseMax = 10.0;
    recomputeDerived(cfg);
    Grid g;
    g.nodes.columns = 6;
    g.nodes.rows = 1;
    g.values = {-5.0f, 0.0f, 49.9f, 100.0f, 1e6f, NO_GRID_DATA};
    for (const int view : {VIEW_CONDUCTIVITY, VIEW_INPHASE}) {
        cfg.colourMapView = view;
        const std::vector<int> classes = gridColourClasses(g, cfg);
        ASSERT_EQ(classes.size(), 6u);
        for (std::size_t i = 0; i < 5; ++i) {
            const double v = g.values[i];
            EXPECT_EQ(classes[i], readingColourClass(v, v, cfg, classWidth(cfg))) << view << " " << v;
        }
        EXPECT_EQ(classes[5], -1);
    }
    EXPECT_EQ(gridColourClasses(g, 0.0, 2.0), (std::vector<int>{0, 0, 24, 49, 49, -1}));
    cfg.colourMapView = VIEW_POSITIONS;
    EXPECT_EQ(gridColourClasses(g, cfg), std::vector<int>(6, -1));
}

// The fixture's map: 400 x 400 tiles, 10 pixels a map unit, origin at
// (500000, 4000000), map pixel 0 in tile column 1000 / row 1000.
class GridPixelsTest : public MapViewFixture {};

TEST_F(GridPixelsTest, EachPixelTakesTheNodeWhoseCellHoldsItsCentre)
{
    Grid g;
    g.nodes = GridNodes{e(1.0), n(2.0), 1.0, 2, 1}; // nodes at (1, 2) and (2, 2) map units
    const std::vector<int> classes{7, -1};
    std::vector<std::uint8_t> px(400 * 400, 0xEE);
    const TileIndex tile{1001, 1000}; // x 1..400, y 0..399
    const std::size_t written = paintGridClasses(g.nodes, classes, view.area(), tile, px.data());
    const auto at = [&](int x, int y) { return px[static_cast<std::size_t>((399 - y) * 400 + (x - 1))]; };
    // Node 0's cell is x 0.5..1.5, y 1.5..2.5: map pixels 5..14 and 15..24.
    EXPECT_EQ(at(5, 15), gridPixelOf(7));
    EXPECT_EQ(at(14, 24), gridPixelOf(7));
    EXPECT_EQ(at(4, 20), 0xEE) << "outside the grid: left as it was";
    EXPECT_EQ(at(10, 25), 0xEE);
    EXPECT_EQ(at(15, 20), NO_GRID_CLASS) << "node 1 has no data";
    EXPECT_EQ(at(24, 20), NO_GRID_CLASS);
    EXPECT_EQ(at(25, 20), 0xEE);
    EXPECT_EQ(written, 20u * 10u);
    EXPECT_EQ(paintGridClasses(g.nodes, classes, view.area(), TileIndex{1003, 1000}, px.data()), 0u);
}

class LiveGridLayerTest : public MapViewFixture {
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        cfg.conductivityMin = 0.0;
        cfg.conductivityMax = 100.0;
        cfg.colourMapView = VIEW_CONDUCTIVITY;
        recomputeDerived(cfg); // swath 1.0: cell 0.25, radius 1.0
        layer.clear();
    }
    // One fix's drawing holding readings at (east, north) map units.
    std::vector<FixDrawing> fixWith(std::initializer_list<LiveSample> readings) const
    {
        FixDrawing d;
        for (LiveSample s : readings) {
            s.x = e(s.x);
            s.y = n(s.y);
            d.readings.push_back(s);
        }
        return {d};
    }
    // The raster byte of map pixel (x, y) in tile (1001, 1000).
    int pixel(int x, int y)
    {
        const std::uint8_t* r = layer.tileClasses({1001, 1000});
        return r ? r[(399 - y) * 400 + (x - 1)] : -1;
    }
    LiveGridLayer layer{view, cfg, 20000};
};

TEST_F(LiveGridLayerTest, OffItOnlyQueuesAndOnItPaintsTheReadingsOnTheScale)
{
    const LiveGridWork off = layer.onFix(fixWith({{3.0, 3.0, 25.0f, 80.0f}}));
    EXPECT_EQ(off.samples, 0u);
    EXPECT_EQ(off.pending, 1u);
    EXPECT_EQ(layer.tileClasses({1001, 1000}), nullptr);

    cfg.gridUnderSwaths = 1;
    const LiveGridWork on = layer.onFix(fixWith({{3.2, 3.0, 75.0f, -80.0f}}));
    EXPECT_EQ(on.samples, 2u) << "the backlog is spread once the layer is on";
    EXPECT_EQ(on.pending, 0u);
    const LiveGrid& g = layer.grid();
    const int row = g.rowOf(n(3.0));
    EXPECT_EQ(pixel(25, 30),
              gridPixelOf(colourClass(g.value(g.columnOf(e(2.5)), row, LiveChannel::Conductivity), 0.0, 2.0)));
    EXPECT_EQ(pixel(40, 30), gridPixelOf(37)) << "a radius from the first reading: the second's 75 mS/m alone";
    EXPECT_EQ(pixel(30, 50), NO_GRID_CLASS) << "beyond the window of both readings";
    EXPECT_EQ(layer.tileClasses({1003, 1003}), nullptr);

    // The other channel and the other scale: the same cells, other classes.
    cfg.colourMapView = VIEW_INPHASE;
    cfg.inphaseMin = -100.0;
    cfg.inphaseMax = 100.0;
    recomputeDerived(cfg);
    EXPECT_EQ(pixel(25, 30),
              gridPixelOf(colourClass(g.value(g.columnOf(e(2.5)), row, LiveChannel::Inphase), -100.0, 4.0)));
    EXPECT_EQ(pixel(40, 30), gridPixelOf(5));
    EXPECT_GT(pixel(25, 30), pixel(36, 30)) << "positive inphase west, negative east";
    cfg.colourMapView = VIEW_POSITIONS;
    EXPECT_EQ(layer.tileClasses({1001, 1000}), nullptr);
}

TEST_F(LiveGridLayerTest, ANewReadingRepaintsTheKeptRasterAroundIt)
{
    cfg.gridUnderSwaths = 1;
    layer.onFix(fixWith({{5.0, 5.0, 10.0f, 0.0f}}));
    ASSERT_EQ(pixel(50, 50), gridPixelOf(5));
    const LiveGridWork w = layer.onFix(fixWith({{20.0, 5.0, 90.0f, 0.0f}}));
    EXPECT_GT(w.pixels, 0u);
    EXPECT_FALSE(w.rastersDropped);
    EXPECT_EQ(pixel(200, 50), gridPixelOf(45));
    EXPECT_EQ(pixel(50, 50), gridPixelOf(5)) << "far from the new reading: unchanged";
    // A map size change is a new look: the raster is painted afresh at the new scale.
    cfg.mapSize = 80; // 5 pixels a unit
    view.rescale();
    EXPECT_EQ(pixel(100, 25), gridPixelOf(45));
    EXPECT_EQ(pixel(25, 25), gridPixelOf(5));
}

TEST_F(LiveGridLayerTest, ABacklogIsCaughtUpWithinTheBudgetOfEachFix)
{
    LiveGridLayer small(view, cfg, 500); // six readings of 81 cells a fix
    std::vector<FixDrawing> walk(1);
    for (int i = 0; i < 100; ++i)
        walk[0].readings.push_back({e(0.1 * i), n(1.0), 50.0f, 0.0f});
    small.onFix(walk);
    cfg.gridUnderSwaths = 1;
    std::size_t fixes = 0;
    for (LiveGridWork w; fixes == 0 || w.pending > 0; ++fixes) {
        w = small.onFix({});
        EXPECT_LE(w.cellUpdates, 500u);
    }
    EXPECT_EQ(fixes, 17u); // 100 readings, 6 a fix
    EXPECT_EQ(small.grid().pending(), 0u);
}

// An appended file: its old line, walked north with readings between the
// fixes, is in the file; the new line is walked beside it 1.5 swaths east.
// Seeded with the file's readings the grid fills the ground between the two
// lines from both; without, only the new line's window has values.
TEST_F(LiveGridLayerTest, AnAppendedFilesReadingsFillTheGroundBetweenItsOldLineAndTheNewOne)
{
    constexpr double E0 = test::OLD_LINE_EASTING, N0 = test::OLD_LINE_NORTHING;
    const std::filesystem::path dir = testing::freshTestFolder("z31-live-grid-append");
    const std::filesystem::path path = dir / "OLD.T31";
    std::ofstream(path, std::ios::binary) << test::oldLineFile();

    const FileGridReadings old = fileGridReadings(path, MAP_UNITS_METRES);
    ASSERT_TRUE(old.read);
    std::vector<ExportRow> rows;
    exportSurvey(path, {}, [&](const ExportRow& r) {
        if (!r.battery && r.place == RowPlace::Gps)
            rows.push_back(r);
    });
    ASSERT_EQ(rows.size(), 19u);
    ASSERT_EQ(old.samples.size(), rows.size()) << "the export's placed readings, the battery frame left out";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(old.samples[i].x, rows[i].easting, 1e-6) << i;
        EXPECT_NEAR(old.samples[i].y, rows[i].northing, 1e-6) << i;
        EXPECT_FLOAT_EQ(old.samples[i].conductivity, static_cast<float>(rows[i].conductivity)) << i;
        EXPECT_FLOAT_EQ(old.samples[i].inphase, static_cast<float>(rows[i].inphase)) << i;
    }
    EXPECT_NEAR(old.samples[0].x, E0, 0.02);
    const FileGridReadings feet = fileGridReadings(path, MAP_UNITS_FEET);
    ASSERT_EQ(feet.samples.size(), old.samples.size());
    EXPECT_NEAR(feet.samples[0].x, metresToUnit(old.samples[0].x, LengthUnit::Feet), 1e-6) << "the map's units";
    EXPECT_FALSE(fileGridReadings(dir / "missing.T31", MAP_UNITS_METRES).read);
    const float oldValue = old.samples[0].conductivity;
    ASSERT_GT(oldValue, 40.0f);

    LiveGridLayer seeded(view, cfg, 500), plain(view, cfg, 500); // six readings a fix
    seeded.addEarlier(old.samples);
    cfg.gridUnderSwaths = 1;
    std::vector<FixDrawing> newLine(1);
    for (int i = 0; i < 20; ++i)
        newLine[0].readings.push_back({E0 + 1.5, N0 + 0.25 + 0.5 * i, 10.0f, 0.0f});
    for (LiveGridLayer* layer : {&seeded, &plain}) {
        layer->onFix(newLine);
        for (int fix = 0; layer->grid().pending() > 0; ++fix) {
            ASSERT_LT(fix, 20);
            EXPECT_LE(layer->onFix({}).cellUpdates, 500u);
        }
    }
    const LiveGrid& s = seeded.grid();
    const LiveGrid& p = plain.grid();
    const int row = s.rowOf(N0 + 5.0);
    const auto at = [&](const LiveGrid& g, double x) { return g.value(g.columnOf(x), row, LiveChannel::Conductivity); };
    // Beside the old line, beyond the new line's reach.
    EXPECT_NEAR(at(s, E0 + 0.25), oldValue, 1.0);
    EXPECT_TRUE(std::isnan(at(p, E0 + 0.25)));
    EXPECT_TRUE(std::isnan(at(p, E0)));
    // Halfway: the mean of both lines' readings.
    EXPECT_GT(at(s, E0 + 0.75), 15.0f);
    EXPECT_LT(at(s, E0 + 0.75), oldValue - 5.0f);
    EXPECT_FLOAT_EQ(at(p, E0 + 0.75), 10.0f) << "the new line's alone";
    EXPECT_NEAR(at(s, E0 + 1.5), 10.0f, 1.0f);

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
} // namespace z31
