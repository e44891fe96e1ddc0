#include "map/BarTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace z31 {
namespace {

using Kind = BarPlacement::Kind;

constexpr double EPS = 1e-9;

BarGeometry geometryFor(int swathIndex, double offsetX, double offsetY)
{
    SurveyConfig cfg;
    setDefaults(cfg);
    cfg.mapSwathIndex = swathIndex;
    cfg.gpsOffsetX = offsetX;
    cfg.gpsOffsetY = offsetY;
    recomputeDerived(cfg);
    return BarGeometry::fromConfig(cfg);
}

void expectBar(const BarEnds& b, double le, double ln, double re, double rn)
{
    EXPECT_NEAR(b.leftEasting, le, EPS);
    EXPECT_NEAR(b.leftNorthing, ln, EPS);
    EXPECT_NEAR(b.rightEasting, re, EPS);
    EXPECT_NEAR(b.rightNorthing, rn, EPS);
}

double centreEasting(const BarEnds& b) { return 0.5 * (b.leftEasting + b.rightEasting); }
double centreNorthing(const BarEnds& b) { return 0.5 * (b.leftNorthing + b.rightNorthing); }

TEST(BarGeometry, FromSwathAndOffsets)
{
    const BarGeometry centred = geometryFor(2, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(centred.halfWidthLeft, 0.5);
    EXPECT_DOUBLE_EQ(centred.halfWidthRight, 0.5);
    // The default antenna offset: left 0.2, right 0.8.
    const BarGeometry def = geometryFor(2, -0.3, 1.5);
    EXPECT_NEAR(def.halfWidthLeft, 0.2, EPS);
    EXPECT_NEAR(def.halfWidthRight, 0.8, EPS);
    EXPECT_DOUBLE_EQ(def.alongOffset, 1.5);
    const BarGeometry wide = geometryFor(7, 1.0, 0.0); // 10 units wide
    EXPECT_DOUBLE_EQ(wide.halfWidthLeft, 6.0);
    EXPECT_DOUBLE_EQ(wide.halfWidthRight, 4.0);

    EXPECT_EQ(barPlacementModeFor(0.0), BarPlacementMode::Extrapolating);
    EXPECT_EQ(barPlacementModeFor(-2.0), BarPlacementMode::Extrapolating);
    EXPECT_EQ(barPlacementModeFor(0.01), BarPlacementMode::TrackFollowing);
}

TEST(BarTrackExtrapolating, CentredBarsAcrossTheLastStep)
{
    const BarGeometry g = geometryFor(2, 0.0, 0.0);
    BarTrack t;
    BarPlacement p = t.place(100.0, 200.0, g, BarPlacementMode::Extrapolating);
    EXPECT_EQ(p.kind, Kind::SequenceStart);
    EXPECT_EQ(t.barState, 1);

    // Moving east: left is north.
    p = t.place(101.0, 200.0, g, BarPlacementMode::Extrapolating);
    ASSERT_EQ(p.kind, Kind::FirstBars);
    expectBar(p.firstBar, 100.0, 200.5, 100.0, 199.5);
    expectBar(p.bar, 101.0, 200.5, 101.0, 199.5);
    EXPECT_EQ(t.barState, 2);

    // Moving north-east: the bar is perpendicular to this step.
    p = t.place(102.0, 201.0, g, BarPlacementMode::Extrapolating);
    ASSERT_EQ(p.kind, Kind::NextBar);
    const double h = 0.5 / std::sqrt(2.0);
    expectBar(p.bar, 102.0 - h, 201.0 + h, 102.0 + h, 201.0 - h);
    EXPECT_EQ(t.barState, 3);
    EXPECT_DOUBLE_EQ(t.refEasting, 102.0);
    EXPECT_DOUBLE_EQ(t.refNorthing, 201.0);

    // Moving west: left is south.
    p = t.place(101.0, 201.0, g, BarPlacementMode::Extrapolating);
    expectBar(p.bar, 101.0, 200.5, 101.0, 201.5);
}

TEST(BarTrackExtrapolating, DefaultOffsetPutsTheBarRightOfTheTrack)
{
    const BarGeometry g = geometryFor(2, -0.3, 0.0);
    BarTrack t;
    t.place(0.0, 0.0, g, BarPlacementMode::Extrapolating);
    // Moving north: left is west; left extent 0.2, right 0.8.
    const BarPlacement p = t.place(0.0, 2.0, g, BarPlacementMode::Extrapolating);
    expectBar(p.firstBar, -0.2, 0.0, 0.8, 0.0);
    expectBar(p.bar, -0.2, 2.0, 0.8, 2.0);
    EXPECT_NEAR(centreEasting(p.bar), 0.3, EPS);
}

TEST(BarTrackExtrapolating, NegativeOffsetPlacesBarsAhead)
{
    const BarGeometry g = geometryFor(2, 0.0, -2.0);
    BarTrack t;
    t.place(0.0, 0.0, g, BarPlacementMode::Extrapolating);
    BarPlacement p = t.place(1.0, 0.0, g, BarPlacementMode::Extrapolating);
    EXPECT_NEAR(centreEasting(p.firstBar), 2.0, EPS);
    EXPECT_NEAR(centreEasting(p.bar), 3.0, EPS);
    // Turning south: two units ahead along the new step.
    p = t.place(1.0, -3.0, g, BarPlacementMode::Extrapolating);
    EXPECT_NEAR(centreEasting(p.bar), 1.0, EPS);
    EXPECT_NEAR(centreNorthing(p.bar), -5.0, EPS);
}

TEST(BarTrackExtrapolating, ResetStartsANewSequence)
{
    const BarGeometry g = geometryFor(2, 0.0, 0.0);
    BarTrack t;
    t.place(0.0, 0.0, g, BarPlacementMode::Extrapolating);
    t.place(1.0, 0.0, g, BarPlacementMode::Extrapolating);
    t.place(2.0, 0.0, g, BarPlacementMode::Extrapolating);
    t.reset();
    EXPECT_EQ(t.place(5.0, 0.0, g, BarPlacementMode::Extrapolating).kind, Kind::SequenceStart);
    // The first bar of the new sequence sits at the fix after the reset, not before it.
    const BarPlacement p = t.place(5.0, 1.0, g, BarPlacementMode::Extrapolating);
    ASSERT_EQ(p.kind, Kind::FirstBars);
    expectBar(p.firstBar, 4.5, 0.0, 5.5, 0.0);
}

TEST(BarTrackExtrapolating, SamePlaceTwiceGivesAPointBarNotNaN)
{
    const BarGeometry g = geometryFor(2, 0.0, -1.0);
    BarTrack t;
    t.place(3.0, 4.0, g, BarPlacementMode::Extrapolating);
    const BarPlacement p = t.place(3.0, 4.0, g, BarPlacementMode::Extrapolating);
    expectBar(p.bar, 3.0, 4.0, 3.0, 4.0);
}

TEST(BarTrackFollowing, ThreeUnitsBehindOnFixesOneUnitApart)
{
    const BarGeometry g = geometryFor(2, 0.0, 3.0);
    BarTrack t;
    std::vector<BarPlacement> got;
    for (int k = 0; k < 8; ++k)
        got.push_back(t.place(k, 0.0, g, BarPlacementMode::TrackFollowing));

    EXPECT_EQ(got[0].kind, Kind::SequenceStart);
    ASSERT_EQ(got[1].kind, Kind::FirstBars);
    // Extrapolated backwards from the first recorded fix while the track is shorter than 3.
    EXPECT_NEAR(centreEasting(got[1].firstBar), -3.0, EPS);
    EXPECT_NEAR(centreEasting(got[1].bar), -2.0, EPS);
    EXPECT_NEAR(centreEasting(got[2].bar), -1.0, EPS);
    // From the fourth recorded fix on, on the track three units behind.
    for (int k = 3; k < 8; ++k) {
        ASSERT_EQ(got[k].kind, Kind::NextBar);
        EXPECT_NEAR(centreEasting(got[k].bar), k - 3.0, EPS) << "fix " << k;
        expectBar(got[k].bar, k - 3.0, 0.5, k - 3.0, -0.5);
    }
}

TEST(BarTrackFollowing, FollowsTheTrackRoundACorner)
{
    const BarGeometry g = geometryFor(2, 0.0, 3.0);
    BarTrack t;
    // East along y = 0 to (10, 0), then north.
    for (int k = 0; k <= 10; ++k)
        t.place(k, 0.0, g, BarPlacementMode::TrackFollowing);
    BarPlacement p = t.place(10.0, 1.0, g, BarPlacementMode::TrackFollowing);
    // Two units back along the east-going segment, across it (left is north).
    expectBar(p.bar, 8.0, 0.5, 8.0, -0.5);
    p = t.place(10.0, 2.0, g, BarPlacementMode::TrackFollowing);
    expectBar(p.bar, 9.0, 0.5, 9.0, -0.5);
    p = t.place(10.0, 3.5, g, BarPlacementMode::TrackFollowing);
    // Half a unit up the north-going segment, across it (left is west).
    expectBar(p.bar, 9.5, 0.5, 10.5, 0.5);
}

TEST(BarTrackFollowing, HistoryStaysBoundedAndBarsStayOnTheTrack)
{
    // Steps of 0.05 with the antenna 3 ahead: the bar needs 60 fixes of history,
    // more than the 40 kept, so the oldest part is extrapolated from entry 0.
    // On a straight track that is still exactly 3 behind.
    const BarGeometry g = geometryFor(2, 0.0, 3.0);
    BarTrack t;
    for (int k = 0; k < 400; ++k) {
        const double x = 0.05 * k;
        const BarPlacement p = t.place(x, 7.0, g, BarPlacementMode::TrackFollowing);
        ASSERT_LE(t.histCount, BarTrack::HISTORY_LIMIT);
        ASSERT_GE(t.histCount, 1);
        EXPECT_DOUBLE_EQ(t.histDistance[0], 0.0);
        EXPECT_NEAR(t.trackLength, t.histDistance[t.histCount - 1], EPS);
        EXPECT_DOUBLE_EQ(t.histEasting[t.histCount - 1], x);
        if (k >= 1) {
            ASSERT_NEAR(centreEasting(p.bar), x - 3.0, 1e-7) << "fix " << k;
        }
    }
}

TEST(BarTrackFollowing, OldSegmentsAreDroppedOnceTheBarPassesThem)
{
    // Fixes one unit apart with the antenna 3 ahead: the bar falls on the
    // fourth newest segment, so the history keeps only the last few fixes.
    const BarGeometry g = geometryFor(2, 0.0, 3.0);
    BarTrack t;
    for (int k = 0; k < 30; ++k)
        t.place(k, 0.0, g, BarPlacementMode::TrackFollowing);
    EXPECT_LT(t.histCount, BarTrack::HISTORY_KEEP_FROM + 2);
    EXPECT_DOUBLE_EQ(t.histEasting[t.histCount - 1], 29.0);
    EXPECT_NEAR(t.trackLength, t.histCount - 1.0, EPS);

    t.reset();
    EXPECT_EQ(t.histCount, 0);
    EXPECT_EQ(t.place(100.0, 0.0, g, BarPlacementMode::TrackFollowing).kind, Kind::SequenceStart);
    EXPECT_EQ(t.histCount, 1);
}

} // namespace
} // namespace z31
