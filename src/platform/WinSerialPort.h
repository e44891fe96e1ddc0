// SerialPort on the Windows communications calls (Windows builds only).
//
// Why not QSerialPort here: Qt's Windows backend waits for input with an
// overlapped WaitCommEvent and gives up on the port for good when that wait
// ends in an error. Drivers without modem lines end it so (USB and Bluetooth
// virtual ports without the lines, and every pseudo-terminal given to Wine
// as a COM port, where the wait is cancelled whenever no byte is pending), and
// the run would lose its port although bytes still flow. This port reads the
// way the logger always has: a synchronous ReadFile with the driver's read
// timeouts, in short slices, so a reader never needs a comm event.
//
// Threads: open and close on the owner's thread; one reader thread calls
// readByte; write and purge may come from another thread. close() wakes a
// reader at once and waits until no call is inside the driver before it
// closes the handle, so no thread ever reads a closed handle.
#pragma once

#ifdef _WIN32

#include "platform/SerialPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace z31 {

class WinSerialPort final : public SerialPort {
public:
    WinSerialPort() = default;
    ~WinSerialPort() override;
    WinSerialPort(const WinSerialPort&) = delete;
    WinSerialPort& operator=(const WinSerialPort&) = delete;

    // Opens \\.\COM<comIndex + 1> exclusively. Returns PORT_OK, or the
    // system's error code (2 not found, 5 access denied, 32 in use, ...).
    int open(int comIndex, const SerialLineSettings& settings) override;
    bool isOpen() const override;
    ReadResult readByte(std::uint8_t& byte) override;
    bool write(const void* data, std::size_t size) override;
    void purge() override;
    void close() override;
    void wakeReader() override;

private:
    // Counts a call inside the driver, so close() can wait for it; false when closed.
    bool enter();
    void leave();

    void* handle_ = nullptr; // HANDLE; valid while open_ or while calls are inside
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool open_ = false;
    int inside_ = 0; // calls inside the driver now
    int readTimeoutMs_ = 10;
    std::atomic<bool> wake_{false};
    // Reader thread only: bytes read from the driver and not yet handed out.
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::atomic<bool> purged_{false}; // set by purge(): the reader drops buffer_
};

} // namespace z31

#endif
