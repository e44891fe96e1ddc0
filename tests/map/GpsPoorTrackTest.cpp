// The GPS-poor stretch's marks: dashes of the poor pen along each segment,
// and the replay's index drawing the run's poor segments over the file's own
// drawings of a tile, as the live map drew them.
#include "map/GpsPoorTrack.h"
#include "map/ReplayIndex.h"

#include "MapViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace z31 {
namespace {

// 400 x 400 tiles, 10 pixels per map unit: map pixel x = 1..400 is column
// 1001 (tx = x - 1), y = 0..399 row 1000 (ty = 399 - y).
class GpsPoorTrackTest : public testing::MapViewFixture {
protected:
    PoorSegment segment(int x1, int y1, int x2, int y2) const
    {
        return {e(x1 / 10.0), n(y1 / 10.0), e(x2 / 10.0), n(y2 / 10.0)};
    }
};

class RecordingCanvas final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        lines.insert(lines.end(), marks.lines.begin(), marks.lines.end());
    }
    std::vector<TileLine> lines;
};

TEST_F(GpsPoorTrackTest, ASegmentIsDashedWithThePoorPen)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::array<int, 4>> dashes; // tile pixels: tx1, ty1, tx2, ty2
    };
    const Case cases[] = {
        {"east, 25 px: two whole dashes and one cut at the end",
         100,
         200,
         125,
         200,
         {{99, 199, 105, 199}, {109, 199, 115, 199}, {119, 199, 124, 199}}},
        {"north, 8 px: one dash", 100, 200, 100, 208, {{99, 199, 99, 193}}},
        {"standing still: one pixel", 100, 200, 100, 200, {{99, 199, 100, 199}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackMarks marks;
        MarkBuilder builder(view, marks);
        poorSegmentMarks(builder, view, segment(c.x1, c.y1, c.x2, c.y2));
        std::vector<std::array<int, 4>> drawn;
        for (const TileLine& l : marks.lines) {
            EXPECT_EQ(l.pen, MarkPen::GpsPoor);
            EXPECT_EQ(l.tile, (TileIndex{1001, 1000}));
            drawn.push_back({l.x1, l.y1, l.x2, l.y2});
        }
        EXPECT_EQ(drawn, c.dashes);
        EXPECT_TRUE(marks.dots.empty());
    }
}

TEST_F(GpsPoorTrackTest, TheIndexDrawsTheRunsPoorSegmentsOverTheFilesDrawings)
{
    ReplayIndex index;
    index.start(view, 0);
    const std::int32_t classes[] = {5, 6};
    index.addFill(view, PixelBar{100, 190, 100, 210}, PixelBar{90, 190, 90, 210}, classes, 2);
    index.finish();
    // One segment over the fill, one alone in the next tile to the east.
    index.addPoorSegments(view, {segment(90, 200, 100, 200), segment(500, 200, 520, 200)});

    RecordingCanvas canvas;
    ASSERT_TRUE(index.drawTile({1001, 1000}, view, canvas));
    ASSERT_FALSE(canvas.lines.empty());
    const auto firstPoor = std::find_if(canvas.lines.begin(), canvas.lines.end(),
                                        [](const TileLine& l) { return l.pen == MarkPen::GpsPoor; });
    ASSERT_NE(firstPoor, canvas.lines.begin()) << "the band first";
    EXPECT_TRUE(std::all_of(firstPoor, canvas.lines.end(), [](const TileLine& l) { return l.pen == MarkPen::GpsPoor; }))
        << "the poor dashes over it";

    EXPECT_TRUE(index.pending({1002, 1000})) << "a tile of poor dashes alone is owed too";
    canvas.lines.clear();
    ASSERT_TRUE(index.drawTile({1002, 1000}, view, canvas));
    EXPECT_EQ(canvas.lines.size(), 2u);
    EXPECT_FALSE(index.pending({1001, 1000}));
}

} // namespace
} // namespace z31
