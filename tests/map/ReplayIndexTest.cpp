// The replay's index against the full replay: every tile drawn from the
// index gets exactly the copies, in the same order, that the full replay
// sends it, and the walk widens the tile range and counts as the full one.
#include "map/ReplayIndex.h"

#include "ReviewSurveyWalk.h"
#include "TrackRunFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace z31 {
namespace {

// Appends each batch as it arrives, so each vector keeps the order of drawing. Lines and dots are
// held apart, so the order of a line relative to a dot is not recorded.
class RecordingCanvas final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        lines.insert(lines.end(), marks.lines.begin(), marks.lines.end());
        dots.insert(dots.end(), marks.dots.begin(), marks.dots.end());
    }
    std::vector<TileLine> lines;
    std::vector<TileDot> dots;
};

// Packs a tile into one integer that the test takes apart again with / and %. The row must lie in
// 0 to TILE_SLOTS - 1, or two tiles would share a key.
int keyOf(TileIndex t) { return t.column * TILE_SLOTS + t.row; }

struct TileMarks {
    std::vector<TileLine> lines;
    std::vector<TileDot> dots;
};

// The full replay's copies, tile by tile, in the order it drew them.
std::map<int, TileMarks> byTile(const RecordingCanvas& canvas)
{
    // Each list is walked front to back and only appended to, so a tile's own copies keep the
    // order in which the full replay drew them.
    std::map<int, TileMarks> out;
    for (const TileLine& l : canvas.lines)
        out[keyOf(l.tile)].lines.push_back(l);
    for (const TileDot& d : canvas.dots)
        out[keyOf(d.tile)].dots.push_back(d);
    return out;
}

class ReplayIndexTest : public test::TrackRunTest {
protected:
    // Writes the survey that both tests replay. The lambdas drive the fixture's own helpers and
    // data file, and the final flush matters because the replays open the file by its path and
    // would miss records still buffered.
    void record()
    {
        painting = false;
        test::SurveySteps steps;
        steps.fix = [this](double e, double n) { fix(e, n); };
        steps.reading = [this](int k) { reading(k); };
        steps.go = [this] { go(); };
        steps.pause = [this] { pause(); };
        // An ASSERT inside a lambda leaves only that lambda: a failed write marks the test as
        // failed, but the walk goes on.
        steps.standByMarks = [this] {
            ASSERT_TRUE(file.writeStationRecord(16.0));
            ASSERT_TRUE(file.writeLineHeader("2", 0.0, config.lineDirection, 1.0));
        };
        steps.eventMark = [this] { ASSERT_TRUE(file.writeEventRecord("MARK A", 'X')); };
        steps.wait = [this](double s) { clock += s; };
        test::walkReviewSurvey(steps);
        ASSERT_TRUE(file.flush());
    }
};

TEST_F(ReplayIndexTest, EachTileDrawnFromTheIndexGetsTheFullReplaysCopiesInOrder)
{
    record();
    struct Case {
        const char* name;
        int colourMapView;
        int positionSize;
        int mapSize; // 200-pixel tiles
        // A floor on the tiles the full replay must reach; without it a replay that drew nothing
        // would pass the loop over tiles unchecked.
        std::size_t leastTiles;
    };
    // The scale is 200 / mapSize pixels a unit: map size 20 gives 10, 5 gives 40, 1 gives 200 and
    // 90 a little over 2.
    const Case cases[] = {
        {"colour map, 10 px a unit", 1, 4, 20, 6},
        {"colour map, 40 px a unit: bands across tile corners", 1, 4, 5, 30},
        {"colour map, 200 px a unit: a band over many tiles", 1, 4, 1, 250},
        {"colour map, far out", 1, 4, 90, 1},
        {"dots of radius 0 at 40 px a unit", 0, 0, 5, 30},
        {"dots of radius 3 repeated over tile edges", 0, 3, 20, 6},
        {"1-pixel bars", 0, 4, 5, 30},
        {"2-pixel bars", 0, 5, 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.colourMapView = c.colourMapView;
        config.positionSize = c.positionSize;
        config.mapSize = c.mapSize;
        map.rescale();
        const TileRange before = map.tileRange();

        RecordingCanvas full;
        const ReplayResult drawn = replayMap(file.path(), map, config, full);
        const TileRange fullRange = map.tileRange();
        // The full replay has widened the range. Putting it back makes the index walk start from
        // the same state, so the comparison below shows that the walk widens it by itself.
        map.setTileRange(before);

        ReplayIndex index;
        RecordingCanvas lazy;
        const ReplayResult noted = indexMap(file.path(), map, config, index, lazy);
        EXPECT_TRUE(lazy.lines.empty() && lazy.dots.empty()) << "the walk itself draws nothing";
        EXPECT_EQ(map.tileRange(), fullRange);
        EXPECT_EQ(noted.records, drawn.records);
        EXPECT_EQ(noted.bars, drawn.bars);
        EXPECT_EQ(noted.filledBands, drawn.filledBands);
        EXPECT_EQ(noted.markedBars, drawn.markedBars);

        const std::map<int, TileMarks> expected = byTile(full);
        ASSERT_GE(expected.size(), c.leastTiles);
        for (const auto& [key, marks] : expected) {
            const TileIndex tile{key / TILE_SLOTS, key % TILE_SLOTS};
            SCOPED_TRACE("tile " + std::to_string(tile.column) + "," + std::to_string(tile.row));
            // A fresh canvas for each tile, so a copy belonging to another tile would show up as a
            // difference.
            lazy = RecordingCanvas{};
            EXPECT_TRUE(index.pending(tile));
            EXPECT_TRUE(index.drawTile(tile, map, lazy));
            EXPECT_EQ(lazy.lines, marks.lines);
            EXPECT_EQ(lazy.dots, marks.dots);
            // Drawn once: a later view of it draws nothing more.
            EXPECT_FALSE(index.pending(tile));
            EXPECT_FALSE(index.drawTile(tile, map, lazy));
        }
        // Tiles listed for a fill's box that none of its lines reach draw nothing.
        lazy = RecordingCanvas{};
        // Any marks the index held for a tile the full replay never drew would come out here.
        index.drawAll(map, lazy);
        EXPECT_TRUE(lazy.lines.empty() && lazy.dots.empty());
        EXPECT_EQ(index.pendingTiles(), 0u);
        EXPECT_EQ(map.tileRange(), fullRange);
    }
}

TEST_F(ReplayIndexTest, AnIndexOfAnotherScaleOrTileSizeDrawsNothing)
{
    record();
    config.mapSize = 5;
    map.rescale();
    ReplayIndex index;
    RecordingCanvas canvas;
    indexMap(file.path(), map, config, index, canvas);
    ASSERT_TRUE(index.builtFor(map));
    const TileIndex start{TILE_CENTRE, TILE_CENTRE};
    ASSERT_TRUE(index.pending(start));

    config.mapSize = 6;
    map.rescale();
    EXPECT_FALSE(index.builtFor(map));
    EXPECT_FALSE(index.drawTile(start, map, canvas));
    // Back at the scale the index was built for, so that only the tile size differs in the next
    // check.
    config.mapSize = 5;
    map.rescale();
    map.setWindowSize(test::TILE + 12, test::TILE + 12);
    EXPECT_FALSE(index.builtFor(map));
    EXPECT_FALSE(index.drawTile(start, map, canvas));
    EXPECT_TRUE(canvas.lines.empty());
    // A refused draw must not use up the tile: its marks are still waiting.
    EXPECT_TRUE(index.pending(start));
}

} // namespace
} // namespace z31
