// The operator's GPS warning mask, the blinking two-circle GPS indicator and the
// warning-sound decision taken for every position sentence.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsFix.h"

namespace z31 {

inline constexpr Colour GPS_MASK_MET_COLOUR = rgb(0, 255, 0);
inline constexpr Colour GPS_MASK_FAILED_COLOUR = rgb(255, 0, 0);
inline constexpr Colour GPS_INDICATOR_OFF_COLOUR = rgb(255, 255, 255);

// True when the fix satisfies the mask. Kinds 5, 7 and 8 carry neither quality nor
// satellites and always pass, as does a disabled mask. gpsMinQuality counts from
// 0 "Raw (AGPS)", which needs quality 1; it is compared, never used as an index.
bool gpsMaskMet(const GpsFix& fix, int kind, const SurveyConfig& cfg);

// One frame of the indicator: the two circles swap at every position sentence.
struct GpsIndicatorState {
    bool phase = false; // true: first circle lit, second white
    Colour statusColour = GPS_MASK_FAILED_COLOUR;
    Colour firstCircle = GPS_INDICATOR_OFF_COLOUR;
    Colour secondCircle = GPS_INDICATOR_OFF_COLOUR;
};

// The phase flag lives for the whole program (across sentences and runs).
class GpsIndicator {
public:
    // Switches the phase and gives the colours to draw for this sentence.
    GpsIndicatorState advance(bool maskMet);
    bool phase() const { return phase_; }

private:
    bool phase_ = false;
};

// A failed mask is worth a warning, unless the reader is busy reconnecting
// (connectionBroken 1: its own alarm is sounding). Whether it sounds is the
// run's alert rule (the operator may have switched it off).
bool gpsMaskWarning(bool maskMet, int connectionBroken);

} // namespace z31
