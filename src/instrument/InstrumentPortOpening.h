// Opening the instrument port with its line settings, and the report to the
// operator when it cannot be opened.
#pragma once

#include "platform/SerialPort.h"
#include "platform/ShowMessage.h"

namespace z31 {

struct SurveyConfig;

// The instrument talks at a fixed 9600 8N1 with DTR and RTS raised; a 10 ms
// read timeout keeps its reader responsive.
SerialLineSettings instrumentLineSettings();

// Opens config.instrumentPort. Returns 1 or 0; a failure is reported only
// when `report` is set (the start sequence retries quietly first).
int OpenInstrumentPort(SerialPort& port, const SurveyConfig& config, bool report, const ShowMessage& reporter);

} // namespace z31
