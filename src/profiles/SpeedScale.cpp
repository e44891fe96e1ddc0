#include "profiles/SpeedScale.h"

#include "config/SetupDialogValues.h"

#include <cmath>
#include <cstdio>

namespace z31 {

SpeedScaleValues speedScaleValues(const SurveyConfig& cfg)
{
    // The edit box has always shown at most 63 characters of a damaged value.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", cfg.speedBarMax);
    return {text, cfg.speedUnits};
}

bool applySpeedScale(SurveyConfig& cfg, const SpeedScaleValues& v)
{
    const double before = cfg.speedBarMax;
    const int unitsBefore = cfg.speedUnits;
    const double scale = readDialogNumber(v.newScaleText);
    if (std::isfinite(scale) && scale > 0.0)
        cfg.speedBarMax = scale;
    cfg.speedUnits = v.speedUnits;
    return cfg.speedBarMax != before || cfg.speedUnits != unitsBefore;
}

} // namespace z31
