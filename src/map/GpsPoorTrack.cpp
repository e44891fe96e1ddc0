#include "map/GpsPoorTrack.h"

#include "gps/GpsPoorStretches.h"

#include <algorithm>
#include <cmath>

namespace z31 {

Tick gpsPoorTrackKeepMs(const QualitySettings& settings) { return gpsPoorMs(settings) + 3000; }

void GpsPoorTrack::addBar(Tick tick, BarTags tags, const BarEnds& ends)
{
    if (tags == BarTags::SequenceStart) {
        sequenceOpen_ = false;
        return;
    }
    // A first bar has no segment before it; every bar after it joins the one before.
    const bool joined = sequenceOpen_ && tags == BarTags::NextBar && !recent_.empty();
    sequenceOpen_ = true;
    recent_.push_back({tick, (ends.leftEasting + ends.rightEasting) / 2.0,
                       (ends.leftNorthing + ends.rightNorthing) / 2.0, joined, false});
    // The bar before the oldest kept one is the start of its segment: one more
    // is kept than the time alone asks for.
    while (recent_.size() > 2 && ticksSince(tick, recent_[1].tick) > keepMs_)
        recent_.pop_front();
}

std::vector<PoorSegment> GpsPoorTrack::mark(Tick start, Tick lastPoor)
{
    const Tick span = ticksSince(lastPoor, start);
    const auto poor = [&](Tick t) { return ticksSince(t, start) <= span; };
    std::vector<PoorSegment> added;
    for (std::size_t i = 1; i < recent_.size(); ++i) {
        Bar& b = recent_[i];
        const Bar& a = recent_[i - 1];
        if (!b.joined || b.marked || !(poor(a.tick) || poor(b.tick)))
            continue;
        b.marked = true;
        added.push_back({a.easting, a.northing, b.easting, b.northing});
    }
    segments_.insert(segments_.end(), added.begin(), added.end());
    return added;
}

void poorSegmentMarks(MarkBuilder& builder, const MapView& map, const PoorSegment& s)
{
    poorSegmentMarks(builder, map.barToMapPixels(s.fromEasting, s.fromNorthing, s.toEasting, s.toNorthing));
}

void poorSegmentMarks(MarkBuilder& builder, const PixelBar& p)
{
    const double dx = p[2] - p[0], dy = p[3] - p[1];
    const double length = std::hypot(dx, dy);
    if (length < 1.0) {
        builder.line(p[0], p[1], p[2] + 1, p[3], MarkPen::GpsPoor);
        return;
    }
    // Each segment starts with a dash, so a stretch walked slowly still shows
    // one at every fix; the end point of a dash is not drawn (GDI lines).
    const auto at = [&](double d, int axis) {
        return static_cast<int>(std::lround(p[axis] + (axis == 0 ? dx : dy) * std::min(d, length) / length));
    };
    for (double d = 0.0; d < length; d += GPS_POOR_DASH + GPS_POOR_GAP)
        builder.line(at(d, 0), at(d, 1), at(d + GPS_POOR_DASH, 0), at(d + GPS_POOR_DASH, 1), MarkPen::GpsPoor);
}

} // namespace z31
