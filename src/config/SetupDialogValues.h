// What the Survey, System and Geometry Setup dialogs show and what their OK
// stores: the texts of the edit boxes, the list selections, the number rules
// (text that is not a number reads as 0, a 0 rate or increment means 1) and the
// values recomputed afterwards. The dialogs only move values between their
// controls and these functions.
#pragma once

#include "config/SurveyConfig.h"

#include <string>
#include <string_view>

namespace z31 {

// Reads dialog text as a decimal number like strtod: leading blanks skipped,
// the longest number at the start taken, anything after it ignored; text that
// is not a number reads as 0. "nan", "inf" and overflowing exponents also read
// as 0, so no edit box can put a non-finite value into the record.
double readDialogNumber(std::string_view text);

// snprintf("%.*f") of the value, e.g. formatFixed(2.5, 2) == "2.50".
std::string formatFixed(double value, int decimals);

// ---- Survey Setup

struct SurveySetupValues {
    std::string startStation;      // "%.3f"
    std::string stationIncrement;  // "%.3f" of the increment in force
    std::string readingsPerSecond; // "%.2f" of 1 / readingPeriod
    int component = 0;
    int dipoleMode = 0;
    std::string surveyLine;
    std::string lineIncrement; // "%.2f"
    int lineSequence = 0;
    int lineDirection = 0;
};

// The texts and selections the dialog opens with.
SurveySetupValues surveySetupValues(const SurveyConfig& cfg);

// OK: stores every control into the record. Survey mode stays Auto; a readings
// rate of 0 (or one whose period is not a finite number) is taken as 1 per
// second; the survey line keeps at most SURVEY_LINE_MAX characters; the start
// station also becomes the current station; an increment of 0 is taken as 1.0
// and becomes both stationIncrementAuto and the increment in force. Reading
// timing is recomputed. Nothing is range-tested beyond that.
void applySurveySetup(SurveyConfig& cfg, const SurveySetupValues& values);

// ---- System Setup

struct SystemSetupValues {
    int instrumentEnabled = 0;
    int em31Type = 0;
    int instrumentPort = 0;
    int gpsPort = 0;
    int pauseKey = 0;
    int speedUnits = 0;
    int coordinateDisplay = 0;
    bool audioTicks = false;
    bool disconnectAlarm = false;
};

SystemSetupValues systemSetupValues(const SurveyConfig& cfg);
void applySystemSetup(SurveyConfig& cfg, const SystemSetupValues& values);

// ---- Geometry Setup

struct GeometrySetupValues {
    std::string offsetX; // gpsOffsetX in the chosen units, "%.2f"
    std::string offsetY; // gpsOffsetY in the chosen units, "%.2f"
    int units = 0;       // geometryUnits: "meters", "centimeters", "feet", "inches"
};

// The offsets are shown divided by the factor of geometryUnits.
GeometrySetupValues geometrySetupValues(const SurveyConfig& cfg);

// OK: geometryUnits = the selected unit; both texts are read as numbers and
// multiplied by the SELECTED unit's factor (the edit boxes are never converted
// when the unit changes); the swath extents are recomputed.
void applyGeometrySetup(SurveyConfig& cfg, const GeometrySetupValues& values);

} // namespace z31
