// The map replay against files written by the live renderer and by hand.
#include "map/MapReplay.h"

#include "FileChoiceSupport.h"
#include "TrackRunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace z31 {
namespace {

using test::MapLine;

class RecordingCanvas final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        lines.insert(lines.end(), marks.lines.begin(), marks.lines.end());
        dots.insert(dots.end(), marks.dots.begin(), marks.dots.end());
    }
    void advanceBusyMarker() override { ++busySteps; }
    std::vector<TileLine> lines;
    std::vector<TileDot> dots;
    int busySteps = 0;
};

// A clock that moves 100 ms each time it is read.
class SteppingTicks final : public TickSource {
public:
    Tick now() const override { return t_ += 100; }

private:
    mutable Tick t_ = 0;
};

class MapReplayTest : public test::TrackRunTest {
protected:
    ReplayResult replay() { return replayMap(file.path(), map, config, canvas, ticks); }

    // A survey over a diagonal, a turn, a pause, and tile edges, with one
    // reading of a different class between every two fixes.
    void recordSurvey(int readingsPerFix)
    {
        fix(0.0, 0.0);
        int k = 0;
        const auto moveTo = [&](double e, double n) {
            for (int r = 0; r < readingsPerFix; ++r)
                reading((k++ * 7) % 25);
            fix(e, n);
        };
        go();
        for (int s = 1; s <= 12; ++s)
            moveTo(1.7 * s, 1.3 * s); // north-east across the tile edges at x 200, y 200
        moveTo(19.0, 17.0);
        moveTo(17.5, 17.8); // turning back west
        moveTo(15.0, 18.1);
        pause();
        fix(14.0, 18.0);
        go();
        for (int s = 0; s < 6; ++s)
            moveTo(14.0 - 2.1 * s, 19.0 + 0.4 * s);
    }

    RecordingCanvas canvas;
};

TEST_F(MapReplayTest, ReplayOfALiveRunDrawsTheSameMarks)
{
    struct Case {
        const char* name;
        int colourMapView;
        int positionSize;
    };
    const Case cases[] = {
        {"colour map", 1, 4},
        {"positions, dots of radius 2", 0, 2},
        {"positions, 2-pixel bars", 0, 5},
    };
    for (const Case& c : cases) {
        config.colourMapView = c.colourMapView;
        config.positionSize = c.positionSize;
        file.close();
        ASSERT_TRUE(file.create(dir / (std::to_string(c.colourMapView) + std::to_string(c.positionSize) + ".T31")));
        startRun();
        painter.fixes.clear();
        canvas = RecordingCanvas{};
        recordSurvey(1);

        const std::vector<TileLine> live = painter.allLines();
        const ReplayResult r = replay();
        EXPECT_TRUE(r.opened && r.headerFound) << c.name;
        EXPECT_FALSE(r.truncated) << c.name;
        EXPECT_EQ(r.bars, 15 + 6) << c.name; // each sequence: {0, then two bars, then one per fix
        ASSERT_FALSE(live.empty() && painter.allDots().empty()) << c.name;
        // One reading per band: the live spread (last index 0) and the
        // replayed one (count 1) pick the same class for every line.
        EXPECT_EQ(canvas.lines, live) << c.name;
        EXPECT_EQ(canvas.dots, painter.allDots()) << c.name;
    }
}

TEST_F(MapReplayTest, FourReadingsBetweenBarsAllShowWhenReplayed)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    for (int k : {11, 12, 13, 14})
        reading(k);
    fix(2.0, 0.0);
    const ReplayResult r = replay();
    EXPECT_EQ(r.filledBands, 1);
    const std::vector<MapLine> lines = test::distinctLines(canvas.lines);
    ASSERT_EQ(lines.size(), 10u);
    // trunc(i * 4 / 10): 0, 0, 0, 1, 1, 2, 2, 2, 3, 3 (live shows 11 x4, 12 x3, 13 x3).
    EXPECT_EQ(test::classesOf(lines), (std::vector<int>{11, 11, 11, 12, 12, 13, 13, 13, 14, 14}));
    // Same lines as drawn live.
    const std::vector<MapLine> live = test::distinctLines(painter.allLines());
    ASSERT_EQ(live.size(), 10u);
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(lines[i].x1, live[i].x1);
        EXPECT_EQ(lines[i].y2, live[i].y2);
    }
}

TEST_F(MapReplayTest, BatteryFramesBetweenBarsAreNoReadings)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    reading(11);
    // Battery levels 12.0 V and 11.9 V; as a reading they would be class 0.
    ASSERT_TRUE(file.writeReadingRecord("T3-4800-4760", ++tick));
    reading(12);
    fix(2.0, 0.0);
    replay();
    const std::vector<MapLine> lines = test::distinctLines(canvas.lines);
    ASSERT_FALSE(lines.empty());
    for (int c : test::classesOf(lines))
        EXPECT_TRUE(c == 11 || c == 12) << "class " << c;
}

