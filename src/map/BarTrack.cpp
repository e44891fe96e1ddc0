#include "map/BarTrack.h"

#include <cmath>

namespace z31 {

namespace {

struct Vec {
    double e = 0.0; // easting
    double n = 0.0; // northing
};

Vec operator-(Vec a, Vec b) { return {a.e - b.e, a.n - b.n}; }
Vec operator+(Vec a, Vec b) { return {a.e + b.e, a.n + b.n}; }
Vec operator*(double k, Vec a) { return {k * a.e, k * a.n}; }

// Two fixes at the same place give no direction: the bar then collapses onto
// its centre instead of taking NaN ends from a division by zero.
Vec unit(Vec v)
{
    const double len = std::hypot(v.e, v.n);
    if (!(len > 0.0) || !std::isfinite(len))
        return {};
    return {v.e / len, v.n / len};
}

// The bar across direction u at centre s; left and right as seen facing along u.
BarEnds barAt(Vec s, Vec u, const BarGeometry& g)
{
    const Vec left{-u.n, u.e}; // left normal
    const Vec l = s + g.halfWidthLeft * left;
    const Vec r = s - g.halfWidthRight * left;
    return {l.e, l.n, r.e, r.n};
}

} // namespace

BarGeometry BarGeometry::fromConfig(const SurveyConfig& config)
{
    return {config.swathLeft, config.swathRight, config.gpsOffsetY};
}

BarPlacementMode barPlacementModeFor(double alongOffset)
{
    return alongOffset > 0.0 ? BarPlacementMode::TrackFollowing : BarPlacementMode::Extrapolating;
}

void BarTrack::reset()
{
    barState = 0;
    histCount = 0;
}

BarPlacement BarTrack::place(double easting, double northing, const BarGeometry& geometry, BarPlacementMode mode)
{
    BarPlacement p = mode == BarPlacementMode::TrackFollowing ? placeFollowing(easting, northing, geometry)
                                                              : placeExtrapolating(easting, northing, geometry);
    refEasting = easting;
    refNorthing = northing;
    return p;
}

BarPlacement BarTrack::placeExtrapolating(double easting, double northing, const BarGeometry& g)
{
    BarPlacement p;
    if (barState == 0) {
        barState = 1;
        p.kind = BarPlacement::Kind::SequenceStart;
        return p;
    }
    const Vec now{easting, northing};
    const Vec ref{refEasting, refNorthing};
    const Vec u = unit(now - ref);
    // Both bars move by the same vector: with a negative offset they lie ahead
    // of the antenna.
    const Vec shift = g.alongOffset * u;
    if (barState == 1) {
        p.kind = BarPlacement::Kind::FirstBars;
        p.firstBar = barAt(ref - shift, u, g);
        p.bar = barAt(now - shift, u, g);
        barState = 2;
    } else {
        p.kind = BarPlacement::Kind::NextBar;
        p.bar = barAt(now - shift, u, g);
        barState = 3;
    }
    return p;
}

void BarTrack::append(double easting, double northing)
{
    if (histCount >= HISTORY_SLOTS) // never reached: the history is cut back at every step
        dropBefore(HISTORY_DROP);
    const int i = histCount;
    histEasting[i] = easting;
    histNorthing[i] = northing;
    histDistance[i] =
        i == 0 ? 0.0 : histDistance[i - 1] + std::hypot(easting - histEasting[i - 1], northing - histNorthing[i - 1]);
    histCount = i + 1;
    trackLength = histDistance[i];
}

void BarTrack::dropBefore(int first)
{
    if (first <= 0 || first >= histCount)
        return;
    const double base = histDistance[first];
    for (int i = first; i < histCount; ++i) {
        histEasting[i - first] = histEasting[i];
        histNorthing[i - first] = histNorthing[i];
        histDistance[i - first] = histDistance[i] - base;
    }
    histCount -= first;
    trackLength = histDistance[histCount - 1];
}

BarPlacement BarTrack::placeFollowing(double easting, double northing, const BarGeometry& g)
{
    BarPlacement p;
    const double d = g.alongOffset;
    if (histCount <= 0) {
        histCount = 0;
        append(easting, northing);
        barState = 1;
        p.kind = BarPlacement::Kind::SequenceStart;
        return p;
    }
    if (histCount == 1) {
        append(easting, northing);
        const Vec first{histEasting[0], histNorthing[0]};
        const Vec now{easting, northing};
        const Vec u = unit(now - first);
        p.kind = BarPlacement::Kind::FirstBars;
        p.firstBar = barAt(first - d * u, u, g);
        p.bar = barAt(now - d * u, u, g);
        barState = 2;
        return p;
    }

    append(easting, northing);
    if (histCount > HISTORY_LIMIT)
        dropBefore(HISTORY_DROP);

    p.kind = BarPlacement::Kind::NextBar;
    const Vec e0{histEasting[0], histNorthing[0]};
    if (d > trackLength) {
        // The track is still shorter than the offset: extend it backwards from
        // its first fix along its first step.
        const Vec u01 = unit(Vec{histEasting[1], histNorthing[1]} - e0);
        p.bar = barAt(e0 - (d - trackLength) * u01, u01, g);
        return p;
    }

    // The first fix no further than d back along the track from the newest.
    int i = 1;
    while (i < histCount - 1 && trackLength - histDistance[i] > d)
        ++i;
    const Vec ei{histEasting[i], histNorthing[i]};
    const Vec us = unit(ei - Vec{histEasting[i - 1], histNorthing[i - 1]});
    // A mode kept from the run start while the offset has since become
    // negative: the newest segment is extended ahead, as extrapolation would.
    const double dv = d - (trackLength - histDistance[i]);
    p.bar = barAt(ei - dv * us, us, g);
    barState = 2;
    if (i >= HISTORY_KEEP_FROM)
        dropBefore(i - 1);
    return p;
}

} // namespace z31
