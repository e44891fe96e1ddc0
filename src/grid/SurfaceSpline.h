// Continuous-curvature splines in tension: the surface through the points
// that minimises (1 - T) * curvature + T * slope, solved by finite
// differences on the node lattice, coarse lattices first, each refined and
// relaxed until the largest change of an iteration falls below the
// convergence limit.
//
// The points are expected reduced to at most one per cell first (block
// medians, grid/Gridding); each constrains the nodes around it through its
// offset from the nearest node. Runs on the calling thread; keeps no state.
#pragma once

#include "grid/GridTypes.h"

#include <functional>
#include <vector>

namespace z31 {

struct SurfaceOptions {
    double tension = 0.25; // 0: minimum curvature, 1: harmonic (no overshoot)
    double convergence =
        0.0; // largest change that ends an iteration; 0: 1e-4 of the RMS of the data about their best-fit plane
    int maxIterations = 500; // per lattice level
};

struct SurfaceOutcome {
    bool converged = false;
    int iterations = 0;      // over all levels
    double lastChange = 0.0; // largest change of the final iteration
};

// Fills `values` (nodes.count() values, every node) with the surface through
// `points`. `progress` (may be empty) is told the share done, 0 to 1, and
// returns false to stop early (the values then hold the last iteration).
SurfaceOutcome solveSurface(const GridNodes& nodes, const std::vector<GridPoint>& points, const SurfaceOptions& options,
                            std::vector<float>& values, const std::function<bool(double)>& progress);

} // namespace z31
