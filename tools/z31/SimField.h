// The ground the simulated instrument walks over: a smooth conductivity and
// inphase field over the survey block, with a few features so a colour map of
// a run shows structure.
#pragma once

#include "SimWalker.h"

#include <cstdint>
#include <random>
#include <string>

namespace z31::sim {

// The block the features below lie in, metres a side.
constexpr double FIELD_BLOCK_METRES = 40.0;
// One frame in this many is a battery frame.
constexpr std::uint64_t BATTERY_FRAME_EVERY = 150;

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

// Frame `index` of the instrument carried along `walker` (10.5 frames a
// second from the walk's start): every BATTERY_FRAME_EVERY-th a battery frame
// with the levels sagging slowly, the others the field where the walker is
// with a little noise, the marker pressed as each line starts. The field is
// read at the walked position times `fieldScale`, so a larger walk can show
// the same features stretched over it.
std::string walkFrame(const SimWalker& walker, std::uint64_t index, bool vertical, double fieldScale,
                      std::mt19937_64& rng);

} // namespace z31::sim
