/*
 * Compares a fix with the operator's limits and turns the result into indicator colours and a
 * warning decision.
 */
#include "gps/GpsMask.h"

#include "gps/NmeaFormat.h"

namespace z31 {

bool gpsMaskMet(const GpsFix& fix, int kind, const SurveyConfig& cfg)
{
    if (cfg.gpsMaskEnabled == 0)
        return true;
    if (kind == NMEA_GLL || kind == NMEA_RTS_PSEUDO_GGA || kind == NMEA_PSEUDO_GLL)
        return true;
    // quality >= gpsMinQuality + 1, written so a huge setting cannot overflow.
    return fix.satellites >= cfg.gpsMinSatellites && fix.dilution <= cfg.gpsMaxDilution &&
           fix.quality > cfg.gpsMinQuality;
}

GpsIndicatorState GpsIndicator::advance(bool maskMet)
{
    // The flip comes before the colours are chosen, so the very first call lights the first
    // circle; after that the lit circle alternates whether or not the mask is met.
    phase_ = !phase_;
    GpsIndicatorState state;
    state.phase = phase_;
    state.statusColour = maskMet ? GPS_MASK_MET_COLOUR : GPS_MASK_FAILED_COLOUR;
    state.firstCircle = phase_ ? state.statusColour : GPS_INDICATOR_OFF_COLOUR;
    state.secondCircle = phase_ ? GPS_INDICATOR_OFF_COLOUR : state.statusColour;
    return state;
}

bool gpsMaskWarning(bool maskMet, int connectionBroken) { return !maskMet && connectionBroken == 0; }

} // namespace z31
