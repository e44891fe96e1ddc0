// Redraws the profile curve from the open survey file: the readings of the
// current line, newest at the right, 2 pixels apart, back to the line's start
// or as many as fit. The curve is broken at station records and pauses, as
// the live curve looked when those were written.
//
// The file is read on its own read-only handle from its end backwards; it is
// only ever appended to in whole records, so a partial record at the end (one
// being written) is left out.
#pragma once

#include "config/SurveyConfig.h"
#include "profiles/ProfileScales.h"

#include <filesystem>
#include <vector>

namespace z31 {

struct CurvePoint {
    int x = 0, y = 0;
    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// One polyline of curve entry `entry`, drawn with that entry's profile pen;
// points from left to right. A single point is drawn as a line to itself.
struct CurvePolyline {
    int entry = 0;
    std::vector<CurvePoint> points;
};

struct ProfileReplay {
    bool opened = false;
    int readings = 0; // reading records that gave points
    std::vector<CurvePolyline> polylines;
};

// Walks `path` backwards from its end for a curve `curveWidth` pixels wide:
// x starts at curveWidth - 10 and moves 2 pixels left at every "T" reading
// ("t" and the digit records "2".."6" add points at the same x); "S" and
// "X" events beginning "PAUSED" break the curves; the line's "Z" record (or
// x below 0) ends the walk. Readings are decoded with `config` as frames
// are. Battery frames are recorded like readings but hold battery levels:
// they take their 2 pixels and break the curves, but give no point.
// Polylines are cut where two points of an entry are more than 2 pixels apart.
ProfileReplay replayProfile(const std::filesystem::path& path, const SurveyConfig& config, const ProfileScales& scales,
                            int curveWidth);

} // namespace z31