TEST_F(MapReplayTest, APositionsViewFileReplaysInColour)
{
    config.colourMapView = 0;
    recordSurvey(2);
    EXPECT_TRUE(painter.allLines().empty() || painter.allLines()[0].pen != MarkPen::ColourClass);

    config.colourMapView = 1;
    const ReplayResult r = replay();
    EXPECT_EQ(r.filledBands, 14 + 5); // every band between two bars of a sequence
    ASSERT_FALSE(canvas.lines.empty());
    for (const TileLine& l : canvas.lines)
        EXPECT_EQ(l.pen, MarkPen::ColourClass);
    // The readings are classed by the scale in force at the replay.
    config.conductivityMax = 1000.0;
    RecordingCanvas wider;
    replayMap(file.path(), map, config, wider, ticks);
    ASSERT_EQ(wider.lines.size(), canvas.lines.size());
    EXPECT_NE(wider.lines, canvas.lines);
}

TEST_F(MapReplayTest, ATruncatedLastRecordEndsTheReplay)
{
    recordSurvey(1);
    const ReplayResult whole = replay();
    const std::vector<TileLine> wholeLines = canvas.lines;
    file.close();

    // Cut the last record ("{h" of the last bar) in half.
    const auto size = std::filesystem::file_size(file.path());
    std::filesystem::resize_file(file.path(), size - 13);
    canvas = RecordingCanvas{};
    const ReplayResult cut = replay();
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.records, whole.records - 1);
    EXPECT_EQ(cut.bars, whole.bars - 1);
    EXPECT_EQ(cut.filledBands, whole.filledBands - 1);
    ASSERT_LT(canvas.lines.size(), wholeLines.size());
    EXPECT_TRUE(std::equal(canvas.lines.begin(), canvas.lines.end(), wholeLines.begin()));

    // A file cut inside its first record, and one that is gone.
    std::filesystem::resize_file(file.path(), 5);
    canvas = RecordingCanvas{};
    const ReplayResult header = replay();
    EXPECT_TRUE(header.opened);
    EXPECT_TRUE(header.truncated);
    EXPECT_FALSE(header.headerFound);
    EXPECT_TRUE(canvas.lines.empty());
    std::filesystem::remove(file.path());
    EXPECT_FALSE(replay().opened);
}

TEST_F(MapReplayTest, BarsBeforeTheStartEventAreNotReplayed)
{
    const auto bar = [&](double x) {
        ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {test::ORIGIN_E + x, test::ORIGIN_N + 1, test::ORIGIN_E + x,
                                                             test::ORIGIN_N - 1}));
    };
    config.colourMapView = 0;
    config.positionSize = 5;
    fix(0.0, 0.0);
    bar(1.0); // part of the header: skipped
    ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));
    bar(2.0);
    ReplayResult r = replay();
    EXPECT_TRUE(r.headerFound);
    ASSERT_EQ(test::distinctLines(canvas.lines).size(), 1u);
    EXPECT_EQ(test::distinctLines(canvas.lines)[0].x1, 20);

    // Without a start event the first 300 records are passed over.
    file.close();
    ASSERT_TRUE(file.create(dir / "NOSTART.T31"));
    for (int i = 0; i < 296; ++i)
        ASSERT_TRUE(file.writeTimeMark());
    bar(3.0); // records 297..300: skipped
    bar(4.0);
    canvas = RecordingCanvas{};
    r = replay();
    EXPECT_FALSE(r.headerFound);
    EXPECT_EQ(r.records, 4);
    ASSERT_EQ(test::distinctLines(canvas.lines).size(), 1u);
    EXPECT_EQ(test::distinctLines(canvas.lines)[0].x1, 40);
}

TEST_F(MapReplayTest, WhichRecordsAreCollected)
{
    const auto firstBar = [&](double x) {
        ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {test::ORIGIN_E + x, test::ORIGIN_N + 1, test::ORIGIN_E + x,
                                                             test::ORIGIN_N - 1}));
    };
    const auto nextBar = [&](double x) {
        ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar, {test::ORIGIN_E + x, test::ORIGIN_N + 1, test::ORIGIN_E + x,
                                                            test::ORIGIN_N - 1}));
    };
    const auto frame = [&](std::string f) { ASSERT_TRUE(file.writeReadingRecord(f, 1)); };
    fix(0.0, 0.0);
    ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));

    // Band 1 (x 10..20): a "T" and a "D" frame are readings; a record whose
    // code is a digit is not; nothing before "{0" is collected.
    frame(test::frameForClass(20));
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    frame(test::frameForClass(3));
    frame("1" + test::frameForClass(20).substr(1));
    frame("D" + test::frameForClass(8).substr(1));
    firstBar(1.0);
    nextBar(2.0);
    // Band 2 (x 20..30): a comment stops the collecting until the next "{0".
    ASSERT_TRUE(file.writeEventRecord("note", 'C'));
    frame(test::frameForClass(15));
    nextBar(3.0);
    // Band 3 (x 50..60) after a new sequence; " GP" and "$PA" events stop it as well.
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    frame(test::frameForClass(9));
    firstBar(5.0);
    nextBar(6.0);
    ASSERT_TRUE(file.writeEventRecord(" GPS LOST", 'X'));
    frame(test::frameForClass(10));
    nextBar(7.0);
    ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
    ASSERT_TRUE(file.writeEventRecord("$PAUSE", 'X'));
    frame(test::frameForClass(11));
    firstBar(8.0);
    nextBar(9.0);

    const ReplayResult r = replay();
    EXPECT_EQ(r.filledBands, 2);
    const std::vector<MapLine> lines = test::distinctLines(canvas.lines);
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[i].x1, 10 + i);
        EXPECT_EQ(lines[i].colourClass, i < 5 ? 3 : 8) << i;
        EXPECT_EQ(lines[10 + i].x1, 50 + i);
        EXPECT_EQ(lines[10 + i].colourClass, 9);
    }
}

