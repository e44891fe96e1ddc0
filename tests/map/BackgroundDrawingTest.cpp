// The marks of background files: each style's shape on the right pixels, the
// copies in neighbour tiles at tile edges, joining lines split across tiles
// and ended by breaks and points off the map, labels, and the counts and
// message of the first drawing.
#include "map/BackgroundDrawing.h"

#include "MapViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace z31 {
namespace {

using Shape = BackgroundShape;

// 400 x 400 tiles, 10 pixels per map unit. Map pixel x = 1..400 is column
// 1001 (tx = x - 1); y = 0..399 is row 1000 (ty = 399 - y).
class BackgroundDrawingTest : public testing::MapViewFixture {
protected:
    // A point at map pixel (x, y).
    BackgroundPointRecord at(int x, int y, std::string_view label = {}) const
    {
        return BackgroundPointRecord::point(e(x / 10.0), n(y / 10.0), label);
    }
    BackgroundPointRecord offMap() const { return at(10 * 400 * 1000, 200); }

    static std::vector<BackgroundMark> marksOf(const BackgroundDrawing& d, TileIndex t)
    {
        const std::vector<BackgroundMark>* m = d.marks.at(t);
        return m ? *m : std::vector<BackgroundMark>{};
    }
    static std::vector<BackgroundMark> ofShape(const std::vector<BackgroundMark>& marks, Shape shape)
    {
        std::vector<BackgroundMark> out;
        std::copy_if(marks.begin(), marks.end(), std::back_inserter(out),
                     [shape](const BackgroundMark& m) { return m.shape == shape; });
        return out;
    }
};

TEST_F(BackgroundDrawingTest, EachStylePutsItsShapeOnThePointsPixels)
{
    // The point lies at tile pixel (199, 199) of tile (1001, 1000).
    struct Case {
        int style;
        Shape shape;
        int left, top, right, bottom;
        int firstPen, redrawPen;
    };
    const Case cases[] = {
        {0, Shape::Circle, 197, 197, 201, 201, 1, 1},   {1, Shape::Circle, 196, 196, 202, 202, 1, 1},
        {2, Shape::Circle, 195, 195, 203, 203, 1, 1},   {3, Shape::Square, 197, 197, 201, 201, 1, 1},
        {4, Shape::Square, 196, 196, 202, 202, 1, 1},   {5, Shape::Square, 195, 195, 203, 203, 1, 1},
        {6, Shape::Triangle, 197, 197, 201, 201, 1, 1}, {7, Shape::Triangle, 196, 196, 202, 202, 1, 1},
        {8, Shape::Triangle, 195, 195, 203, 203, 1, 1}, {9, Shape::Circle, 197, 197, 201, 201, 1, 1},
        {10, Shape::Circle, 197, 197, 201, 201, 2, 1},  {11, Shape::Circle, 197, 197, 201, 201, 3, 1},
    };
    for (const Case& c : cases) {
        for (const BackgroundPass pass : {BackgroundPass::First, BackgroundPass::Redraw}) {
            const BackgroundDrawing d = drawBackgroundFile(view, {at(200, 200)}, c.style, 1, pass);
            EXPECT_TRUE(d.drawn) << c.style;
            EXPECT_FALSE(d.message) << c.style;
            ASSERT_EQ(d.marks.markCount(), 1u) << c.style;
            const int pen = pass == BackgroundPass::First ? c.firstPen : c.redrawPen;
            EXPECT_EQ(marksOf(d, {1001, 1000}).at(0),
                      (BackgroundMark{c.shape, c.left, c.top, c.right, c.bottom, pen, {}}))
                << "style " << c.style;
        }
    }
}

TEST_F(BackgroundDrawingTest, MarksAtTileEdgesAreRepeatedInTheNeighbours)
{
    // The top-left pixel of tile (1001, 1000): west is column 1000, north is row 1001.
    const BackgroundPointRecord corner = at(1, 399);
    {
        const BackgroundDrawing d = drawBackgroundFile(view, {corner}, 4, 1, BackgroundPass::Redraw);
        EXPECT_EQ(d.marks.markCount(), 4u) << "own tile, two sides and the diagonal";
        EXPECT_EQ(marksOf(d, {1001, 1000}).at(0), (BackgroundMark{Shape::Square, -3, -3, 3, 3, 1, {}}));
        EXPECT_EQ(marksOf(d, {1000, 1000}).at(0), (BackgroundMark{Shape::Square, 397, -3, 403, 3, 1, {}}));
        EXPECT_EQ(marksOf(d, {1001, 1001}).at(0), (BackgroundMark{Shape::Square, -3, 397, 3, 403, 1, {}}));
        EXPECT_EQ(marksOf(d, {1000, 1001}).at(0), (BackgroundMark{Shape::Square, 397, 397, 403, 403, 1, {}}));
    }
    {
        // Dots of the line styles go to the side neighbours only.
        const BackgroundDrawing d = drawBackgroundFile(view, {corner}, 9, 1, BackgroundPass::Redraw);
        EXPECT_EQ(d.marks.markCount(), 3u);
        EXPECT_TRUE(marksOf(d, {1000, 1001}).empty());
    }
    // The tests use the half-size: a medium square (s 3) 3 pixels from the
    // east edge (tx 396) is repeated, one 4 pixels away is not; the same on the
    // south edge (ty 399 - 3).
    struct Case {
        int x, y;
        std::size_t marks;
    };
    for (const Case c : {Case{397, 200, 2}, Case{396, 200, 1}, Case{200, 3, 2}, Case{200, 4, 1}}) {
        const BackgroundDrawing d = drawBackgroundFile(view, {at(c.x, c.y)}, 4, 1, BackgroundPass::Redraw);
        EXPECT_EQ(d.marks.markCount(), c.marks) << c.x << "," << c.y;
    }
    const BackgroundDrawing east = drawBackgroundFile(view, {at(397, 200)}, 4, 1, BackgroundPass::Redraw);
    EXPECT_EQ(marksOf(east, {1002, 1000}).at(0), (BackgroundMark{Shape::Square, -7, 196, -1, 202, 1, {}}));
    const BackgroundDrawing south = drawBackgroundFile(view, {at(200, 3)}, 4, 1, BackgroundPass::Redraw);
    EXPECT_EQ(marksOf(south, {1001, 999}).at(0), (BackgroundMark{Shape::Square, 196, -7, 202, -1, 1, {}}));
}

TEST_F(BackgroundDrawingTest, LabelsSitRightOfTheirPointAndAreRepeatedByTheirTextBox)
{
    BackgroundLabelMeasure measure;
    measure.width = [](std::string_view text) { return static_cast<int>(text.size()) * 6; };
    measure.height = 14;
    // Style 5 writes labels 3 pixels right of the point; trailing spaces go.
    const BackgroundPointRecord labelled = at(200, 200, "PT1");
    const BackgroundDrawing d = drawBackgroundFile(view, {labelled}, 5, 2, BackgroundPass::First, measure);
    const std::vector<BackgroundMark> labels = ofShape(marksOf(d, {1001, 1000}), Shape::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].x1, 202);
    EXPECT_EQ(labels[0].y1, 199);
    EXPECT_EQ(labels[0].text, "PT1");

