// The facts of a logging run, owned by the UI thread. runState and runMode are
// atomics because the NMEA reader thread reads them at every sentence; every
// other field is touched by the UI thread only. What the screen shows for a
// state is not kept here: it is a value computed from it (RunScreen.h).
//
// The station of the run (currentStation, stationIncrement) lives in
// SurveyConfig's run copies, which the Survey Setup and New Line dialogs edit
// too; the run-start tick that the NMEA reader compares with lives in DataFile.
#pragma once

#include "config/RunState.h"
#include "platform/Ticks.h"

#include <atomic>
#include <string>

namespace z31 {

// mapEdgeState values: the map rendering reports TRACK_AT_EDGE, Pause turns it
// into WARNED, Map Size sets it back to NORMAL once the track fits.
constexpr int MAP_EDGE_NORMAL = 0;
constexpr int MAP_EDGE_TRACK_AT_EDGE = 1;
constexpr int MAP_EDGE_WARNED = 2;

// recordReading values: whether the reading at hand is written. In Manual mode
// a press of the trigger records one reading; the marked frames after it while
// the trigger is held are not.
constexpr int RECORD_READING_NO = 0;
constexpr int RECORD_READING_YES = 1;
constexpr int RECORD_READING_HELD = -1;

struct RunStatus {
    std::atomic<RunState> runState{RunState::Closed};
    std::atomic<RunMode> runMode{RunMode::Auto}; // the survey mode at start
    int instrumentPortState = 0;                 // 1 while the instrument port is open
    int gpsPortOpen = 0;                         // 1 after the start sequence opened the GPS port
    int gpsStarted = 0;                          // 1 while the run has a GPS reader
    int stationAdvance = 0;                      // 1: the next recorded reading adds the increment
    int lineReadingCount = 0;
    int totalReadingCount = 0;
    int lineCount = 0;
    int recordReading = RECORD_READING_NO;
    Tick goTick = 0;          // ms tick of the last Go
    Tick elapsedBeforeGo = 0; // ms of logging before the last Go
    Tick elapsedMs = 0;       // ms of logging, refreshed by recorded readings
    int mapVisible = 0;
    int reviewMode = 0;
    int mapEdgeState = MAP_EDGE_NORMAL;
    char dipoleLetter = 'V'; // the run's dipole mode for the dipole check
    // The open data file refused a write: the run stays in Stand By with
    // "&File" offered until the operator has chosen a new file.
    bool dataFileFailed = false;

    bool open() const { return runState.load() != RunState::Closed; }
    bool logging() const { return runState.load() == RunState::Logging; }
};
static_assert(std::atomic<RunState>::is_always_lock_free);

} // namespace z31
