// Review from the replay's index against the full replay: a survey with
// turns, a GPS gap, an event mark, a pause and a line change, replayed both
// ways into two tile stores, must compose the same windows at every zoom and
// scroll, pixel for pixel, while the index draws only the tiles shown.
#include "map/ReplayIndex.h"

#include "ReviewSurveyWalk.h"
#include "UiTestSupport.h"

#include "map/MapGrid.h"
#include "map/MapReplay.h"
#include "map/ui/TileStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace z31 {
namespace {

constexpr int WINDOW = 202; // tiles of 200 pixels

// Both stores replayed again at the map's present scale.
struct Replays {
    Replays(MapView& map, const SurveyConfig& config) : full(map, config), lazy(map, config) {}
    void replay(const std::filesystem::path& file, MapView& map, const SurveyConfig& config)
    {
        for (TileStore* s : {&full, &lazy}) {
            s->setGrid(computeGridParameters(config, map.tileWidth()));
            s->redrawLayers(RedrawMode::ScaleChanged);
        }
        const TileRange before = map.tileRange();
        ASSERT_TRUE(replayMap(file, map, config, full).headerFound);
        const TileRange fullRange = map.tileRange();
        map.setTileRange(before);
        ASSERT_TRUE(indexMap(file, map, config, index, lazy).headerFound);
        EXPECT_EQ(map.tileRange(), fullRange);
    }
    // The review view composed from each store; the lazy one draws its tiles first.
    void compose(MapView& map)
    {
        const std::array<ViewTile, 4> tiles = map.composeTiles(MapViewKind::Review);
        drawnForViews += index.drawTiles(tiles, map, lazy);
        full.composeView(tiles);
        lazy.composeView(tiles);
    }
    TileStore full;
    TileStore lazy;
    ReplayIndex index;
    int drawnForViews = 0;
};

TEST(ReviewFromTheIndex, ComposesTheFullReplaysPixelsAtEveryZoomAndScroll)
{
    test::ensureGuiApplication();
    struct Case {
        const char* name;
        int colourMapView;
        int positionSize;
    };
    const Case cases[] = {{"colour map", 1, 4}, {"position dots", 0, 2}, {"2-pixel bars", 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir = test::testFolder();
        SurveyConfig config;
        setDefaults(config);
        config.mapSize = 20;
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        config.colourMapView = c.colourMapView;
        config.positionSize = c.positionSize;
        recomputeDerived(config);
        test::LiveSurvey survey(dir / "REVIEW.T31", config, WINDOW);
        test::SurveySteps steps;
        steps.fix = [&](double e, double n) { survey.fix(e, n); };
        steps.reading = [&](int k) { survey.reading(10.0 * k + 5.0); }; // class k of the default scale
        steps.go = [&] { survey.go(); };
        steps.pause = [&] {
            EXPECT_TRUE(survey.file.writeEventRecord("PAUSED", 'X'));
            survey.window.runState = RunState::StandBy;
        };
        steps.standByMarks = [&] {
            EXPECT_TRUE(survey.file.writeStationRecord(16.0));
            EXPECT_TRUE(survey.file.writeLineHeader("2", 0.0, config.lineDirection, 1.0));
        };
        steps.eventMark = [&] { EXPECT_TRUE(survey.file.writeEventRecord("MARK A", 'X')); };
        steps.wait = [&](double s) { survey.wait(s); };
        test::walkReviewSurvey(steps);
        ASSERT_TRUE(survey.file.flush());

        MapView& map = survey.map;
        map.enterReview();
        Replays stores(map, config);
        int views = 0, colouredViews = 0;
        const auto compare = [&](const std::string& where) {
            stores.compose(map);
            ++views;
            colouredViews += test::colouredPixels(stores.full.window()) > 0;
            ASSERT_EQ(stores.full.window(), stores.lazy.window()) << where;
        };

        // Zooms: close (bands over tile corners), the recorded scale, far, fit all.
        for (const std::optional<int> mapSize :
             {std::optional<int>(6), std::optional<int>(20), std::optional<int>(70), std::optional<int>()}) {
            const std::string zoom = mapSize ? "map size " + std::to_string(*mapSize) : "fit all";
            SCOPED_TRACE(zoom);
            if (mapSize) {
                config.mapSize = *mapSize;
                map.rescale();
            } else {
                ASSERT_TRUE(map.fitAll().applied);
            }
            stores.replay(survey.file.path(), map, config);
            stores.drawnForViews = 0;
            compare("the first view");

            // Scrolled as the map buttons scroll it, in each direction, to the range's end.
            for (const ScrollDirection d :
                 {ScrollDirection::East, ScrollDirection::North, ScrollDirection::West, ScrollDirection::South}) {
                for (int step = 0; step < 400 && map.scroll(d, true).moved; ++step)
                    if (step % 7 == 0)
                        compare("scrolled");
            }
            // Every view the tile range allows, at anchors inside and at the edges of tiles.
            const TileRange r = map.tileRange();
            for (int col = r.tileMinColumn; col <= r.tileMaxColumn; ++col)
                for (int row = r.tileMinRow; row <= r.tileMaxRow; ++row)
                    for (const int offset : {0, 77, WINDOW - 2}) {
                        map.setReviewAnchor({col, row, offset, (offset * 3) % (WINDOW - 2)});
                        compare("anchor " + std::to_string(col) + "," + std::to_string(row) + " +" +
                                std::to_string(offset));
                    }
            // Each tile was drawn once, when first shown, and only tiles shown were drawn.
            EXPECT_EQ(stores.index.pendingTiles(), 0u);
            EXPECT_EQ(static_cast<std::size_t>(stores.drawnForViews), stores.index.tiles());
        }
        // The survey is in a good part of them, not only white and grid.
        EXPECT_GT(colouredViews, views / 8) << "of " << views << " views";
        std::filesystem::remove_all(dir);
    }
}

} // namespace
} // namespace z31
