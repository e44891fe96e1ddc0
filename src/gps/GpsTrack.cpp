#include "gps/GpsTrack.h"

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

void ReadingBanks::addClass(std::int32_t colourClass)
{
    if (!bankOpen || bankCount < 0 || bankCount >= READING_BANK_SIZE)
        return;
    bank[currentBank & 1][bankCount++] = colourClass;
}

void ReadingBanks::reset() { *this = ReadingBanks{}; }

SpeedDisplay speedDisplay(double speedMapUnitsPerSecond, int mapUnits, int speedUnits)
{
    // An index from a damaged settings file shows metres per second.
    const SpeedUnit& unit = SPEED_UNITS[(speedUnits >= 0 && speedUnits < 4) ? speedUnits : 0];
    SpeedDisplay d;
    d.value = speedMapUnitsPerSecond * (mapUnits == 0 ? unit.fromMetres : unit.fromFeet);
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

void GpsTrack::update(double northing, double easting, double timeOfDay, const TrackContext& ctx, ReadingBanks& banks,
                      TrackSink& sink)
{
    const bool recording = ctx.runState == RunState::Logging;
    auto handOver = [&](double distance) {
        if (ctx.runMode == RunMode::Manual)
            sink.onManualPositionFix(recording, northing, easting, distance);
        else
            sink.onPositionFix(recording, northing, easting, distance);
    };

    double distance = 0.0;
    if (!firstFixDone) {
        originEasting = runStartEasting = easting;
        originNorthing = runStartNorthing = northing;
        sink.enableFirstFixControls();
        extentMinEasting = extentMaxEasting = easting;
        extentMinNorthing = extentMaxNorthing = northing;
        prevEasting = easting;
        prevNorthing = northing;
        firstFixDone = true;
        prevTime = timeOfDay;
        handOver(0.0);
    } else {
        currEasting = easting;
        currNorthing = northing;
        distance = std::hypot(currEasting - prevEasting, currNorthing - prevNorthing);
        currTime = timeOfDay;
        double dt = currTime - prevTime;
        // Midnight UTC between the two fixes: the time of day starts again at 0.
        if (dt < -SECONDS_PER_DAY / 2)
            dt += SECONDS_PER_DAY;
        // Two fixes with the same time (or time running backwards) give no new
        // speed: the previous one stays, instead of an infinite or negative value.
        if (dt > 0.0)
            speed = distance / dt;
        const SpeedDisplay shown = speedDisplay(speed, ctx.mapUnits, ctx.speedUnits);
        sink.showSpeed(shown.text, speedBarEmptyWidth(shown.value, ctx.speedBarMax, ctx.speedBarWidth));
        prevEasting = currEasting;
        prevNorthing = currNorthing;
        prevTime = currTime;
    }

    if (!ctx.displayEnabled)
        return;
    if (ctx.colourMapView != 0) {
        if (banks.bankState == 0) {
            if (recording) {
                banks.bankState = 1;
                banks.bankOpen = 1;
            }
        } else {
            banks.bankOpen = 0;
            if (recording) {
                banks.finishedBank = banks.currentBank;
                banks.currentBank = 1 - banks.currentBank;
                if (ctx.instrumentEnabled) {
                    banks.finishedLastIndex = banks.bankCount - 1;
                    banks.bankCount = 0;
                }
                banks.finishedAvailable = (ctx.instrumentEnabled && banks.finishedLastIndex >= 0) ? 1 : 0;
            }
            banks.bankOpen = 1;
        }
    }
    if (!ctx.reviewMode)
        handOver(distance);
}

bool GpsTrack::countPosition(const TrackContext& ctx, TrackSink& sink)
{
    if (ctx.runState != RunState::Logging)
        return false;
    if (ctx.runMode != RunMode::Manual)
        ++gpsPositionCount;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d", gpsPositionCount);
    sink.showPositionCount(buf);
    return gpsPositionCount >= maxGpsPositions;
}

} // namespace z31
