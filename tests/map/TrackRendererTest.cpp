// onPositionFix through the real position track: what each fix records and draws.
#include "TrackRunFixture.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

using test::MapLine;
using test::record;

class TrackRendererTest : public test::TrackRunTest {};

TEST_F(TrackRendererTest, FirstFixPlacesTheMapAndLaterFixesOnlyMoveItUntilGo)
{
    fix(0.0, 0.0);
    // The first fix arrives twice (distance 0): placement, then a plain follow.
    ASSERT_EQ(painter.fixes.size(), 2u);
    const FixDrawing& first = painter.fixes[0];
    EXPECT_TRUE(first.firstPosition);
    EXPECT_EQ(first.firstTiles[0], (TileIndex{1000, 1000}));
    EXPECT_TRUE(first.drawCursor);
    EXPECT_EQ(first.cursorX, 99); // the origin in the middle of the window
    EXPECT_EQ(first.cursorY, 99);
    EXPECT_EQ(first.cursor[0], (WindowLine{93, 99, 106, 99})); // cursorSize 3
    EXPECT_FALSE(painter.fixes[1].firstPosition);
    EXPECT_TRUE(painter.fixes[1].composeLiveView);

    // Monitoring: the view and cursor move, nothing is placed or written.
    fix(1.0, 0.0);
    fix(2.0, 0.0);
    EXPECT_TRUE(painter.fixes.back().composeLiveView);
    EXPECT_EQ(painter.fixes.back().cursorX, 99 + 20);
    EXPECT_TRUE(painter.allLines().empty());
    EXPECT_TRUE(barRecords().empty());
    EXPECT_EQ(renderer.barTrack().barState, 0);

    // With the map hidden nothing is composed and no cursor drawn.
    window.mapVisible = 0;
    fix(3.0, 0.0);
    EXPECT_FALSE(painter.fixes.back().composeLiveView);
    EXPECT_FALSE(painter.fixes.back().drawCursor);
}

TEST_F(TrackRendererTest, ReviewAndDisplayOffSkipTheFollowButNotTheFirstPlacement)
{
    struct Case {
        const char* name;
        bool reviewMode;
        bool displayEnabled;
    };
    for (const Case c : {Case{"review", true, true}, Case{"display off", false, false}}) {
        startRun();
        TrackContext ctx = context();
        ctx.reviewMode = c.reviewMode;
        ctx.displayEnabled = c.displayEnabled;
        TrackStep step = track.update(test::ORIGIN_N, test::ORIGIN_E, 1.0);
        std::vector<FixDrawing> drawings = mapTrackStep(&renderer, banks, step, test::ORIGIN_N, test::ORIGIN_E, ctx);
        ASSERT_EQ(drawings.size(), 1u) << c.name << ": only the first placement";
        EXPECT_TRUE(drawings[0].firstPosition) << c.name;

        step = track.update(test::ORIGIN_N, test::ORIGIN_E + 1.0, 2.0);
        drawings = mapTrackStep(&renderer, banks, step, test::ORIGIN_N, test::ORIGIN_E + 1.0, ctx);
        EXPECT_TRUE(drawings.empty()) << c.name;
        EXPECT_DOUBLE_EQ(track.prevEasting, test::ORIGIN_E + 1.0) << c.name << ": the track itself still moves";
    }
}

TEST_F(TrackRendererTest, BarRecordsAreWrittenExactly)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0); // "{0"
    fix(2.0, 0.0); // the first two bars
    fix(2.0, 0.0); // did not move: nothing
    fix(2.0, 1.5); // turned north: the bar lies east-west
    const std::vector<std::string> expected = {
        record("{0         0.000"), record("{a    500001.000"), record("{b   4000000.500"), record("{c    500001.000"),
        record("{d   3999999.500"), record("{e    500002.000"), record("{f   4000000.500"), record("{g    500002.000"),
        record("{h   3999999.500"), record("{e    500001.500"), record("{f   4000001.500"), record("{g    500002.500"),
        record("{h   4000001.500"),
    };
    EXPECT_EQ(barRecords(), expected);
}

