// The instrument geometry picture, shared by the start screen and the Geometry
// Setup dialog: the EM31-MK2 boom to scale, the GPS antenna at its offsets and
// the arrow of the direction of travel.
#pragma once

#include "config/InstrumentGeometry.h"
#include "config/SurveyConfig.h"

#include <QRect>

class QPainter;

namespace z31 {

// Draws into `box` (the box itself is neither filled nor framed) from the
// record's em31Type, gpsOffsetX and gpsOffsetY. The painter's state is restored.
void drawInstrumentGeometry(QPainter& painter, const QRect& box, const SurveyConfig& cfg);

// The layout drawInstrumentGeometry uses for a box of that size (relative to the
// box's top-left corner), with the label font it picks.
InstrumentGeometryLayout instrumentGeometryLayoutFor(const QRect& box, const SurveyConfig& cfg);

} // namespace z31
