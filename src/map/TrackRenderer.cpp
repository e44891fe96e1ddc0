/*
 * Turns each GPS fix into a FixDrawing, the list of what to paint and which bar records to write.
 * mapTrackStep is the way in: outside the positions view it closes the reading interval first,
 * because onPositionFix, through placeBar and fillFromBanks, colours the band from the bank just
 * finished. Within a fix the view moves first, then the bar and its marks are placed, then the
 * edge is judged, and the live tiles and cursor come last. The previous bar is held twice, in
 * pixels for drawing (bars_.prevBar) and in map units for placing readings (prevEnds_).
 */
#include "map/TrackRenderer.h"

#include "config/SettingValues.h"

#include <algorithm>

namespace z31 {

// The tile arrays and the cursor's position and lines keep their values from an earlier fix, so
// they may be read only when the flag beside them is set.
void FixDrawing::clear()
{
    firstPosition = false;
    ensureViewTiles = false;
    marks.clear();
    composeLiveView = false;
    drawCursor = false;
    readings.clear();
    bars.clear();
    trackAtEdge = false;
}

TrackRenderer::TrackRenderer(MapView& map, const SurveyConfig& config, const ReadingBanks& banks)
    : map_(map), config_(config), banks_(banks)
{
}

void TrackRenderer::startRun()
{
    mode_ = barPlacementModeFor(config_.gpsOffsetY);
    bars_.reset();
}

void TrackRenderer::resetBarTrack() { bars_.reset(); }

// onPositionFix returns a reference to the one drawing_ that its next call clears, so each result
// is copied into the vector. A first fix can give two drawings: the map placed, then the same fix
// followed.
std::vector<FixDrawing> mapTrackStep(TrackRenderer* renderer, ReadingBanks& banks, const TrackStep& step,
                                     double northing, double easting, const TrackContext& ctx)
{
    const bool recording = ctx.runState == RunState::Logging;
    std::vector<FixDrawing> drawings;
    if (step.firstFix && renderer)
        drawings.push_back(renderer->onPositionFix(recording, northing, easting, 0.0, ctx.mapVisible));
    if (!ctx.displayEnabled)
        return drawings;
    if (ctx.colourMapView != VIEW_POSITIONS)
        banks.closeInterval(recording, ctx.instrumentEnabled);
    if (!ctx.reviewMode && renderer)
        drawings.push_back(renderer->onPositionFix(recording, northing, easting, step.distance, ctx.mapVisible));
    return drawings;
}

const FixDrawing& TrackRenderer::onPositionFix(bool recording, double northing, double easting, double distance,
                                               bool mapVisible)
{
    drawing_.clear();
    const auto setCursor = [this] {
        drawing_.drawCursor = true;
        drawing_.cursorX = map_.cursorX;
        drawing_.cursorY = map_.cursorY;
        drawing_.cursor = cursorLines(map_.cursorX, map_.cursorY, config_.cursorSize);
    };

    if (!map_.mapStarted) {
        const FirstPlacement first = map_.placeFirstPosition(easting, northing);
        drawing_.firstPosition = true;
        drawing_.firstTiles = first.tiles;
        setCursor();
        return drawing_;
    }

    const FollowResult follow = map_.followPosition(easting, northing);
    drawing_.ensureViewTiles = follow.anchorChanged;
    drawing_.viewTiles = follow.ensureTiles;

    // A fix without movement places no bar and leaves the previous one standing, so the next
    // moving fix joins up with that bar.
    if (recording && distance > 0.0)
        placeBar(easting, northing);

    // Drawing goes on at the edge; the run control warns at the next Pause
    // and refuses Go until the map size is increased. The edge is judged on
    // the tiles before this fix's view is composed.
    drawing_.trackAtEdge = !map_.tileRange().withinLimits();

    if (mapVisible) {
        drawing_.composeLiveView = true;
        drawing_.liveTiles = map_.composeTiles(MapViewKind::Live);
        setCursor();
    }

    map_.lastX = follow.x;
    map_.lastY = follow.y;
    return drawing_;
}

void TrackRenderer::placeBar(double easting, double northing)
{
    const BarPlacement p = bars_.place(easting, northing, BarGeometry::fromConfig(config_), mode_);
    // The start of a sequence leaves only a record with default ends: no mark is made, and the
    // previous bar stays as it was.
    if (p.kind == BarPlacement::Kind::SequenceStart) {
        recordBar(BarTags::SequenceStart, {});
        return;
    }

    const bool colourMap = config_.colourMapView != VIEW_POSITIONS;
    MarkBuilder marks(map_, drawing_.marks);
    const PixelBar bar = toPixels(p.bar);
    // Here one fix yields two bars. Both are recorded, the earlier one first, and the band or the
    // marks cover both; later fixes add one bar each.
    if (p.kind == BarPlacement::Kind::FirstBars) {
        recordBar(BarTags::FirstBar, p.firstBar);
        recordBar(BarTags::NextBar, p.bar);
        const PixelBar first = toPixels(p.firstBar);
        if (colourMap) {
            fillFromBanks(bar, first, p.bar, p.firstBar);
        } else {
            marks.swathBar(first, config_.positionSize);
            marks.swathBar(bar, config_.positionSize);
        }
    } else {
        recordBar(BarTags::NextBar, p.bar);
        if (colourMap)
            fillFromBanks(bar, bars_.prevBar, p.bar, prevEnds_);
        else
            marks.swathBar(bar, config_.positionSize);
    }
    // Both forms must advance together, or the band and its readings would start from different
    // bars.
    bars_.prevBar = bar;
    prevEnds_ = p.bar;
}

void TrackRenderer::fillFromBanks(const PixelBar& bar, const PixelBar& previous, const BarEnds& ends,
                                  const BarEnds& previousEnds)
{
    // No reading since the previous fix: a white gap, the bar still moves on.
    if (banks_.finishedAvailable != 1)
        return;
    const std::size_t which = static_cast<std::size_t>(banks_.finishedBank & 1);
    const auto& classes = banks_.bank[which];
    const int lastIndex = std::clamp(banks_.finishedLastIndex, 0, READING_BANK_SIZE - 1);
    MarkBuilder(map_, drawing_.marks).fillBetweenBars(bar, previous, classes.data(), lastIndex + 1, lastIndex);

    const double e0 = (previousEnds.leftEasting + previousEnds.rightEasting) / 2.0;
    const double n0 = (previousEnds.leftNorthing + previousEnds.rightNorthing) / 2.0;
    const double e1 = (ends.leftEasting + ends.rightEasting) / 2.0;
    const double n1 = (ends.leftNorthing + ends.rightNorthing) / 2.0;
    const int count = lastIndex + 1;
    for (int i = 0; i < count; ++i) {
        const auto& v = banks_.values[which][static_cast<std::size_t>(i)];
        // Each reading sits in the middle of its share of the way: 5 readings fall at 0.1, 0.3,
        // 0.5, 0.7 and 0.9, never on a bar itself.
        const double f = (i + 0.5) / count;
        drawing_.readings.push_back({e0 + f * (e1 - e0), n0 + f * (n1 - n0), v[0], v[1]});
    }
}

PixelBar TrackRenderer::toPixels(const BarEnds& b) const
{
    return map_.barToMapPixels(b.leftEasting, b.leftNorthing, b.rightEasting, b.rightNorthing);
}

void TrackRenderer::recordBar(BarTags tags, const BarEnds& ends) { drawing_.bars.push_back({tags, ends}); }

} // namespace z31
