// Scales, the pixel rows of a reading, the bars and the live curve column.
#include "instrument/Em31Decoder.h"
#include "profiles/BarDisplay.h"
#include "profiles/CurveTrace.h"
#include "profiles/ProfileScales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace z31;

namespace {

// Status '$': vertical dipole, range 100 (f = -0.025); '\x04': horizontal,
// range 100; '\x08': horizontal, range 1000 (f = -0.25); '3': a vertical
// battery frame (range 10, volts).
ProfilePoints pointsOf(const std::string& frame, const ProfileScales& s, const SurveyConfig& cfg)
{
    ProfileSlots slots;
    const Em31Reading r = DecodeEm31Frame(frame, cfg, slots);
    return readingProfilePoints(r, slots, s, cfg);
}

std::vector<int> rows(const GridTable& t) { return std::vector<int>(t.begin() + 1, t.begin() + t[0] + 1); }

TEST(ProfileScales, FactorsTablesAndZeroSegment)
{
    SurveyConfig cfg; // 0..500 mS/m, -25..25 ppt
    ProfileScales s = profileScalesFor(cfg, 180, 100);
    EXPECT_DOUBLE_EQ(s.curveScaleConductivity, 0.36);
    EXPECT_DOUBLE_EQ(s.curveScaleInphase, 3.6);
    EXPECT_DOUBLE_EQ(s.barScaleConductivity, 0.2);
    EXPECT_DOUBLE_EQ(s.barScaleInphase, 2.0);
    EXPECT_EQ(rows(s.curveGrid.table), (std::vector<int>{143, 107, 71, 35}));
    EXPECT_EQ(s.curveGrid.sign, SCALE_POSITIVE);
    EXPECT_EQ(s.barGridConductivity.sign, SCALE_POSITIVE);
    EXPECT_EQ(s.barGridInphase.sign, SCALE_SPANS_ZERO);
    EXPECT_EQ(s.barGridInphase.table[1], 50);
    // Component Both: the zero segment on the conductivity scale, at its bottom.
    EXPECT_EQ(s.curveZeroRow, 180);
    EXPECT_FALSE(s.curveZeroIsZeroLine);

    cfg.gridLinesFor = 1; // "Inphase"
    cfg.component = 1;    // "Inphase"
    s = profileScalesFor(cfg, 180, 100);
    EXPECT_EQ(rows(s.curveGrid.table), (std::vector<int>{90, 67, 45, 22, 112, 135, 157}));
    EXPECT_EQ(s.curveGrid.sign, SCALE_SPANS_ZERO);
    EXPECT_EQ(s.curveZeroRow, 90);
    EXPECT_TRUE(s.curveZeroIsZeroLine);

    cfg.conductivityMin = cfg.conductivityMax = 40; // nothing forbids it in the dialog
    s = profileScalesFor(cfg, 180, 100);
    EXPECT_EQ(s.curveScaleConductivity, 0.0);
    EXPECT_EQ(s.barScaleConductivity, 0.0);
    EXPECT_EQ(s.barGridConductivity.table[0], 4);
}

TEST(ProfilePoints, RowsOfAReadingOnEveryWindow)
{
    SurveyConfig cfg;
    const ProfileScales s = profileScalesFor(cfg, 180, 100);

    // 100 mS/m and 0.30 ppt on the vertical dipole.
    ProfilePoints p = pointsOf("T$-4000-0120", s, cfg);
    EXPECT_EQ(p.curveValid, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(p.curveRow[0], 144);          // (500 - 100) * 0.36
    EXPECT_EQ(p.curveRow[1], 180);          // from the cleared value 0, not drawn
    EXPECT_EQ(p.curveRow[2], 88);           // (25 - 0.3) * 3.6 = 88.92
    EXPECT_EQ(p.conductivityBarTop[0], 80); // (500 - 100) * 0.2
    EXPECT_EQ(p.inphaseBarTop[0], 49);      // (25 - 0.3) * 2 = 49.4
    EXPECT_EQ(p.conductivityBarValid, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(p.inphaseBarValid, (std::array<bool, 2>{true, false}));
    EXPECT_FALSE(p.batteryFrame);

    // 600 mS/m on the horizontal dipole (range 1000): above the window's top.
    p = pointsOf("T\x08-2400-0120", s, cfg);
    EXPECT_EQ(p.curveValid, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(p.curveRow[1], -36);
    EXPECT_EQ(p.conductivityBarTop[1], -20);

    // Component Inphase: the inphase entry only.
    SurveyConfig inphase;
    inphase.component = 1;
    p = pointsOf("T$-4000-0120", profileScalesFor(inphase, 180, 100), inphase);
    EXPECT_EQ(p.curveValid, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(p.curveRow[2], 0); // 25 ppt at the top

    // A battery frame carries volts, not readings: nothing valid.
    p = pointsOf("T3-4800-4760", s, cfg);
    EXPECT_TRUE(p.batteryFrame);
    EXPECT_EQ(p.curveValid, (std::array<bool, 4>{}));
    EXPECT_EQ(p.conductivityBarValid, (std::array<bool, 2>{}));
    EXPECT_EQ(p.inphaseBarValid, (std::array<bool, 2>{}));
}

TEST(BarSlotGeometry, PlacesFromTheWindowWidth)
{
    // u = 52 / 21 = 2.476: width trunc(22.79) = 22, first at trunc(2.98) = 2,
    // second at trunc(2 + 22 + 2.476) = 26.
    EXPECT_EQ(barGeometry(54), (BarSlotGeometry{22, {2, 26}}));
    // u = 78 / 21 = 3.714: width trunc(33.93) = 33, first 4, second trunc(40.71).
    EXPECT_EQ(barGeometry(80), (BarSlotGeometry{33, {4, 40}}));
}

TEST(BarDisplay, BarsGrowFromTheBaselineOfTheirScale)
{
    SurveyConfig cfg;
    cfg.inphaseMin = -50;
    cfg.inphaseMax = 0;
    ProfileScales s = profileScalesFor(cfg, 180, 100);
    BarDisplay q(BarQuantity::Conductivity), i(BarQuantity::Inphase);
    std::array<BarBox, BAR_SLOTS> boxes{};
    EXPECT_EQ(q.boxes(s, 52, 100, boxes), 0); // nothing drawn yet
    EXPECT_FALSE(q.barsDrawn());

    const ProfilePoints p = pointsOf("T$-4000 4000", s, cfg); // 100 mS/m, -10 ppt
    EXPECT_TRUE(q.show(p));
    EXPECT_TRUE(i.show(p));
    ASSERT_EQ(q.boxes(s, 52, 100, boxes), 1);
    EXPECT_EQ(boxes[0], (BarBox{2, 80, 24, 100, 0})); // up from the bottom
    ASSERT_EQ(i.boxes(s, 52, 100, boxes), 1);
    EXPECT_EQ(boxes[0], (BarBox{2, 20, 24, 0, 2})); // down from the top to (0 + 10) * 2

    cfg.inphaseMin = -25;
    cfg.inphaseMax = 25;
    s = profileScalesFor(cfg, 180, 100);
    i.show(pointsOf("T\x04-4000-4000", s, cfg)); // horizontal, 10 ppt
    ASSERT_EQ(i.boxes(s, 52, 100, boxes), 1);
    EXPECT_EQ(boxes[0], (BarBox{26, 30, 48, 50, 3})); // from the zero line at 50 up to (25 - 10) * 2

    // A battery frame leaves the bars as they were.
    EXPECT_FALSE(i.show(pointsOf("T3-4800-4760", s, cfg)));
    ASSERT_EQ(i.boxes(s, 52, 100, boxes), 1);
    EXPECT_EQ(boxes[0].left, 26);

    i.clear();
    EXPECT_FALSE(i.barsDrawn());
    EXPECT_EQ(i.boxes(s, 52, 100, boxes), 0);
}

TEST(CurveTrace, ColumnOfEachRecordedReading)
{
    SurveyConfig cfg;
    cfg.gridLinesFor = 1;
    const ProfileScales s = profileScalesFor(cfg, 180, 100);
    CurveTrace trace;

    CurveColumn c = trace.advance(pointsOf("T$-4000-0120", s, cfg), s, 200);
    EXPECT_EQ(c.x, 190);
    EXPECT_EQ(c.scrollFrom, 2);
    EXPECT_EQ(c.scrollWidth, 189); // columns 2..190 to 0..188
    EXPECT_EQ(c.eraseLeft, 189);
    EXPECT_EQ(c.eraseRight, 192);
    EXPECT_EQ(c.segmentLeft, 189);
    EXPECT_EQ(c.segmentRight, 191);
    EXPECT_EQ(c.zeroRow, 180);
    EXPECT_FALSE(c.zeroIsZeroLine);
    EXPECT_EQ(std::vector<int>(c.gridRows.begin(), c.gridRows.begin() + c.gridCount),
              (std::vector<int>{90, 67, 45, 22, 112, 135, 157}));
    // First reading: points, entries 0 and 2 of the vertical dipole.
    ASSERT_EQ(c.strokeCount, 2);
    EXPECT_EQ(c.strokes[0], (CurveStroke{0, true, 190, 144, 190, 144}));
    EXPECT_EQ(c.strokes[1], (CurveStroke{2, true, 190, 88, 190, 88}));

    // Next reading: lines from 2 pixels left at the previous rows.
    c = trace.advance(pointsOf("T$-2000-0120", s, cfg), s, 200); // 50 mS/m
    ASSERT_EQ(c.strokeCount, 2);
    EXPECT_EQ(c.strokes[0], (CurveStroke{0, false, 188, 144, 190, 162}));
    EXPECT_EQ(c.strokes[1], (CurveStroke{2, false, 188, 88, 190, 88}));

    // The dipole switched: the horizontal entries start with points.
    c = trace.advance(pointsOf("T\x04-4000-0120", s, cfg), s, 200);
    ASSERT_EQ(c.strokeCount, 2);
    EXPECT_EQ(c.strokes[0], (CurveStroke{1, true, 190, 144, 190, 144}));
    EXPECT_EQ(c.strokes[1].entry, 3);
    EXPECT_TRUE(trace.hasPrevious(0)); // kept while not drawn

    // A recorded battery frame scrolls but draws nothing and ends the lines.
    c = trace.advance(pointsOf("T3-4800-4760", s, cfg), s, 200);
    EXPECT_EQ(c.strokeCount, 0);
    EXPECT_EQ(c.x, 190);
    c = trace.advance(pointsOf("T$-4000-0120", s, cfg), s, 200);
    ASSERT_EQ(c.strokeCount, 2);
    EXPECT_TRUE(c.strokes[0].point);

    trace.reset(); // Go, New Station
    c = trace.advance(pointsOf("T$-4000-0120", s, cfg), s, 200);
    EXPECT_TRUE(c.strokes[0].point);
    EXPECT_TRUE(c.strokes[1].point);
}

} // namespace
