/*
 * Turns a system error code and a port index into the sentence shown to the operator.
 * portErrorText picks a pattern by error code and, for a timeout, by device as well; portText
 * fills in the numbers, and ReportPortError hands the result to the reporter with the fixed title.
 * No state is kept between calls.
 */
#include "platform/PortErrorText.h"

#include "platform/SerialPort.h"
#include "platform/TextFormat.h"

namespace z31 {

namespace {

// Patterns take the COM number as long long so that no index overflows when
// shown, then the error code as int.
constexpr const char* NOT_FOUND = "Port COM%lld does not exists";
constexpr const char* ACCESS_DENIED =
    "COM%lld is already open by another process, or insufficient permission is provided";
constexpr const char* SHARING = "COM%lld is in use by other process";
// The one pattern that also prints the error code.
constexpr const char* OTHER =
    "Port COM%lld cannot be open - Error #%d. For a full list, see Windows System Error Codes.";

constexpr const char* TIMEOUT_GNSS =
    "COM%lld - A timeout occurred while waiting for a response from the GNSS/RTS (disconnected or "
    "powered off, port open but the device not streaming, incorrect settings: baud rate, parity, "
    "etc., faulty cabling).";
constexpr const char* TIMEOUT_INSTRUMENT =
    "COM%lld - A timeout occurred while waiting for a response from the instrument (disconnected "
    "or powered off, port open but the device not streaming, or faulty cabling).";
constexpr const char* TIMEOUT_TILTMETER =
    "COM%lld - A timeout occurred while waiting for a response from the Tiltmeter (disconnected or "
    "powered off, port open but the device not streaming, incorrect settings: baud rate, parity, "
    "etc., faulty cabling).";
constexpr const char* TIMEOUT_SERIAL_DEVICE =
    "COM%lld - A timeout occurred while waiting for a response from the serial device "
    "(disconnected or powered off, port open but the device not streaming, incorrect settings: "
    "baud rate, parity, etc., faulty cabling).";

// Every pattern receives both numbers; printf ignores the surplus code where a pattern prints only
// the port. The pattern is not a literal here, so the compiler cannot check it: a new one must
// take %lld first and at most one %d after it.
std::string portText(const char* pattern, int portIndex, int code = 0)
{
    // Widened before the addition: index 8 shows as COM9, and the largest int still gains 1
    // without overflow.
    return format(pattern, static_cast<long long>(portIndex) + 1, code);
}

const char* timeoutPattern(int device)
{
    switch (device) {
    case PORT_DEVICE_GNSS: return TIMEOUT_GNSS;
    case PORT_DEVICE_INSTRUMENT: return TIMEOUT_INSTRUMENT;
    case PORT_DEVICE_TILTMETER: return TIMEOUT_TILTMETER;
    // The device arrives as a plain int, so a value outside the enum, such as 7, is possible and
    // gets the general text.
    default: return TIMEOUT_SERIAL_DEVICE;
    }
}

} // namespace

std::string portErrorText(int systemErrorCode, int portIndex, int device)
{
    switch (systemErrorCode) {
    case PORT_ERROR_NOT_FOUND: return portText(NOT_FOUND, portIndex);
    case PORT_ERROR_ACCESS_DENIED: return portText(ACCESS_DENIED, portIndex);
    case PORT_ERROR_SHARING: return portText(SHARING, portIndex);
    case PORT_ERROR_TIMEOUT: return portText(timeoutPattern(device), portIndex);
    // Code 31 on index 2 gives "Port COM3 cannot be open - Error #31." and the rest. PORT_OK has
    // no case of its own and would land here too, so callers report failures only.
    default: return portText(OTHER, portIndex, systemErrorCode);
    }
}

std::string serialDeviceTimeoutText(int portIndex) { return portText(TIMEOUT_SERIAL_DEVICE, portIndex); }

void ReportPortError(const ShowMessage& reporter, int systemErrorCode, int portIndex, int device)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (reporter)
        reporter(PORT_ERROR_TITLE, portErrorText(systemErrorCode, portIndex, device));
}

} // namespace z31
