// Opening the instrument and GPS ports with their line settings, and the
// report to the operator when a port cannot be opened.
#pragma once

#include "platform/SerialPort.h"
#include "platform/ShowMessage.h"

namespace z31 {

struct SurveyConfig;

// The instrument talks at a fixed 9600 8N1 with DTR and RTS raised; a 10 ms
// read timeout keeps its reader responsive.
SerialLineSettings instrumentLineSettings();

// The GPS line from the settings; an index outside its list takes the first
// entry's default (4800 baud, 8 bits, no parity, one stop bit). RTS is held
// low, DTR high, 50 ms read timeout, 4096-byte buffers.
SerialLineSettings gpsLineSettings(const SurveyConfig& config);

// Reports a failure to open COM<portIndex + 1>; device is a PortDevice.
void ReportPortError(const ShowMessage& reporter, int systemErrorCode, int portIndex, int device);

// Opens config.instrumentPort. Returns 1 or 0; a failure is reported only
// when `report` is set (the start sequence retries quietly first).
int OpenInstrumentPort(SerialPort& port, const SurveyConfig& config, bool report,
                       const ShowMessage& reporter);

// Opens config.gpsPort. Returns 1 or 0; a failure is always reported and
// leaves the port closed. After opening, both directions are purged so the
// reader starts on fresh sentences.
int OpenGpsPort(SerialPort& port, const SurveyConfig& config, const ShowMessage& reporter);

} // namespace z31
