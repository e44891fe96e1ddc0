// The state of a logging run, owned by the UI thread. runState and runMode are
// atomics because the NMEA reader thread reads them at every sentence; every
// other field is touched by the UI thread only.
//
// The station of the run (currentStation, stationIncrement) lives in
// SurveyConfig's run copies, which the Survey Setup and New Line dialogs edit
// too; the run-start tick that the NMEA reader compares with lives in DataFile.
#pragma once

#include "gps/GpsTrack.h" // RUN_STATE_* and RUN_MODE_MANUAL
#include "platform/Ticks.h"

#include <atomic>
#include <string>

namespace z31 {

constexpr int RUN_MODE_AUTO = 0;
constexpr int RUN_MODE_WHEEL = 1;

// mapEdgeState values: the map rendering sets TRACK_AT_EDGE, Pause turns it
// into WARNED, Map Size sets it back to NORMAL once the track fits.
constexpr int MAP_EDGE_NORMAL = 0;
constexpr int MAP_EDGE_TRACK_AT_EDGE = 1;
constexpr int MAP_EDGE_WARNED = 2;

// activeWindow values: which top-level window takes the keyboard.
constexpr int ACTIVE_MAIN_WINDOW = 0;
constexpr int ACTIVE_LOGGING_WINDOW = 1;
constexpr int ACTIVE_GPS_MONITOR = 2;

struct LoggingWindow {
    int activeWindow = ACTIVE_MAIN_WINDOW;
    std::atomic<int> runState{RUN_STATE_CLOSED}; // -2 Closed, 0 Monitoring, -1 Stand By, 1 Logging
    std::atomic<int> runMode{RUN_MODE_AUTO};     // 0 Auto, 1 Wheel, 2 Manual: surveyMode at start
    int instrumentPortState = 0;                 // 1 while the instrument port is open
    int gpsPortOpen = 0;                         // 1 after the start sequence opened the GPS port
    int gpsStarted = 0;                          // 1 while the run has a GPS reader
    int displayEnabled = 0;                      // 1 while handlers may draw live data
    int stationAdvance = 0;                      // 1: the next recorded reading adds the increment
    int lineReadingCount = 0;
    int totalReadingCount = 0;
    int lineCount = 0;
    int recordReading = 0;                       // 1 record, 0 not, -1 Manual trigger still held
    Tick goTick = 0;                             // ms tick of the last Go
    Tick elapsedBeforeGo = 0;                    // ms of logging before the last Go
    Tick elapsedMs = 0;                          // ms of logging, refreshed by recorded readings
    int mapVisible = 0;
    int reviewMode = 0;
    int mapEdgeState = MAP_EDGE_NORMAL;
    int focusedButton = 0;                       // 0..3, the button with the default style
    char dipoleLetter = 'V';                     // the run's dipole mode for the dipole check
    // The open data file refused a write: the run stays in Stand By with
    // "&File" offered until the operator has chosen a new file.
    bool dataFileFailed = false;

    bool open() const { return runState.load() != RUN_STATE_CLOSED; }
    bool logging() const { return runState.load() == RUN_STATE_LOGGING; }
};

// "Auto", "Wheel", "Manual"; an unknown mode reads as Auto, as the dialogs would store it.
const char* runModeName(int runMode);
// The status line: "Monitoring (Auto)", "Stand By (Wheel)", "Logging (Manual)", ...;
// empty for a closed run.
std::string runStatusText(int runState, int runMode);
// "%02d:%02d:%02d" of whole seconds of a logging time in milliseconds.
std::string elapsedTimeText(Tick elapsedMs);

} // namespace z31