    // The redraw writes labels of files with labels only.
    EXPECT_EQ(drawBackgroundFile(view, {labelled}, 5, 1, BackgroundPass::Redraw, measure).marks.markCount(), 1u);
    EXPECT_EQ(drawBackgroundFile(view, {labelled}, 5, 2, BackgroundPass::Redraw, measure).marks.markCount(), 2u);

    // A label of 18 pixels starting at tx 381 (point at tx 380) reaches tx 399: east edge. Its
    // box from ty 390 to 404 crosses the south edge as well: the diagonal too.
    const BackgroundDrawing edge = drawBackgroundFile(view, {at(381, 9, "ABC")}, 0, 2, BackgroundPass::First, measure);
    const std::vector<BackgroundMark> diagonal = ofShape(marksOf(edge, {1002, 999}), Shape::Label);
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_EQ(diagonal[0].x1, 380 - 400 + 1);
    EXPECT_EQ(diagonal[0].y1, 390 - 400);
    EXPECT_EQ(ofShape(marksOf(edge, {1002, 1000}), Shape::Label).size(), 1u);
    EXPECT_EQ(ofShape(marksOf(edge, {1001, 999}), Shape::Label).size(), 1u);
    const BackgroundDrawing inside =
        drawBackgroundFile(view, {at(380, 50, "ABC")}, 0, 2, BackgroundPass::First, measure);
    EXPECT_EQ(inside.marks.tileCount(), 1u) << "a label ending at tx 398 stays in its tile";
}

TEST_F(BackgroundDrawingTest, JoiningLinesAreSplitAcrossTilesWithTheStylesPen)
{
    // From tile pixel (389, 199) of column 1001 to tile pixel (9, 199) of column 1002.
    const BackgroundDrawing d = drawBackgroundFile(view, {at(390, 200), at(410, 200)}, 10, 1, BackgroundPass::First);
    EXPECT_TRUE(d.drawn);
    const std::vector<BackgroundMark> west = ofShape(marksOf(d, {1001, 1000}), Shape::Line);
    const std::vector<BackgroundMark> east = ofShape(marksOf(d, {1002, 1000}), Shape::Line);
    ASSERT_EQ(west.size(), 1u);
    ASSERT_EQ(east.size(), 1u);
    EXPECT_EQ(west[0], (BackgroundMark{Shape::Line, 389, 199, 409, 199, 2, {}}));
    EXPECT_EQ(east[0], (BackgroundMark{Shape::Line, -11, 199, 9, 199, 2, {}}));
    // A long diagonal goes into every tile it crosses.
    const BackgroundDrawing far =
        drawBackgroundFile(view, {at(200, 200), at(1400, 1400)}, 11, 1, BackgroundPass::Redraw);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(ofShape(marksOf(far, {1001 + k, 1000 + k}), Shape::Line).size(), 1u) << k;
    EXPECT_EQ(ofShape(marksOf(far, {1001, 1000}), Shape::Line).at(0).penWidth, 3);
}

