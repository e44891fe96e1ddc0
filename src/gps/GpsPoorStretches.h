// When the GPS has been poor for too long: the fixes below the warning mask
// that lasted the quality settings' poor time, as stretches of arrival ticks.
// The live checks feed it every position sentence of a logging run, and the
// walk of a survey file feeds it the sentences the file recorded, so both
// find the same stretches. Runs on any one thread.
#pragma once

#include "config/QualitySettings.h"
#include "platform/Ticks.h"

#include <optional>
#include <vector>

namespace z31 {

// A stretch of fixes below the mask that lasted the GPS poor time, to mark on
// the track: from the first poor fix to the fix that met the mask again (or
// the latest poor fix while it lasts).
struct GpsPoorStretch {
    Tick start = 0;
    Tick end = 0;
    bool open = true;
    friend bool operator==(const GpsPoorStretch&, const GpsPoorStretch&) = default;
};

// The poor fixes of a stretch: the first and the last one below the mask.
struct GpsPoorTicks {
    Tick first = 0;
    Tick last = 0;
};

// The settings' poor time in ticks, as every user of the rule counts it.
Tick gpsPoorMs(const QualitySettings& settings);

class GpsPoorStretches {
public:
    explicit GpsPoorStretches(const QualitySettings& settings) : poorMs_(gpsPoorMs(settings)) {}

    // A position sentence and whether its fix met the mask. While a stretch
    // is on (the fixes have been below the mask for the poor time or
    // longer): how long they have been; otherwise none.
    std::optional<Tick> onFix(Tick tick, bool maskMet);

    const std::vector<GpsPoorStretch>& stretches() const { return stretches_; }
    // The poor fixes of the latest stretch; none before the first.
    std::optional<GpsPoorTicks> latestPoorFixes() const;

private:
    Tick poorMs_;
    std::optional<Tick> poorSince_;
    std::vector<GpsPoorStretch> stretches_;
};

} // namespace z31
