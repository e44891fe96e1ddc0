// The live quality checks' causes and their texts, in one table: the event
// record each warning writes (the record's text field holds 11 characters),
// the status panel's line (a printf format with the cause's numbers) and the
// clip it sounds (the GPS warning clip for every cause until they have clips
// of their own).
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
    std::string_view clip;
};

// The status formats' numbers, in order: too fast: mean spacing, target (m);
// hole: gap width, hole width (m); GPS: seconds below the mask; battery:
// volts, threshold (V).
inline constexpr std::array<QualityCauseTexts, 4> QUALITY_TEXTS{{
    {QualityCause::TooFast, "QC FAST", "Too fast: readings %.2f m apart (target %.2f m)", SOUND_GPSWARNING},
    {QualityCause::CoverageHole, "QC HOLE", "Coverage hole: %.2f m gap beside the line (allowed %.2f m)",
     SOUND_GPSWARNING},
    {QualityCause::GpsQuality, "QC GPS", "GPS below the warning mask for %.0f s", SOUND_GPSWARNING},
    {QualityCause::BatteryLow, "QC BATT", "Battery low: %.1f V (warning below %.1f V)", SOUND_GPSWARNING},
}};

constexpr const QualityCauseTexts& qualityTexts(QualityCause cause) { return QUALITY_TEXTS[static_cast<int>(cause)]; }

} // namespace z31
