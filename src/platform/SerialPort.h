// The serial-port boundary. The engine's readers and the command exchange talk
// to this interface only; the Qt implementation lives in platform/qt and tests
// use scripted fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace z31 {

// System error codes that the port error report distinguishes.
enum PortErrorCode : int {
    PORT_OK = 0,
    PORT_ERROR_NOT_FOUND = 2,
    PORT_ERROR_ACCESS_DENIED = 5,
    PORT_ERROR_SHARING = 32,
    PORT_ERROR_TIMEOUT = 121,
    PORT_ERROR_GENERAL = 31, // any failure without a more precise code
};

enum class Parity { None, Even, Odd };

// Line settings and timeouts of one opened port.
struct SerialLineSettings {
    int baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    bool dtr = true;
    bool rts = true;
    int readTimeoutMs = 10; // how long readByte waits for a byte (wakeReader cuts it short)
    int bufferSize = 0;     // driver buffer sizes in bytes; 0 leaves the driver's
};

// Read outcome of readByte.
enum class ReadResult { Byte, Timeout, Closed };

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens COM<comIndex + 1>. Returns PORT_OK or a system error code above.
    virtual int open(int comIndex, const SerialLineSettings& settings) = 0;
    virtual bool isOpen() const = 0;
    // Waits up to the read timeout for one byte. Closed once the port is closed
    // (also when close() is called from another thread during the wait).
    virtual ReadResult readByte(std::uint8_t& byte) = 0;
    // Writes all bytes; false on failure.
    virtual bool write(const void* data, std::size_t size) = 0;
    // Discards pending input and output.
    virtual void purge() = 0;
    virtual void close() = 0;
    // A readByte waiting on another thread returns Timeout at once (the next
    // one does, when none is waiting), so a reader being stopped need not sit
    // out its read timeout and the timeout can be long: an idle reader then
    // wakes rarely.
    virtual void wakeReader() {}
};

} // namespace z31