TEST_F(TrackRendererTest, DefaultAntennaOffsetShiftsTheRecordedBar)
{
    config.gpsOffsetX = -0.3;
    recomputeDerived(config);
    fix(0.0, 0.0);
    go();
    fix(0.0, 1.0);
    fix(0.0, 2.0); // moving north: left is west, 0.2 left and 0.8 right
    const std::vector<std::string> bars = barRecords();
    ASSERT_EQ(bars.size(), 9u);
    EXPECT_EQ(bars[5], record("{e    499999.800"));
    EXPECT_EQ(bars[6], record("{f   4000002.000"));
    EXPECT_EQ(bars[7], record("{g    500000.800"));
}

TEST_F(TrackRendererTest, FourReadingsFillTenLinesShowingThreeOfThem)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0); // opens the bank, "{0"
    for (int k : {11, 12, 13, 14})
        reading(k);
    fix(2.0, 0.0); // bars 10 pixels apart
    const std::vector<MapLine> lines = test::distinctLines(painter.fixes.back().marks.lines);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(test::classesOf(lines), (std::vector<int>{11, 11, 11, 11, 12, 12, 12, 13, 13, 13}));
    for (int i = 0; i < 10; ++i) // from the previous bar (x 10) toward this one (x 20)
        EXPECT_EQ(lines[i], (MapLine{10 + i, 5, 10 + i, -4, MarkPen::ColourClass, lines[i].colourClass}));
    EXPECT_EQ(renderer.barTrack().prevBar, (PixelBar{20, 5, 20, -4}));
    // The same readings for the grid under the swaths, evenly along the band
    // from the previous bar's middle to this one's, with their values.
    const std::vector<LiveSample>& placed = painter.fixes.back().readings;
    ASSERT_EQ(placed.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(placed[i].x, test::ORIGIN_E + 1.0 + (i + 0.5) / 4.0, 1e-9) << i;
        EXPECT_NEAR(placed[i].y, test::ORIGIN_N, 1e-9) << i;
        EXPECT_FLOAT_EQ(placed[i].conductivity, 10.0f * (11 + i));
        EXPECT_FLOAT_EQ(placed[i].inphase, -1.0f * (11 + i));
    }
}

TEST_F(TrackRendererTest, OneReadingColoursTheWholeBandAndNoReadingLeavesAGap)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    reading(7);
    fix(2.0, 0.0);
    std::vector<MapLine> lines = test::distinctLines(painter.fixes.back().marks.lines);
    ASSERT_EQ(lines.size(), 10u);
    for (const MapLine& l : lines)
        EXPECT_EQ(l.colourClass, 7);

    fix(3.0, 0.0); // no reading: a white gap, but the bar moves on
    EXPECT_TRUE(painter.fixes.back().marks.empty());
    EXPECT_EQ(renderer.barTrack().prevBar, (PixelBar{30, 5, 30, -4}));
    reading(9);
    fix(3.5, 0.0);
    lines = test::distinctLines(painter.fixes.back().marks.lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), (MapLine{30, 5, 30, -4, MarkPen::ColourClass, 9}));
}

TEST_F(TrackRendererTest, AFixThatDidNotMoveDropsItsReadings)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    reading(3);
    fix(2.0, 0.0);
    reading(20); // published at the fix that did not move, then dropped
    fix(2.0, 0.0);
    EXPECT_TRUE(painter.fixes.back().marks.empty());
    reading(5);
    fix(3.0, 0.0);
    for (const MapLine& l : test::distinctLines(painter.fixes.back().marks.lines))
        EXPECT_EQ(l.colourClass, 5);
    EXPECT_EQ(barRecords().size(), 13u); // {0, a..d, e..h, e..h
}

TEST_F(TrackRendererTest, GoAfterPauseStartsANewSequence)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    reading(3);
    fix(2.0, 0.0);
    pause();
    fix(3.0, 0.0); // Stand By: moves the view only
    EXPECT_TRUE(painter.fixes.back().marks.empty());
    go();
    reading(4); // before the first fix after Go: no bank is open yet
    fix(4.0, 0.0);
    EXPECT_TRUE(painter.fixes.back().marks.empty());
    reading(6);
    fix(5.0, 0.0);
    const std::vector<MapLine> lines = test::distinctLines(painter.fixes.back().marks.lines);
    ASSERT_EQ(lines.size(), 10u); // from the bar at x 40, not from the one before the Pause
    EXPECT_EQ(lines.front(), (MapLine{40, 5, 40, -4, MarkPen::ColourClass, 6}));

    const std::vector<std::string> bars = barRecords();
    ASSERT_EQ(bars.size(), 18u);
    EXPECT_EQ(bars[9], record("{0         0.000"));
    EXPECT_EQ(bars[10].substr(0, 2), "{a");
}