TEST_F(BackgroundDrawingTest, BreaksAndPointsOffTheMapEndALine)
{
    const auto lineCount = [](const BackgroundDrawing& d) {
        std::size_t n = 0;
        for (const auto& [key, marks] : d.marks.byTile())
            n += std::count_if(marks.begin(), marks.end(),
                               [](const BackgroundMark& m) { return m.shape == Shape::Line; });
        return n;
    };
    const auto dots = [](const BackgroundDrawing& d) {
        std::vector<std::pair<int, int>> centres;
        for (const BackgroundMark& m : *d.marks.at({1001, 1000}))
            if (m.shape == Shape::Circle)
                centres.emplace_back((m.x1 + m.x2) / 2, (m.y1 + m.y2) / 2);
        return centres;
    };
    // Two points, a break, two more points: two lines, a dot at every end.
    const BackgroundDrawing d = drawBackgroundFile(
        view, {at(100, 100), at(150, 100), BackgroundPointRecord::breakRecord(), at(100, 200), at(150, 200)}, 9, 1,
        BackgroundPass::First);
    EXPECT_TRUE(d.drawn);
    EXPECT_FALSE(d.message);
    EXPECT_EQ(d.recordCount, 5);
    EXPECT_EQ(lineCount(d), 2u);
    const std::vector<BackgroundMark> lines = ofShape(*d.marks.at({1001, 1000}), Shape::Line);
    EXPECT_EQ(lines[0], (BackgroundMark{Shape::Line, 99, 299, 149, 299, 1, {}}));
    EXPECT_EQ(lines[1], (BackgroundMark{Shape::Line, 99, 199, 149, 199, 1, {}}));
    EXPECT_EQ(dots(d), (std::vector<std::pair<int, int>>{{99, 299}, {149, 299}, {99, 199}, {149, 199}}));

    // A point off the map is counted and ends the line too.
    const BackgroundDrawing gap =
        drawBackgroundFile(view, {at(100, 100), offMap(), at(150, 100)}, 9, 1, BackgroundPass::First);
    EXPECT_TRUE(gap.drawn);
    EXPECT_EQ(lineCount(gap), 0u);
    EXPECT_EQ(gap.invalidCount, 1);
}

TEST_F(BackgroundDrawingTest, TheFirstDrawingCountsInvalidPointsAndChoosesItsMessage)
{
    const BackgroundPointRecord brk = BackgroundPointRecord::breakRecord();
    struct Case {
        const char* name;
        std::vector<BackgroundPointRecord> records;
        int style;
        bool drawn;
        int invalid;
        std::string title, text; // empty title: no message
    };
    const std::string counts = "Number of points in background file: 4\r\nNumber of invalid points: 2\r\n";
    const Case cases[] = {
        {"no records", {}, 0, false, 0, "FILE ERROR", "Check background file structure."},
        {"no records, lines", {}, 10, false, 0, "FILE ERROR", "Check background file structure."},
        {"all off the map", {offMap(), offMap()}, 3, false, 2, "STOP", "All points in background file are invalid\r\n"},
        {"all points off the map, lines",
         {offMap(), brk, offMap()},
         9,
         false,
         2,
         "STOP",
         "All points in background file are invalid"},
        // A break counts among the records but is never invalid.
        {"off the map and a break", {offMap(), brk, at(10, 10), offMap()}, 0, true, 2, "WARNING", counts},
        {"lines, some off the map", {offMap(), at(10, 10), brk, offMap()}, 11, true, 2, "WARNING", counts},
        {"all on the map", {at(10, 10), at(20, 20)}, 7, true, 0, "", ""},
    };
    for (const Case& c : cases) {
        const BackgroundDrawing d = drawBackgroundFile(view, c.records, c.style, 1, BackgroundPass::First);
        EXPECT_EQ(d.drawn, c.drawn) << c.name;
        EXPECT_EQ(d.recordCount, static_cast<int>(c.records.size())) << c.name;
        EXPECT_EQ(d.invalidCount, c.invalid) << c.name;
        ASSERT_EQ(d.message.has_value(), !c.title.empty()) << c.name;
        if (d.message) {
            EXPECT_EQ(*d.message, (MapMessage{c.title, c.text})) << c.name;
        }
    }
    // Tile limits: column 1996 is on the map, 1997 is not.
    const int lastX = tileLeft(TILE_LIMIT_HIGH, 400) + 200;
    EXPECT_EQ(drawBackgroundFile(view, {at(lastX, 200)}, 0, 1, BackgroundPass::First).invalidCount, 0);
    EXPECT_EQ(drawBackgroundFile(view, {at(lastX + 400, 200)}, 0, 1, BackgroundPass::First).invalidCount, 1);
    EXPECT_EQ(backgroundReadFailedMessage("LINE12.TXT"),
              (MapMessage{"WARNING", " Unexpected error B$1\r\n processing file:\r\n LINE12.TXT"}));
}

} // namespace
} // namespace z31
