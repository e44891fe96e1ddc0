// Opening the GPS port with the line settings of the GPS Port Setup, and the
// report to the operator when it cannot be opened.
#pragma once

#include "platform/SerialPort.h"
#include "platform/ShowMessage.h"

namespace z31 {

struct SurveyConfig;

// The GPS line from the settings; an index outside its list takes the first
// entry's default (4800 baud, 8 bits, no parity, one stop bit). RTS is held
// low, DTR high, 50 ms read timeout, 4096-byte buffers.
SerialLineSettings gpsLineSettings(const SurveyConfig& config);

// Opens config.gpsPort. Returns 1 or 0; a failure is always reported and
// leaves the port closed. After opening, both directions are purged so the
// reader starts on fresh sentences.
int OpenGpsPort(SerialPort& port, const SurveyConfig& config, const ShowMessage& reporter);

} // namespace z31
