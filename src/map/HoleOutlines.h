// Where the coverage holes found so far lie in the live map window: one
// rectangle (window pixels) around each hole still open, for the window to
// outline and hatch over the composed view. Holes wholly outside the window
// are left out.
#pragma once

#include "map/CoverageGrid.h"
#include "map/MapView.h"
#include "platform/LayoutRect.h"

#include <vector>

namespace z31 {

std::vector<LayoutRect> holeWindowRects(const std::vector<CoverageHole>& holes, const MapView& map);

} // namespace z31
