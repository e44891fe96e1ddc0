/*
 * Fixes pass through two stages: poorSince_ holds the first one below the mask, and a stretch is
 * stored only once the poor time has passed. Only the last stretch can be open.
 */
#include "gps/GpsPoorStretches.h"

#include <algorithm>
#include <cmath>

namespace z31 {

Tick gpsPoorMs(const QualitySettings& settings)
{
    // A negative time counts as 0, which opens a stretch at the first poor fix.
    return static_cast<Tick>(std::lround(std::max(0.0, settings.gpsPoorTime) * 1000.0));
}

std::optional<Tick> GpsPoorStretches::onFix(Tick tick, bool maskMet)
{
    if (maskMet) {
        if (!stretches_.empty() && stretches_.back().open) {
            stretches_.back().end = tick;
            stretches_.back().open = false;
        }
        // Cleared even when no stretch opened, so separate short dips never add up.
        poorSince_.reset();
        return std::nullopt;
    }
    if (!poorSince_)
        poorSince_ = tick;
    const Tick poorFor = ticksSince(tick, *poorSince_);
    if (poorFor < poorMs_)
        return std::nullopt;
    // The start is backdated: with poorMs_ 5000, poor fixes at 1000 and 6000 open a stretch from
    // 1000 to 6000.
    if (stretches_.empty() || !stretches_.back().open)
        stretches_.push_back({*poorSince_, tick, true});
    else
        stretches_.back().end = tick;
    return poorFor;
}

std::optional<GpsPoorTicks> GpsPoorStretches::latestPoorFixes() const
{
    if (stretches_.empty())
        return std::nullopt;
    const GpsPoorStretch& s = stretches_.back();
    // A closed stretch ends at the fix that met the mask again: the fixes before it were poor.
    return GpsPoorTicks{s.start, s.open ? s.end : s.end - 1};
}

} // namespace z31