TEST_F(TrackRendererTest, PositionsViewMarksEveryBar)
{
    config.colourMapView = 0;
    config.positionSize = 5;
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    fix(2.0, 0.0);
    // The first bars: the one at the previous fix, then this one.
    std::vector<MapLine> lines = test::distinctLines(painter.fixes.back().marks.lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (MapLine{10, 5, 10, -4, MarkPen::Position2, 0}));
    EXPECT_EQ(lines[1], (MapLine{20, 5, 20, -4, MarkPen::Position2, 0}));

    config.positionSize = 0;
    fix(3.0, 0.0);
    EXPECT_TRUE(painter.fixes.back().marks.lines.empty());
    // A dot of radius 0 at (30, 0): tile (1001, 1000) tx 29 ty 199, repeated south.
    ASSERT_EQ(painter.fixes.back().marks.dots.size(), 2u);
    EXPECT_EQ(painter.fixes.back().marks.dots[0], (TileDot{{1001, 1000}, 28, 198, 30, 200}));
}

TEST_F(TrackRendererTest, PlacementModeIsTakenAtTheStartOfTheRun)
{
    // East along the x axis to 10, then one unit north; the antenna 3 ahead.
    // Track-following puts the bar back on the east-going part of the track,
    // extrapolating puts it 3 behind along the last (north) step.
    struct Case {
        const char* name;
        double offsetAtStart;
        const char* left; // the last bar's left end easting, northing
        const char* leftNorthing;
    };
    const Case cases[] = {
        {"track-following", 3.0, "{e    500008.000", "{f   4000000.500"},
        {"extrapolating, offset raised during the run", 0.0, "{e    500009.500", "{f   3999998.000"},
    };
    for (const Case& c : cases) {
        file.close();
        ASSERT_TRUE(file.create(dir / (std::string(c.name).substr(0, 5) + ".T31")));
        config.gpsOffsetY = c.offsetAtStart;
        startRun();
        config.gpsOffsetY = 3.0;
        fix(0.0, 0.0);
        go();
        for (int k = 1; k <= 10; ++k)
            fix(k, 0.0);
        fix(10.0, 1.0);
        const std::vector<std::string> bars = barRecords();
        ASSERT_GE(bars.size(), 4u) << c.name;
        EXPECT_EQ(bars[bars.size() - 4], record(c.left)) << c.name;
        EXPECT_EQ(bars[bars.size() - 3], record(c.leftNorthing)) << c.name;
    }
}

TEST_F(TrackRendererTest, EdgeOfTheMapRaisesMapEdgeStateOnce)
{
    // Tiles of 10 pixels at one unit per tile: slot 1996 starts 996 units east.
    map.setWindowSize(12, 12);
    config.mapSize = 1;
    map.rescale();
    painting = false; // decided without a window
    fix(0.0, 0.0);
    go();
    fix(990.0, 0.0);
    fix(995.0, 0.0);
    EXPECT_EQ(window.mapEdgeState, MAP_EDGE_NORMAL);
    fix(997.5, 0.0);
    EXPECT_EQ(window.mapEdgeState, MAP_EDGE_TRACK_AT_EDGE);
    EXPECT_GT(map.tileRange().tileMaxColumn, TILE_LIMIT_HIGH);

    // Once the run control has warned, later fixes leave the state alone.
    window.mapEdgeState = MAP_EDGE_WARNED;
    fix(999.0, 0.0);
    EXPECT_EQ(window.mapEdgeState, MAP_EDGE_WARNED);
}

TEST_F(TrackRendererTest, RefusedBarRecordIsReported)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    EXPECT_EQ(refusedBarWrites, 0);
    file.close();
    fix(2.0, 0.0); // two bars, two refused writes; the band is still drawn
    EXPECT_EQ(refusedBarWrites, 2);
    EXPECT_EQ(renderer.barTrack().barState, 2);
}

} // namespace
} // namespace z31
