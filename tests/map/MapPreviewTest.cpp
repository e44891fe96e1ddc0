// The Map Display Options preview box: grid or guide lines, the sample cursor
// and the sample position tracks, and the profile colour buttons' sample line.
#include "map/MapPreview.h"
#include "map/ProfileDisplayOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace z31 {
namespace {

// The coordinates expected below depend on this box. Columns at 40 + 50k end at 190, inside 200,
// and rows at 30 + 50k end at 130, because the next one would fall on 180, the height itself.
constexpr int W = 200, H = 180;

std::vector<int> rowsOf(const MapPreview& p)
{
    std::vector<int> ys;
    for (const PreviewLine& l : p.gridLines)
        if (l.y1 == l.y2)
            ys.push_back(l.y1);
    return ys;
}

std::vector<int> columnsOf(const MapPreview& p)
{
    std::vector<int> xs;
    for (const PreviewLine& l : p.gridLines)
        if (l.x1 == l.x2)
            xs.push_back(l.x1);
    return xs;
}

// The far edges W and H are allowed, since a slanted line may end exactly on the border, as the
// one from (0, 30) to (150, 180) does.
void expectInsideBox(const MapPreview& p, double angle)
{
    for (const PreviewLine& l : p.gridLines) {
        for (int x : {l.x1, l.x2})
            EXPECT_TRUE(x >= 0 && x <= W) << angle << " x " << x;
        for (int y : {l.y1, l.y2})
            EXPECT_TRUE(y >= 0 && y <= H) << angle << " y " << y;
    }
}

TEST(MapPreview, BasicGridEvery50PixelsFrom30DownAnd40Across)
{
    const MapPreview p = mapPreview(W, H, 0, 33.0, 3, 4);
    EXPECT_EQ(rowsOf(p), (std::vector<int>{30, 80, 130}));
    EXPECT_EQ(columnsOf(p), (std::vector<int>{40, 90, 140, 190}));
    // Three rows and four columns make seven, so there is no slanted segment: the angle 33 has no
    // effect on grid type 0.
    EXPECT_EQ(p.gridLines.size(), 7u);
}

TEST(MapPreview, GuideLineSpacingByAngle)
{
    // Spacing is measured along the vertical, so steep lines need a large value to stay apart
    // sideways: at 1 degree, 1000 * tan(1) is about 17 pixels across. The table fits 1000 /
    // |angle| up to 5, 1200 / |angle| from 6 to 15 in whole pixels (1200 / 7 gives 171), and 40
    // beyond that. Angle 0 gives 0, as north-south lines are placed by column instead.
    const struct {
        double angle, spacing;
    } cases[] = {
        {1, 1000}, {-2.5, 400}, {3, 333}, {5, 200}, {6, 200}, {-7, 171},
        {15, 80},  {15.5, 40},  {45, 40}, {90, 40}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(previewLineSpacing(c.angle), c.spacing) << c.angle;
}

TEST(MapPreview, GuideLinesFollowTheAngle)
{
    // 0: north-south lines 50 apart; 90: east-west lines 40 apart.
    const MapPreview north = mapPreview(W, H, 1, 0.0, 3, 4);
    EXPECT_EQ(columnsOf(north), (std::vector<int>{40, 90, 140, 190}));
    EXPECT_TRUE(rowsOf(north).empty());

    const MapPreview east = mapPreview(W, H, 1, 90.0, 3, 4);
    EXPECT_EQ(rowsOf(east), (std::vector<int>{30, 70, 110, 150}));
    EXPECT_EQ(east.gridLines.size(), 4u);

    // 45 rises towards the north-east (screen y falls to the right), -45 falls;
    // 135 is stored as -45 and previews the same.
    for (double angle : {45.0, -45.0, 135.0, 10.0, -3.0, 0.001, -89.9}) {
        const MapPreview p = mapPreview(W, H, 1, angle, 3, 4);
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(p.gridLines.empty()) << angle;
        expectInsideBox(p, angle);
        const bool rising = angle == 45.0 || angle == 10.0 || angle == 0.001;
        for (const PreviewLine& l : p.gridLines) {
            const int dx = l.x2 - l.x1, dy = l.y2 - l.y1;
            if (dx == 0 || dy == 0)
                continue; // a corner cut too short to show its slope
            // The sign of dy alone tells the direction, which relies on segments being stored from
            // left to right.
            EXPECT_EQ(dy < 0, rising) << angle;
        }
    }
    EXPECT_EQ(mapPreview(W, H, 1, 135.0, 3, 4).gridLines, mapPreview(W, H, 1, -45.0, 3, 4).gridLines);

    // -45 at 40 pixels along the vertical: lines y = 30 + 40k + x.
    const MapPreview falling = mapPreview(W, H, 1, -45.0, 3, 4);
    bool found = false;
    for (const PreviewLine& l : falling.gridLines)
        found = found || (l == PreviewLine{0, 30, 150, 180});
    EXPECT_TRUE(found);
}

TEST(MapPreview, CursorSampleAndPositionTracks)
{
    const MapPreview big = mapPreview(W, H, 0, 0.0, 3, 4);
    // The two strokes cross at (145, 90), reaching 6 pixels left and up and 7 right and down.
    EXPECT_EQ(big.cursor[0], (WindowLine{139, 90, 152, 90}));
    EXPECT_EQ(big.cursor[1], (WindowLine{145, 84, 145, 97}));
    EXPECT_EQ(big.positionSize, 4);

    // Collects one track out of the flat list of marks, starting at the given mark and ending
    // where y stops growing, which is where another track begins. It relies on marks being stored
    // track by track from the top down. A start that is not found gives an empty result, so the
    // size is asserted before any element is read.
    auto trackFrom = [](const MapPreview& p, int x0, int y0) {
        std::vector<PreviewMark> t;
        bool on = false;
        for (const PreviewMark& m : p.marks) {
            if (m.x == x0 && m.y == y0)
                on = true;
            else if (on && m.y <= t.back().y)
                break;
            if (on)
                t.push_back(m);
        }
        return t;
    };

    // Full step (3, 14): the fourth track stops after 5 marks, just before the cursor.
    const std::vector<PreviewMark> fourth = trackFrom(big, 130, 5);
    ASSERT_EQ(fourth.size(), 5u);
    // Four steps from (130, 5): 130 + 4 * 3 = 142 and 5 + 4 * 14 = 61.
    EXPECT_EQ(fourth.back(), (PreviewMark{142, 61}));
    const std::vector<PreviewMark> first = trackFrom(big, 10, 5);
    ASSERT_EQ(first.size(), 13u); // y 5 .. 173 inside a 180-pixel box
    EXPECT_EQ(first[1], (PreviewMark{13, 19}));
    // This track starts one pixel left of the box. Its fifth mark is at y 112 + 4 * 14 = 168, and
    // a sixth at 182 would be below the box.
    const std::vector<PreviewMark> diagonal = trackFrom(big, -1, 112);
    ASSERT_EQ(diagonal.size(), 5u);
    EXPECT_EQ(diagonal.back(), (PreviewMark{11, 168}));

    // Half step below size 3: ten marks on the fourth track.
    const MapPreview small = mapPreview(W, H, 0, 0.0, 0, 2);
    const std::vector<PreviewMark> fourthSmall = trackFrom(small, 130, 5);
    ASSERT_EQ(fourthSmall.size(), 10u);
    // The half step is 1.5 across and 7 down, with x cut to a whole pixel: 131.5 becomes 131, and
    // nine steps give 143.5, drawn at 143.
    EXPECT_EQ(fourthSmall[1], (PreviewMark{131, 12}));
    EXPECT_EQ(fourthSmall.back(), (PreviewMark{143, 68}));
    EXPECT_GT(small.marks.size(), big.marks.size());
    for (const PreviewMark& m : small.marks)
        EXPECT_LT(m.y, H);
}

TEST(ProfileDisplayOptions, ThicknessListAndButtonLine)
{
    // The list index is the thickness minus one for 1 to 4 pixels, and -1, no selection, for other
    // stored values. The way back clamps instead, so index -1 gives 1 pixel and index 9 gives 4.
    const struct {
        int pixels, index;
    } stored[] = {{1, 0}, {2, 1}, {4, 3}, {0, -1}, {5, -1}, {-3, -1}};
    for (const auto& c : stored)
        EXPECT_EQ(thicknessListIndex(c.pixels), c.index) << c.pixels;
    EXPECT_EQ(thicknessFromListIndex(0), 1);
    EXPECT_EQ(thicknessFromListIndex(3), 4);
    EXPECT_EQ(thicknessFromListIndex(-1), 1);
    EXPECT_EQ(thicknessFromListIndex(9), 4);

    // The line runs from x 3 to the width less 5, here 95. The flag tilts it 4 pixels up on the
    // left and 4 down on the right, and the pen is capped at 4.
    EXPECT_EQ(colourButtonLine(100, 3, false), (ColourButtonLine{3, 10, 95, 10, 3}));
    EXPECT_EQ(colourButtonLine(100, 2, true), (ColourButtonLine{3, 6, 95, 14, 2}));
    EXPECT_EQ(colourButtonLine(100, 40, false).penWidth, 4);
    // 4 - 5 would put the right end left of the start, so it is held at 3.
    EXPECT_EQ(colourButtonLine(4, 1, false).x2, 3);
    EXPECT_EQ(emptyCustomColours()[15], rgb(255, 255, 255));
}

} // namespace
} // namespace z31
