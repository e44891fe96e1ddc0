// Where the coverage holes found so far lie in the map window: one rectangle
// (window pixels) around each hole still open, for the window to outline and
// hatch over the composed view. Holes wholly outside the window are left out.
#pragma once

#include "map/CoverageGrid.h"
#include "map/MapView.h"
#include "platform/LayoutRect.h"

#include <vector>

namespace z31 {

// Placed by the transform of the view the window shows: the live view's
// bounds, or in review the review anchor at the map's present scale (zoom and
// Fit All change it), so the hatching follows every pan and zoom.
std::vector<LayoutRect> holeWindowRects(const std::vector<CoverageHole>& holes, const MapView& map,
                                        MapViewKind kind = MapViewKind::Live);

} // namespace z31
