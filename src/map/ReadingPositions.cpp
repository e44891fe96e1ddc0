#include "map/ReadingPositions.h"

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

// Closer fixes than this are the antenna standing still.
constexpr double STANDING_METRES = 1e-6;

} // namespace

LineTrack::LineTrack(std::vector<TrackFix> fixes, AntennaOffsets offsets, Tick maxGapMs)
    : offsets_(offsets), maxGap_(maxGapMs)
{
    if (fixes.empty())
        return;
    base_ = fixes.front().tick;
    fixes_.reserve(fixes.size());
    for (const TrackFix& f : fixes)
        fixes_.push_back({relative(f.tick), f.easting, f.northing, 0.0});
    std::stable_sort(fixes_.begin(), fixes_.end(), [](const Fix& a, const Fix& b) { return a.time < b.time; });
    for (std::size_t i = 1; i < fixes_.size(); ++i) {
        Fix& f = fixes_[i];
        const Fix& p = fixes_[i - 1];
        f.distance = p.distance + std::hypot(f.easting - p.easting, f.northing - p.northing);
        const auto gap = static_cast<Tick>(f.time - p.time);
        if (gap > longestGap_) {
            longestGap_ = gap;
            longestGapStart_ = static_cast<Tick>(base_ + static_cast<Tick>(p.time));
        }
    }
}

std::int64_t LineTrack::relative(Tick tick) const
{
    // Signed 32-bit difference: a tick up to 24 days either side of the
    // line's first fix, across a wrap of the counter.
    return static_cast<std::int32_t>(tick - base_);
}

LineTrack::Direction LineTrack::ownDirection(std::size_t segment) const
{
    const Fix& a = fixes_[segment];
    const Fix& b = fixes_[segment + 1];
    const double dx = b.easting - a.easting;
    const double dy = b.northing - a.northing;
    const double length = std::hypot(dx, dy);
    if (!(length > STANDING_METRES))
        return {};
    return {true, dx / length, dy / length};
}

LineTrack::Direction LineTrack::directionOf(std::size_t segment) const
{
    for (std::size_t i = segment + 1; i-- > 0;) {
        if (const Direction d = ownDirection(i); d.known)
            return d;
    }
    for (std::size_t i = segment + 1; i + 1 < fixes_.size(); ++i) {
        if (const Direction d = ownDirection(i); d.known)
            return d;
    }
    return {};
}

ReadingPlace LineTrack::place(Tick readingTick) const
{
    ReadingPlace out;
    if (fixes_.empty())
        return out;
    const std::int64_t t = relative(readingTick);
    if (t < fixes_.front().time) {
        out.outcome = PlaceOutcome::BeforeFirstFix;
        return out;
    }
    if (t > fixes_.back().time) {
        out.outcome = PlaceOutcome::AfterLastFix;
        return out;
    }

    // The antenna: on the segment whose fixes bracket the reading.
    double ax = fixes_.front().easting;
    double ay = fixes_.front().northing;
    double along = 0.0; // track distance of the antenna
    std::size_t segment = 0;
    bool single = fixes_.size() == 1;
    if (!single) {
        const auto upper =
            std::upper_bound(fixes_.begin(), fixes_.end(), t, [](std::int64_t v, const Fix& f) { return v < f.time; });
        // A reading on the last fix belongs to the last segment.
        std::size_t next = std::min<std::size_t>(static_cast<std::size_t>(upper - fixes_.begin()), fixes_.size() - 1);
        segment = next - 1;
        const Fix& a = fixes_[segment];
        const Fix& b = fixes_[next];
        if (b.time - a.time > static_cast<std::int64_t>(maxGap_)) {
            out.outcome = PlaceOutcome::InGpsGap;
            return out;
        }
        const double f = b.time > a.time ? double(t - a.time) / double(b.time - a.time) : 1.0;
        ax = a.easting + f * (b.easting - a.easting);
        ay = a.northing + f * (b.northing - a.northing);
        along = a.distance + f * (b.distance - a.distance);
    }

    const bool offset = offsets_.across != 0.0 || offsets_.along != 0.0;
    if (!offset) {
        out = {PlaceOutcome::Positioned, ax, ay};
        return out;
    }
    if (single) {
        out.outcome = PlaceOutcome::NoDirection;
        return out;
    }

    // The point the instrument's centre lies on, seen along the track, and
    // the direction the offsets are turned by.
    double sx = ax;
    double sy = ay;
    Direction d = directionOf(segment);
    if (!d.known) {
        out.outcome = PlaceOutcome::NoDirection;
        return out;
    }
    const double back = offsets_.along;
    if (back <= 0.0) {
        sx -= back * d.x;
        sy -= back * d.y;
    } else if (along - back < 0.0) {
        // Not yet that far along the line: back from the first fix, along the
        // line's first moving segment.
        d = directionOf(0);
        const double beyond = back - along;
        sx = fixes_.front().easting - beyond * d.x;
        sy = fixes_.front().northing - beyond * d.y;
    } else {
        const double target = along - back;
        const auto it = std::upper_bound(fixes_.begin(), fixes_.end(), target,
                                         [](double v, const Fix& f) { return v < f.distance; });
        std::size_t j = static_cast<std::size_t>(it - fixes_.begin());
        j = std::clamp<std::size_t>(j, 1, fixes_.size() - 1) - 1;
        d = directionOf(j);
        const Fix& a = fixes_[j];
        sx = a.easting + (target - a.distance) * d.x;
        sy = a.northing + (target - a.distance) * d.y;
    }
    // Across: the antenna is `across` to the right, so the instrument lies
    // that far to the left, along the left normal (-d.y, d.x).
    out = {PlaceOutcome::Positioned, sx - offsets_.across * d.y, sy + offsets_.across * d.x};
    return out;
}

} // namespace z31
