// Continuous-curvature splines in tension: the surface through the points
// that minimises (1 - T) * curvature + T * slope, solved by finite
// differences on the node lattice, coarse lattices first, each refined and
// relaxed until the largest change of an iteration falls below the
// convergence limit.
//
// The points are expected reduced to at most one per cell first (block
// medians, grid/Gridding); each constrains its nearest node through its
// offset from it, and where several share a node the nearest one counts.
// Points more than half a cell outside the lattice, or not numbers, are left
// out. Runs on the calling thread; keeps no state.
#pragma once

#include "grid/GridTypes.h"

#include <functional>
#include <vector>

namespace z31 {

struct SurfaceOptions {
    double tension = 0.25; // 0: minimum curvature, 1: harmonic (no overshoot)
    // The largest change of a node that ends an iteration, in the data's
    // units; 0: 1e-4 of the RMS of the data about their best-fit plane.
    double convergence = 0.0;
    int maxIterations = 500; // per lattice level
};

struct SurfaceOutcome {
    bool converged = false;
    int iterations = 0;      // over all levels
    double lastChange = 0.0; // largest change of the final iteration
    // Ran away even without over-relaxation: the values are then the data's
    // best-fit plane only, no surface through them.
    bool ranAway = false;
};

// Fills `values` (nodes.count() values, every node, never NaN) with the
// surface through `points`: with one point a constant, with two or all on
// one line the plane sloping along them only (the spline then bends along
// the line), with none zeros (not converged). `progress` (may be empty) is
// told the share done, 0 to 1, and returns false to stop early (the values
// then hold the last iteration, carried to the node lattice). A level whose
// over-relaxed iteration runs away starts again without over-relaxation.
SurfaceOutcome solveSurface(const GridNodes& nodes, const std::vector<GridPoint>& points, const SurfaceOptions& options,
                            std::vector<float>& values, const std::function<bool(double)>& progress);

} // namespace z31
