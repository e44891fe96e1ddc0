// The colour classes of the map: a fixed ramp of 50 colours from blue-violet
// (scale minimum) through cyan, green, yellow and orange to magenta (maximum),
// plus white, and the rule that turns a reading into one of the 50 classes.
#pragma once

#include "config/SurveyConfig.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z31 {

// COLOUR_CLASSES (50) is in SurveyConfig.h; the last class index is kept as a constant.
inline constexpr int LAST_COLOUR_CLASS = COLOUR_CLASSES - 1;
// Entry 50 of the ramp, after the scale: white.
inline constexpr int WHITE_COLOUR_ENTRY = COLOUR_CLASSES;
inline constexpr int COLOUR_RAMP_ENTRIES = COLOUR_CLASSES + 1;

// The ramp in the COLORREF layout of Colour (red in the low byte).
extern const std::array<Colour, COLOUR_RAMP_ENTRIES> COLOUR_RAMP;

// Width of one class of a scale: (max - min) / 50. A scale with min = max has width 0.
double classWidthFor(double scaleMin, double scaleMax);

// The limits of the scale that colourMapView selects: the inphase scale for
// view 2, the conductivity scale otherwise.
struct ColourScaleLimits {
    double minimum = 0.0;
    double maximum = 0.0;
};
ColourScaleLimits colourScaleLimits(const SurveyConfig& config);

// Width of one class of the scale that colourMapView selects.
double classWidth(const SurveyConfig& config);

// A scale value as every colour ramp labels it (the colour bar window, the
// legend beside the live map, the survey picture's legend): "%.2f".
std::string colourScaleText(double value);
// The unit of the scale a colour-map view shows: "mS/m" for conductivity
// (view 1), "ppt" for inphase (view 2), empty for the positions view.
const char* colourScaleUnit(int colourMapView);

// trunc((value - scaleMin) / width) clamped into 0..49. A width that gives no
// usable quotient (0, as from a scale with min = max, or NaN) and a NaN value
// give class 0; the quotient is never converted to an integer out of range.
int colourClass(double value, double scaleMin, double width);

// The class of a reading for the map view: conductivity against conductivityMin
// for view 1, inphase against inphaseMin for view 2, class 0 for any other view.
int readingColourClass(double conductivity, double inphase, const SurveyConfig& config, double width);

// The lowPercent-th and highPercent-th percentiles of `values`, for a colour
// scale that spreads the bulk of a survey over the ramp. NaN and infinite
// values are left out. With the n values sorted v[0] <= ... <= v[n-1], the
// p-th percentile lies at rank h = p / 100 * (n - 1) and is interpolated
// linearly between the ranks either side: v[floor h] + (h - floor h) *
// (v[floor h + 1] - v[floor h]); so 0 gives the least, 100 the greatest value.
// A range narrower than `minSpan` (all values equal, or nearly) is widened to
// minSpan about its middle, so the minimum stays below the maximum. None when
// no finite value is left, or the percents are not 0 <= low < high <= 100, or
// minSpan is not above 0.
std::optional<std::pair<double, double>> percentileRange(std::vector<double> values, double lowPercent,
                                                         double highPercent, double minSpan);

} // namespace z31
