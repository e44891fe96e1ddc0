// The two places that show the colour ramp: the colour bar window, which
// previews both readings scales while the scale dialog is open, and the
// legend ramp beside the map.
#pragma once

#include "config/SurveyConfig.h"

#include <QImage>

namespace z31 {

class GdiPainter;

// The colour bar window's size: its height is fixed; the width holds both
// bars with their labels.
inline constexpr int COLOUR_BAR_WINDOW_WIDTH = 244;
inline constexpr int COLOUR_BAR_WINDOW_HEIGHT = 296;
// Frame and tick pen of the colour bar window.
inline constexpr Colour COLOUR_BAR_FRAME = rgb(64, 64, 64);

// Paints the colour bar window into `image` (cleared white first): the
// conductivity bar at x 75 and the inphase bar at x 207, 50 cells of 5 pixels
// each with class 0 at the bottom, five ticks and "%.2f" labels per scale.
void drawColourBarWindow(QImage& image, const SurveyConfig& config);

// The legend ramp in the rectangle (left, top, width, height): the frame,
// then the 50 class cells from class 49 (top) down to class 0, each
// (height - 2) / 50 pixels high as a real number.
void drawLegendRamp(GdiPainter& painter, int left, int top, int width, int height);

} // namespace z31
