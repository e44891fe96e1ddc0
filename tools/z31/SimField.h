// The ground the simulated instrument walks over: a smooth conductivity and
// inphase field over the survey block, with a few features so a colour map of
// a run shows structure.
#pragma once

namespace z31::sim {

struct FieldValue {
    double conductivity = 0.0; // mS/m
    double inphase = 0.0;      // ppt
};

// Deterministic field in local metres (east, north) from the survey origin:
// a gently varying background of about 20..35 mS/m, a conductive body near
// (12, 28) reaching about 80 mS/m, a resistive lens near (30, 12) down to
// about 7 mS/m, and a buried metal pipe from (0, 5) to (40, 35) that shows
// mainly in the inphase (up to about 9.5 ppt against 0.3..1.3 elsewhere).
FieldValue fieldAt(double east, double north);

} // namespace z31::sim
