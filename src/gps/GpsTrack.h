// The survey track of a logging run: origin, extent, previous position, speed,
// the two reading banks that carry colour classes from one fix to the next, and
// the position count against the limit of a run. Runs on the UI thread only.
#pragma once

#include "config/RunState.h"

#include <array>
#include <cstdint>
#include <string>

namespace z31 {

constexpr int MAX_GPS_POSITIONS = 28800;
constexpr int READING_BANK_SIZE = 500;

// The two banks of colour classes. The reading handler fills the current bank
// while it is open; each fix swaps them and publishes the finished one.
struct ReadingBanks {
    std::array<std::array<std::int32_t, READING_BANK_SIZE>, 2> bank{};
    int currentBank = 0;
    int bankOpen = 0;
    int bankCount = 0; // classes in the current bank
    int finishedBank = 0;
    int finishedLastIndex = 0; // entries of the finished bank minus 1
    int finishedAvailable = 0;
    int bankState = 0; // 0 until the first fix that arrives while Logging

    // Stores one reading's class in the open bank. A segment with more readings
    // than the bank holds keeps its first 500 (a fix every few minutes at most).
    void addClass(std::int32_t colourClass);
    void reset();
};

// What the track needs to know of the run and the settings at each fix.
struct TrackContext {
    RunState runState = RunState::Monitoring;
    RunMode runMode = RunMode::Auto;
    bool displayEnabled = true;
    bool reviewMode = false;
    int colourMapView = 1;
    bool instrumentEnabled = true;
    int mapUnits = 0;         // 0 metres, 1 feet, 2 US survey feet
    int speedUnits = 0;       // 0 m/s, 1 ft/s, 2 km/h, 3 mph
    double speedBarMax = 5.0; // in speedUnits
    int speedBarWidth = 0;    // pixels of the speed bar
};

// Where the track's results go: the track renderer and the status panel. The
// map issue implements onPositionFix; tests record the calls.
class TrackSink {
public:
    virtual ~TrackSink() = default;
    // recording: the run is Logging; positions and distance in map units.
    virtual void onPositionFix(bool recording, double northing, double easting, double distance) = 0;
    // Manual runs use their own per-fix renderer with the same arguments.
    virtual void onManualPositionFix(bool recording, double northing, double easting, double distance)
    {
        onPositionFix(recording, northing, easting, distance);
    }
    // The first fix of a run enables "&File", "Map &Size", "&Menu" and the colour-map selectors.
    virtual void enableFirstFixControls() {}
    virtual void showSpeed(const std::string& /*text*/, int /*emptyWidth*/) {}
    virtual void showPositionCount(const std::string& /*text*/) {}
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
    void update(double northing, double easting, double timeOfDay, const TrackContext& ctx, ReadingBanks& banks,
                TrackSink& sink);

    // Every position sentence, valid or not. True when the run has reached the
    // position limit: the run control then stops the readers and shows
    // POSITION_LIMIT_TITLE / POSITION_LIMIT_TEXT.
    bool countPosition(const TrackContext& ctx, TrackSink& sink);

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
