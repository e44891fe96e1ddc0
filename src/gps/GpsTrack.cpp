#include "gps/GpsTrack.h"

#include "config/SettingValues.h"

#include <cmath>
#include <cstdio>

namespace z31 {

const char* const POSITION_LIMIT_TITLE = "INFORMATION";
const char* const POSITION_LIMIT_TEXT =
    "Maximum number of GPS positions reached.\r\nCurrent data file is saved.\r\n"
    "Please press OK and restart the program.";

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

struct SpeedUnit {
    double fromMetres; // factor when the map is in metres
    double fromFeet;   // factor when the map is in (US survey) feet
    const char* format;
};

// Factors of the speed field: map units per second to the operator's speed unit.
constexpr SpeedUnit SPEED_UNITS[] = {
    {1.0, 0.3048, "%5.2f m/s"},
    {3.28084, 1.0, "%5.2f ft/s"},
    {3.6, 1.0973, "%5.2f km/h"},
    {2.2369, 0.6818, "%5.2f mph"},
};

} // namespace

SpeedDisplay speedDisplay(double speedMapUnitsPerSecond, int mapUnits, int speedUnits)
{
    // An index from a damaged settings file shows metres per second.
    const SpeedUnit& unit = SPEED_UNITS[(speedUnits >= 0 && speedUnits < 4) ? speedUnits : 0];
    SpeedDisplay d;
    d.value = speedMapUnitsPerSecond * (mapUnits == MAP_UNITS_METRES ? unit.fromMetres : unit.fromFeet);
    char buf[64];
    std::snprintf(buf, sizeof buf, unit.format, d.value);
    d.text = buf;
    return d;
}

int speedBarEmptyWidth(double shownSpeed, double speedBarMax, int barWidth)
{
    if (!(speedBarMax > 0.0) || !std::isfinite(shownSpeed))
        return barWidth; // no usable scale: leave the bar empty
    const double e = (speedBarMax - shownSpeed) * (barWidth / speedBarMax);
    // Clamped into the bar so a wild speed cannot overflow the integer.
    if (e <= 0.0)
        return 0;
    if (e >= barWidth)
        return barWidth;
    return static_cast<int>(e);
}

void GpsTrack::startRun(int maxPositions)
{
    firstFixDone = false;
    maxGpsPositions = maxPositions;
}

TrackStep GpsTrack::update(double northing, double easting, double timeOfDay)
{
    TrackStep step;
    if (!firstFixDone) {
        originEasting = runStartEasting = easting;
        originNorthing = runStartNorthing = northing;
        extentMinEasting = extentMaxEasting = easting;
        extentMinNorthing = extentMaxNorthing = northing;
        prevEasting = easting;
        prevNorthing = northing;
        firstFixDone = true;
        prevTime = timeOfDay;
        step.firstFix = true;
        return step;
    }
    currEasting = easting;
    currNorthing = northing;
    step.distance = std::hypot(currEasting - prevEasting, currNorthing - prevNorthing);
    currTime = timeOfDay;
    double dt = currTime - prevTime;
    // Midnight UTC between the two fixes: the time of day starts again at 0.
    if (dt < -SECONDS_PER_DAY / 2)
        dt += SECONDS_PER_DAY;
    // Two fixes with the same time (or time running backwards) give no new
    // speed: the previous one stays, instead of an infinite or negative value.
    if (dt > 0.0)
        speed = step.distance / dt;
    step.speed = speed;
    prevEasting = currEasting;
    prevNorthing = currNorthing;
    prevTime = currTime;
    return step;
}

PositionCount GpsTrack::countPosition(RunState runState, RunMode runMode)
{
    PositionCount c;
    if (runState != RunState::Logging)
        return c;
    if (runMode != RunMode::Manual)
        ++gpsPositionCount;
    c.shown = true;
    c.count = gpsPositionCount;
    c.limitReached = gpsPositionCount >= maxGpsPositions;
    return c;
}

} // namespace z31
