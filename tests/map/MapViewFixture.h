// A map view on 400 x 400 tiles (a 402 x 402 window) at the default map size
// of 40 units, so one map unit is exactly 10 pixels; cursor band 15 % = 60 px.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsTrack.h"
#include "map/MapView.h"

#include <gtest/gtest.h>

namespace z31::testing {

class MapViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        track.originEasting = 500000.0;
        track.originNorthing = 4000000.0;
        track.extentMinEasting = track.extentMaxEasting = track.originEasting;
        track.extentMinNorthing = track.extentMaxNorthing = track.originNorthing;
        view.setWindowSize(402, 402);
        view.resetMap();
    }

    // Survey coordinates of a point `east`, `north` map units from the origin.
    double e(double east) const { return track.originEasting + east; }
    double n(double north) const { return track.originNorthing + north; }

    // The live anchor and the live bounds describe the same window: the view's
    // left edge is the anchor tile's left edge plus the offset, its top edge
    // the anchor tile's top edge minus the offset, and the anchor is the tile
    // that holds the window's top-left corner. (Right and bottom keep the
    // distance the first placement gave them until a recentre.)
    void expectLiveViewConsistent() const
    {
        const MapAnchor& a = view.liveAnchor();
        const ViewBounds& b = view.bounds();
        const int tw = view.tileWidth(), th = view.tileHeight();
        EXPECT_EQ(b.viewLeft, tileLeft(a.anchorColumn, tw) + a.anchorOffsetX);
        EXPECT_EQ(b.viewTop, tileBottom(a.anchorRow, th) + th - a.anchorOffsetY);
        EXPECT_GE(a.anchorOffsetX, 0);
        EXPECT_LE(a.anchorOffsetX, tw);
        EXPECT_GE(a.anchorOffsetY, 0);
        EXPECT_LE(a.anchorOffsetY, th);
    }

    // Runs one later fix the way the renderer does: follow, then remember it.
    FollowResult fix(double east, double north)
    {
        const FollowResult r = view.followPosition(e(east), n(north));
        view.lastX = r.x;
        view.lastY = r.y;
        return r;
    }

    SurveyConfig cfg;
    GpsTrack track;
    MapView view{cfg, track};
};

} // namespace z31::testing