TEST_F(MapReplayTest, ABandKeepsItsFirst500Readings)
{
    fix(0.0, 0.0);
    go();
    fix(1.0, 0.0);
    for (int i = 0; i < 500; ++i)
        reading(4);
    for (int i = 0; i < 300; ++i)
        reading(21); // beyond what a band holds, live and replayed
    fix(31.0, 0.0);
    replay();
    const std::vector<MapLine> lines = test::distinctLines(canvas.lines);
    ASSERT_EQ(lines.size(), 300u);
    for (const MapLine& l : lines)
        ASSERT_EQ(l.colourClass, 4);
    EXPECT_EQ(lines, test::distinctLines(painter.allLines()));
}

TEST_F(MapReplayTest, BusyMarkerStepsEvery750Milliseconds)
{
    recordSurvey(1);
    SteppingTicks stepping;
    const ReplayResult r = replayMap(file.path(), map, config, canvas, stepping);
    ASSERT_GT(r.records, 16);
    EXPECT_EQ(canvas.busySteps, r.records / 8);
}

// A bar whose corner value is damaged has no place on the map: it is counted,
// but neither marked nor taken as the edge of a band, so nothing is drawn
// towards a made-up position.
TEST_F(MapReplayTest, ABarWithADamagedCornerIsNotDrawn)
{
    struct Case {
        const char* name;
        int colourMapView;
        int positionSize;
    };
    const Case cases[] = {{"colour map", 1, 4}, {"positions, 2-pixel bars", 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.colourMapView = c.colourMapView;
        config.positionSize = c.positionSize;
        file.close();
        ASSERT_TRUE(file.create(dir / (std::string("damaged") + std::to_string(c.colourMapView) + ".T31")));
        startRun();
        canvas = RecordingCanvas{};
        recordSurvey(1);
        const ReplayResult whole = replay();
        const std::vector<TileLine> wholeLines = canvas.lines;
        file.close();

        // The left northing of the third bar after the first one.
        std::string bytes = test::readBytes(file.path());
        std::size_t at = 0;
        for (int n = 0; n < 3; ++n)
            at = bytes.find("\n{f", at + 1);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at + 3, 14, "      12x4.000");
        test::writeBytes(file.path(), bytes);

        canvas = RecordingCanvas{};
        const ReplayResult damaged = replay();
        EXPECT_EQ(damaged.bars, whole.bars);
        if (c.colourMapView != 0) {
            EXPECT_EQ(damaged.filledBands, whole.filledBands - 2); // the bands on either side
        } else {
            EXPECT_EQ(damaged.markedBars, whole.markedBars - 1);
        }
        ASSERT_LT(canvas.lines.size(), wholeLines.size());
        for (const TileLine& l : canvas.lines)
            ASSERT_NE(std::find(wholeLines.begin(), wholeLines.end(), l), wholeLines.end());
    }
}

// A corner that still reads as a number but lies 4000 km off (one digit of a
// damaged file) makes its bar 200000 tiles wide. Both bands beside it are
// still filled, each with a bounded number of copies rather than every one
// of its lines walked across a thousand rows of the store.
TEST_F(MapReplayTest, ABarThousandsOfTilesWideIsFilledWithinBounds)
{
    recordSurvey(1);
    const ReplayResult whole = replay();
    const std::size_t wholeLines = canvas.lines.size();
    file.close();

    // The right northing of the third bar after the first one: 4000xxx -> 8000xxx.
    std::string bytes = test::readBytes(file.path());
    std::size_t at = 0;
    for (int n = 0; n < 3; ++n)
        at = bytes.find("\n{h", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::size_t digit = bytes.find_first_not_of(' ', at + 3);
    ASSERT_EQ(bytes[digit], '4');
    bytes[digit] = '8';
    test::writeBytes(file.path(), bytes);

    canvas = RecordingCanvas{};
    const ReplayResult wide = replay();
    EXPECT_EQ(wide.bars, whole.bars);
    EXPECT_EQ(wide.filledBands, whole.filledBands);
    EXPECT_LE(canvas.lines.size(), wholeLines + 2 * static_cast<std::size_t>(MarkBuilder::MAX_FILL_COPIES));
}

} // namespace
} // namespace z31
