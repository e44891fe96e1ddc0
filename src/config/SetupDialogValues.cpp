/*
 * Converts between the settings record and the values shown in the setup dialogs, one pair of
 * functions for each dialog. The reading half formats numbers as text with fixed decimals; the
 * apply half parses them back, replaces unusable input with a fallback and then refreshes the
 * values derived from the changed fields. Both halves of a pair must use the same units and
 * conversions, or opening and accepting a dialog would change the settings.
 */
#include "config/SetupDialogValues.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace z31 {

double readDialogNumber(std::string_view text)
{
    const std::string s(text); // strtod needs a terminated string
    const double v = std::strtod(s.c_str(), nullptr);
    // Text that is not a number gives 0 from strtod; "inf", "nan" and an overflowing "1e999" are
    // turned into 0 here, so callers need to handle only zero.
    return std::isfinite(v) ? v : 0.0;
}

std::string formatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // "%.3f" of 1e300 needs about 305 characters: ask for the length first.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0)
        return {};
    // One more than the length, because snprintf also writes a terminating NUL; the returned
    // string leaves it out.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, value);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

SurveySetupValues surveySetupValues(const SurveyConfig& cfg)
{
    SurveySetupValues v;
    v.startStation = formatFixed(cfg.startStation, 3);
    v.stationIncrement = formatFixed(cfg.stationIncrement, 3);
    // The record holds seconds per reading and the dialog shows the inverse: a period of 0.2
    // appears as "5.00".
    v.readingsPerSecond = formatFixed(1.0 / cfg.readingPeriod, 2);
    v.component = cfg.component;
    v.dipoleMode = cfg.dipoleMode;
    v.surveyLine = cfg.surveyLine;
    v.lineIncrement = formatFixed(cfg.lineIncrement, 2);
    v.lineSequence = cfg.lineSequence;
    v.lineDirection = cfg.lineDirection;
    return v;
}

void applySurveySetup(SurveyConfig& cfg, const SurveySetupValues& v)
{
    cfg.surveyMode = SURVEY_MODE_AUTO;

    const double rate = readDialogNumber(v.readingsPerSecond);
    // A rate of 5 gives a period of 0.2 s. Zero, which also stands for empty or non-numeric text,
    // gives 1 s instead of a division by zero.
    double period = rate == 0.0 ? 1.0 : 1.0 / rate;
    // A rate so small that its inverse overflows would store "inf" in the settings.
    if (!std::isfinite(period))
        period = 1.0;
    cfg.readingPeriod = period;
    updateReadingTiming(cfg);

    cfg.component = v.component;
    cfg.dipoleMode = v.dipoleMode;

    cfg.surveyLine = v.surveyLine.substr(0, SURVEY_LINE_MAX);

    cfg.lineIncrement = readDialogNumber(v.lineIncrement);
    cfg.lineSequence = v.lineSequence;
    cfg.lineDirection = v.lineDirection;

    cfg.startStation = readDialogNumber(v.startStation);
    // A new start station also restarts the current position, so both copies follow the value just
    // entered.
    cfg.currentStation = cfg.startStation;
    cfg.setupStartStation = cfg.startStation;

    double increment = readDialogNumber(v.stationIncrement);
    // Zero would keep the station from advancing, so it becomes 1. A negative increment is kept.
    if (increment == 0.0)
        increment = 1.0;
    cfg.stationIncrementAuto = increment;
    cfg.stationIncrement = increment;
}

SystemSetupValues systemSetupValues(const SurveyConfig& cfg)
{
    SystemSetupValues v;
    v.instrumentEnabled = cfg.instrumentEnabled;
    v.em31Type = cfg.em31Type;
    v.instrumentPort = cfg.instrumentPort;
    v.gpsPort = cfg.gpsPort;
    v.pauseKey = cfg.pauseKey;
    v.speedUnits = cfg.speedUnits;
    v.coordinateDisplay = cfg.coordinateDisplay;
    v.audioTicks = cfg.audioTicks != 0;
    v.disconnectAlarm = cfg.disconnectAlarm != 0;
    return v;
}

void applySystemSetup(SurveyConfig& cfg, const SystemSetupValues& v)
{
    cfg.instrumentEnabled = v.instrumentEnabled;
    cfg.em31Type = v.em31Type;
    cfg.instrumentPort = v.instrumentPort;
    cfg.gpsPort = v.gpsPort;
    cfg.pauseKey = v.pauseKey;
    cfg.speedUnits = v.speedUnits;
    cfg.coordinateDisplay = v.coordinateDisplay;
    // The record stores these switches as ints: any non-zero value shows as on, and accepting the
    // dialog stores exactly 1 or 0.
    cfg.audioTicks = v.audioTicks ? 1 : 0;
    cfg.disconnectAlarm = v.disconnectAlarm ? 1 : 0;
}

GeometrySetupValues geometrySetupValues(const SurveyConfig& cfg)
{
    GeometrySetupValues v;
    // Offsets are stored multiplied by the unit's factor, so they are divided by it for display.
    // With a factor of 0.5, a stored 1.5 shows as "3.00".
    const double factor = geometryUnitFactor(cfg.geometryUnits);
    v.offsetX = formatFixed(cfg.gpsOffsetX / factor, 2);
    v.offsetY = formatFixed(cfg.gpsOffsetY / factor, 2);
    v.units = cfg.geometryUnits;
    return v;
}

void applyGeometrySetup(SurveyConfig& cfg, const GeometrySetupValues& v)
{
    cfg.geometryUnits = v.units;
    // The factor comes from the units chosen in the dialog, not those stored before, because the
    // offsets were entered in the new units.
    const double factor = geometryUnitFactor(v.units);
    cfg.gpsOffsetX = readDialogNumber(v.offsetX) * factor;
    cfg.gpsOffsetY = readDialogNumber(v.offsetY) * factor;
    // Runs last, when the new offsets are already in the record.
    updateSwath(cfg);
}

} // namespace z31
