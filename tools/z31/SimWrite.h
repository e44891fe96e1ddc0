// z31 sim --write: a whole logging run played in simulated time, straight
// into a survey data file. The simulator's frame bytes and sentences go
// through the program's own instrument reader, NMEA reader and recorder,
// reading handler, position decoder, track and bar recorder, in the order
// their times put them, with a tick clock that follows the simulated time; so
// the file holds the records a logging run of the same walk makes, without
// ports, threads or waiting.
#pragma once

#include "SimOptions.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "platform/LocalTime.h"
#include "platform/Ticks.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace z31::sim {

struct SimWriteRun {
    std::filesystem::path file;                   // refused when it exists
    std::uint64_t seed = 0;                       // noise of the readings
    Tick startTick = 1000000;                     // the tick clock when the instrument's first frame arrives
    double utcStartSeconds = 0.0;                 // seconds past midnight UTC at that moment
    LocalTime today;                              // the local date and time the headers carry
    int utcYear = 2024, utcMonth = 1, utcDay = 1; // the date of the fixes
};

struct SimWriteResult {
    bool written = false;
    std::string error; // why nothing (or not all) was written
    long epochs = 0;   // GPS epochs recorded after Go
    int positions = 0; // positions the run counted (at most about one a second)
    int readings = 0;  // reading records
    // The run reached the program's position limit: recording stopped there,
    // as the program stops it, without a Pause.
    bool positionLimit = false;
    std::string pauseText;    // the event the run ended with; empty at the position limit
    double seconds = 0.0;     // simulated time from the first frame to the end
    double lineSpacing = 0.0; // metres between the walk's lines
    double lineLength = 0.0;  // metres
    int lineCount = 0;
    double speed = 0.0; // metres per second
};

// Plays the run: start, the first fix, File (a new file through the
// program's Create Data File step, which saves the settings to `settings`),
// Go, `options.positions` GPS epochs, Pause. `config` is the run's settings
// as the program starts with them; the instrument and GPS must both be on in
// Auto mode with the NMEA data kind the simulator sends.
SimWriteResult writeSimulatedRun(const SimOptions& options, const SimWriteRun& run, SurveyConfig& config,
                                 SettingsFile& settings);

} // namespace z31::sim
