#include "gps/GpsPortOpening.h"

#include "config/SurveyConfig.h"
#include "platform/PortErrorText.h"

#include <array>

namespace z31 {

namespace {

constexpr std::array<int, 6> GPS_BAUD_RATES = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr int GPS_BUFFER_SIZE = 4096; // bytes, each direction
// The reader checks for a silent receiver between reads; a quarter second is
// fine against its 3-second limit, and a stop wakes it (wakeReader).
constexpr int GPS_READ_TIMEOUT_MS = 250;

int gpsBaudRate(int index)
{
    return index >= 0 && index < static_cast<int>(GPS_BAUD_RATES.size()) ? GPS_BAUD_RATES[index] : GPS_BAUD_RATES[0];
}

Parity gpsParity(int index)
{
    switch (index) {
    case 1: return Parity::Even;
    case 2: return Parity::Odd;
    default: return Parity::None;
    }
}

} // namespace

SerialLineSettings gpsLineSettings(const SurveyConfig& config)
{
    SerialLineSettings s;
    s.baudRate = gpsBaudRate(config.gpsBaudIndex);
    s.dataBits = config.gpsDataBitsIndex == 0 ? 7 : 8;
    s.parity = gpsParity(config.gpsParityIndex);
    s.stopBits = config.gpsStopBitsIndex == 1 ? 2 : 1;
    s.dtr = true;
    s.rts = false;
    s.readTimeoutMs = GPS_READ_TIMEOUT_MS;
    s.bufferSize = GPS_BUFFER_SIZE;
    return s;
}

int OpenGpsPort(SerialPort& port, const SurveyConfig& config, const ShowMessage& reporter)
{
    const int code = port.open(config.gpsPort, gpsLineSettings(config));
    if (code != PORT_OK) {
        port.close(); // a port that failed half way through its set-up stays closed
        ReportPortError(reporter, code, config.gpsPort, PORT_DEVICE_GNSS);
        return 0;
    }
    port.purge();
    return 1;
}

} // namespace z31
