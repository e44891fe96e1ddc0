// z31 nmea --port: a live receiver read the way a logging run reads it.
#pragma once

#include "NmeaPrinter.h"

#include "config/RunState.h"
#include "config/SurveyConfig.h"

#include <optional>

namespace z31::tool {

// Opens cfg.gpsPort with the GPS line settings and runs the program's reader
// thread on it (Monitoring, runMode 0 Auto or 2 Manual) until `seconds` have
// passed or SIGINT/SIGTERM arrives, then prints the summary. Returns the exit
// code: 1 when the port cannot be opened, or was lost and not opened again.
int runLiveNmea(const SurveyConfig& cfg, RunMode runMode, std::optional<double> seconds, NmeaPrinter& printer);

} // namespace z31::tool
