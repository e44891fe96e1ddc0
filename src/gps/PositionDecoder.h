// Decoding of position and GSA sentences into the current GpsFix, with the panel
// texts, the mask judgement, the indicator and the warning decision of each sentence.
// Runs on the user-interface thread; the NMEA reader hands each sentence over by value.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsFix.h"
#include "gps/GpsMask.h"
#include "gps/GpsPanelTexts.h"
#include "gps/NmeaFormat.h"

#include <string>

namespace z31 {

struct PositionResult {
    GpsPanelTexts texts;
    // The fix may go to the track: northing/easting in mapUnits, time of day in
    // seconds since midnight UTC from the format's time token.
    bool valid = false;
    double northing = 0.0;
    double easting = 0.0;
    double timeOfDay = 0.0;
    // Decided for every sentence, valid or not.
    bool maskMet = false;
    GpsIndicatorState indicator;
    bool maskWarning = false; // the mask failed while the link is up: the run's warning
};

struct DilutionResult {
    bool decoded = false; // token 16 existed and set the fix's dilution
    std::string text;     // for the dilution field: "%-4.1f" or "N/A"
};

class PositionDecoder {
public:
    PositionDecoder();

    // Start of a logging run: the field map follows the configuration as it stands
    // now, and the dilution has no value until the first DOP token arrives.
    void startRun(const SurveyConfig& cfg);

    // One position sentence (handled for WM_GPS_POSITION). connectionBroken is the
    // reader's flag at the time of the call.
    PositionResult decodePosition(std::string sentence, const SurveyConfig& cfg, int connectionBroken);

    // One GSA sentence (handled for WM_GPS_DOP, sent only for kind 0): its PDOP.
    DilutionResult decodeDilution(std::string sentence);

    const NmeaFormat& format() const { return format_; }
    const GpsFix& fix() const { return fix_; }
    // The append check adopts the zone of an existing file through this.
    GpsFix& fix() { return fix_; }
    bool indicatorPhase() const { return indicator_.phase(); }

private:
    NmeaFormat format_;
    GpsFix fix_;
    GpsIndicator indicator_;
};

} // namespace z31
