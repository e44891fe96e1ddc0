/*
 * Moves the four scale limits between the survey record, a flat array and the texts of the dialog.
 * Even indexes are minimums and odd ones the maximums beside them, an order the functions here
 * share. Typing goes through takeTypedLimit one box at a time, while OK reads all four texts again
 * and reports in a mask what moved.
 */
#include "map/ReadingScales.h"

#include "config/SetupDialogValues.h"
#include "map/DisplayOptions.h"

#include <cmath>

namespace z31 {

ReadingScaleLimits readingScaleLimits(const SurveyConfig& cfg)
{
    return {cfg.conductivityMin, cfg.conductivityMax, cfg.inphaseMin, cfg.inphaseMax};
}

SurveyConfig withReadingScaleLimits(SurveyConfig cfg, const ReadingScaleLimits& limits)
{
    cfg.conductivityMin = limits[0];
    cfg.conductivityMax = limits[1];
    cfg.inphaseMin = limits[2];
    cfg.inphaseMax = limits[3];
    return cfg;
}

bool takeTypedLimit(ReadingScaleLimits& limits, int field, double typed)
{
    if (field < 0 || field > 3)
        return false;
    const auto i = static_cast<std::size_t>(field);
    const bool isMin = field % 2 == 0;
    const double other = limits[isMin ? i + 1 : i - 1];
    // Equality with the partner is refused too: with limits 0 and 100, a typed minimum of 100 is
    // rejected and 99 is taken.
    if (!std::isfinite(typed) || typed == limits[i] || (isMin ? typed >= other : typed <= other))
        return false;
    limits[i] = typed;
    return true;
}

ReadingScaleLimits limitsOnOk(const ReadingScalesValues& values)
{
    ReadingScaleLimits limits{};
    for (std::size_t pair = 0; pair < 2; ++pair) {
        double lo = readDialogNumber(values.texts[2 * pair]);
        double hi = readDialogNumber(values.texts[2 * pair + 1]);
        if (!std::isfinite(lo))
            lo = 0.0;
        // The minimum wins: texts 50 and 20 give 50 and 150.
        if (!std::isfinite(hi) || lo >= hi)
            hi = lo + 100.0;
        limits[2 * pair] = lo;
        limits[2 * pair + 1] = hi;
    }
    return limits;
}

int applyReadingScales(SurveyConfig& cfg, const ReadingScalesValues& values)
{
    const ReadingScaleLimits before = readingScaleLimits(cfg);
    const ReadingScaleLimits after = limitsOnOk(values);
    cfg = withReadingScaleLimits(cfg, after);
    int mask = before != after ? CHANGED_READING_SCALES : 0;
    // Index of the shown scale's minimum, or -1 when the view shows neither scale and the colour
    // flag must stay off.
    const int first = cfg.colourMapView == VIEW_CONDUCTIVITY ? 0 : cfg.colourMapView == VIEW_INPHASE ? 2 : -1;
    if (first >= 0) {
        const auto i = static_cast<std::size_t>(first);
        if (after[i] != before[i] || after[i + 1] != before[i + 1])
            mask |= CHANGED_COLOUR_SCALE;
    }
    return mask;
}

} // namespace z31
