#include "instrument/InstrumentPortOpening.h"

#include "config/SurveyConfig.h"
#include "platform/PortErrorText.h"

namespace z31 {

namespace {

// Long: the reader only loops to see a stop, and a stop wakes it (wakeReader).
constexpr int INSTRUMENT_READ_TIMEOUT_MS = 250;

} // namespace

SerialLineSettings instrumentLineSettings()
{
    SerialLineSettings s;
    s.baudRate = 9600;
    s.dataBits = 8;
    s.parity = Parity::None;
    s.stopBits = 1;
    s.dtr = true;
    s.rts = true;
    s.readTimeoutMs = INSTRUMENT_READ_TIMEOUT_MS;
    s.bufferSize = 0;
    return s;
}

int OpenInstrumentPort(SerialPort& port, const SurveyConfig& config, bool report, const ShowMessage& reporter)
{
    const int code = port.open(config.instrumentPort, instrumentLineSettings());
    if (code != PORT_OK) {
        port.close();
        if (report)
            ReportPortError(reporter, code, config.instrumentPort, PORT_DEVICE_INSTRUMENT);
        return 0;
    }
    return 1;
}

} // namespace z31
