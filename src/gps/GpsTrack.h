// The survey track of a logging run: origin, extent, previous position, speed
// and the position count against the limit of a run. Each fix gives a plain
// step value; what the map and the panel make of it is decided above this
// layer. Runs on the UI thread only.
#pragma once

#include "config/RunState.h"

#include <string>

namespace z31 {

constexpr int MAX_GPS_POSITIONS = 28800;

// What one valid fix did to the track.
struct TrackStep {
    // The run's first fix: origin, run start and extent begin here; the
    // controls waiting for a position are enabled.
    bool firstFix = false;
    double distance = 0.0; // map units from the previous fix; 0 for the first
    // Map units per second; shown for every fix but the first. Two fixes
    // with the same time leave the previous speed.
    double speed = 0.0;
};

// The position count of one position sentence.
struct PositionCount {
    bool shown = false; // counted (or, Manual, only shown) while Logging
    int count = 0;
    // The run reached the limit: the run control then stops the readers and
    // shows POSITION_LIMIT_TITLE / POSITION_LIMIT_TEXT.
    bool limitReached = false;
};

// Title and text of the message shown when a run reaches MAX_GPS_POSITIONS.
extern const char* const POSITION_LIMIT_TITLE;
extern const char* const POSITION_LIMIT_TEXT;

// Text of a speed in map units per second, shown in speedUnits.
struct SpeedDisplay {
    double value = 0.0; // in speedUnits
    std::string text;
};
SpeedDisplay speedDisplay(double speedMapUnitsPerSecond, int mapUnits, int speedUnits);

// Empty width of the speed bar: trunc((speedBarMax - speed) * barWidth / speedBarMax).
int speedBarEmptyWidth(double shownSpeed, double speedBarMax, int barWidth);

class GpsTrack {
public:
    // Start of a logging run.
    void startRun(int maxPositions = MAX_GPS_POSITIONS);

    // A valid fix in map units with its time of day (seconds since midnight UTC).
    TrackStep update(double northing, double easting, double timeOfDay);

    // Every position sentence, valid or not: counted while Logging, except in
    // Manual runs, which show the count without adding to it.
    PositionCount countPosition(RunState runState, RunMode runMode);

    bool firstFixDone = false;
    double originEasting = 0.0, originNorthing = 0.0;
    double runStartEasting = 0.0, runStartNorthing = 0.0;
    double extentMinEasting = 0.0, extentMaxEasting = 0.0;
    double extentMinNorthing = 0.0, extentMaxNorthing = 0.0;
    double prevEasting = 0.0, prevNorthing = 0.0;
    double currEasting = 0.0, currNorthing = 0.0;
    double prevTime = 0.0, currTime = 0.0; // seconds since midnight UTC
    double speed = 0.0;                    // map units per second
    int gpsPositionCount = 0;
    int maxGpsPositions = MAX_GPS_POSITIONS;
};

} // namespace z31
