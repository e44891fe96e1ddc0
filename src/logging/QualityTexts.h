// The live quality checks' causes and their texts, in one table: the event
// record each warning writes (the record's text field holds 11 characters),
// the status panel's line (a printf format with the cause's numbers), its
// brief form and tag for a field too narrow for several lines at once, and
// the clip it sounds (one of its own, so the cause is heard).
#pragma once

#include "platform/Alerts.h"

#include <array>
#include <string_view>

namespace z31 {

enum class QualityCause { TooFast, CoverageHole, GpsQuality, BatteryLow };

struct QualityCauseTexts {
    QualityCause cause;
    std::string_view eventText;
    std::string_view statusFormat;
    std::string_view briefFormat; // the first of the status format's numbers
    std::string_view tag;
    std::string_view clip;
};

// The status formats' numbers, in order: too fast: mean spacing, target (m);
// hole: gap width, hole width (m); GPS: seconds below the mask; battery:
// volts, threshold (V).
inline constexpr std::array<QualityCauseTexts, 4> QUALITY_TEXTS{{
    {QualityCause::TooFast, "QC FAST", "Too fast: readings %.2f m apart (target %.2f m)", "Too fast %.2f m", "FAST",
     SOUND_QC_FAST},
    {QualityCause::CoverageHole, "QC HOLE", "Coverage hole: %.2f m gap beside the line (allowed %.2f m)", "Hole %.2f m",
     "HOLE", SOUND_QC_HOLE},
    {QualityCause::GpsQuality, "QC GPS", "GPS below the warning mask for %.0f s", "GPS poor %.0f s", "GPS",
     SOUND_QC_GPS},
    {QualityCause::BatteryLow, "QC BATT", "Battery low: %.1f V (warning below %.1f V)", "Battery %.1f V", "BATT",
     SOUND_QC_BATT},
}};

constexpr const QualityCauseTexts& qualityTexts(QualityCause cause) { return QUALITY_TEXTS[static_cast<int>(cause)]; }

} // namespace z31
