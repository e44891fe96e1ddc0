/*
 * Maps survey readings to colour classes and works out the numbers a scale is labelled with. The
 * view in the config picks the limits, the limits give a class width, and that width goes back in
 * with each reading to give an index into the ramp. The width is passed in rather than worked out
 * per reading, so it has to be computed again whenever the limits or the view change. The
 * percentile function stands apart and derives limits from the data itself. Nothing here keeps
 * state between calls.
 */
#include "map/ColourScale.h"

#include "config/SettingValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31 {

// Order matters, as the class number is the index. A missing entry would still compile: the later
// colours would move down one class and the tail would be zero-filled. Classes stop at 49, so no
// reading reaches the final white.
const std::array<Colour, COLOUR_RAMP_ENTRIES> COLOUR_RAMP = {
    rgb(32, 0, 255),  rgb(24, 0, 255),  rgb(16, 0, 255),    rgb(8, 0, 255),   rgb(0, 0, 255),   rgb(0, 16, 255),
    rgb(0, 64, 255),  rgb(0, 96, 255),  rgb(0, 111, 255),   rgb(0, 136, 255), rgb(0, 160, 255), rgb(0, 192, 255),
    rgb(0, 224, 255), rgb(0, 255, 255), rgb(0, 255, 224),   rgb(0, 255, 192), rgb(0, 255, 160), rgb(0, 255, 128),
    rgb(0, 255, 96),  rgb(0, 255, 32),  rgb(0, 255, 16),    rgb(0, 255, 8),   rgb(0, 255, 0),   rgb(16, 255, 0),
    rgb(32, 255, 0),  rgb(64, 255, 0),  rgb(96, 255, 0),    rgb(128, 255, 0), rgb(160, 255, 0), rgb(224, 255, 0),
    rgb(240, 255, 0), rgb(255, 255, 0), rgb(255, 242, 0),   rgb(255, 224, 0), rgb(255, 196, 0), rgb(255, 160, 0),
    rgb(255, 136, 0), rgb(255, 110, 0), rgb(255, 96, 0),    rgb(255, 80, 0),  rgb(255, 64, 0),  rgb(255, 32, 0),
    rgb(255, 0, 0),   rgb(255, 0, 8),   rgb(255, 0, 16),    rgb(255, 0, 32),  rgb(255, 0, 64),  rgb(255, 0, 96),
    rgb(255, 0, 128), rgb(255, 0, 255), rgb(255, 255, 255),
};

double classWidthFor(double scaleMin, double scaleMax) { return (scaleMax - scaleMin) / COLOUR_CLASSES; }

ColourScaleLimits colourScaleLimits(const SurveyConfig& config)
{
    // The positions view also falls through to the conductivity limits, although its readings all
    // get class 0.
    if (config.colourMapView == VIEW_INPHASE)
        return {config.inphaseMin, config.inphaseMax};
    return {config.conductivityMin, config.conductivityMax};
}

double classWidth(const SurveyConfig& config)
{
    const ColourScaleLimits limits = colourScaleLimits(config);
    return classWidthFor(limits.minimum, limits.maximum);
}

std::string colourScaleText(double value)
{
    // A very large value can need more than 300 digits; snprintf then cuts the text to 63
    // characters and still terminates it.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* colourScaleUnit(int colourMapView)
{
    switch (colourMapView) {
    case VIEW_CONDUCTIVITY: return "mS/m";
    case VIEW_INPHASE: return "ppt";
    default: return "";
    }
}

int colourClass(double value, double scaleMin, double width)
{
    // The dialogs allow min = max; such a scale has no classes to spread over,
    // so everything takes the first one instead of an undefined quotient.
    if (width == 0.0 || std::isnan(width))
        return 0;
    const double quotient = (value - scaleMin) / width;
    // Truncation toward zero: anything above -1 and below 1 is class 0, and
    // the comparisons keep NaN and huge quotients out of the integer conversion.
    if (!(quotient >= 1.0))
        return 0;
    // With a scale of 0 to 100 the width is 2: 37 gives 18.5 and class 18, while the maximum
    // itself gives 50 and is held at 49 here.
    if (quotient >= LAST_COLOUR_CLASS)
        return LAST_COLOUR_CLASS;
    return static_cast<int>(quotient);
}

// The width must come from the same view and limits as the config passed here, since only the
// scale minimum is read from it.
int readingColourClass(double conductivity, double inphase, const SurveyConfig& config, double width)
{
    switch (config.colourMapView) {
    case VIEW_CONDUCTIVITY: return colourClass(conductivity, config.conductivityMin, width);
    case VIEW_INPHASE: return colourClass(inphase, config.inphaseMin, width);
    default: return 0;
    }
}

std::optional<std::pair<double, double>> percentileRange(std::vector<double> values, double lowPercent,
                                                         double highPercent, double minSpan)
{
    // Written as a negated conjunction so that a NaN percent or span, which fails every
    // comparison, is refused too.
    if (!(lowPercent >= 0.0 && lowPercent < highPercent && highPercent <= 100.0 && minSpan > 0.0 &&
          std::isfinite(minSpan)))
        return std::nullopt;
    // This must come before the sort, because NaN breaks the ordering std::sort relies on.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                 values.end());
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 the 50th percentile has h = 1.5, so it lies halfway between 20 and 30, at
    // 25.
    const auto at = [&](double percent) {
        const double h = percent / 100.0 * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(std::floor(h));
        // At 100 percent, or with a single value, there is no upper neighbour to read.
        if (below + 1 >= values.size())
            return values.back();
        return values[below] + (h - static_cast<double>(below)) * (values[below + 1] - values[below]);
    };
    double low = at(lowPercent);
    double high = at(highPercent);
    // Percentiles 5.0 and 5.2 with a minimum span of 1 become 4.6 and 5.6.
    if (!(high - low >= minSpan)) {
        // Halves of the span about the middle; the middle of finite values
        // is taken without forming their sum, which could overflow.
        const double middle = low + (high - low) / 2.0;
        low = middle - minSpan / 2.0;
        high = middle + minSpan / 2.0;
    }
    return std::make_pair(low, high);
}

} // namespace z31
