// SerialPort on QSerialPort.
//
// Threads: a port is opened on the UI thread, read by a worker std::thread
// that has no event loop, and closed from either. QSerialPort is not
// thread-safe and belongs to the thread that made it, so each QtSerialPort
// owns a private I/O thread with an event loop in which its QSerialPort is
// created, used and destroyed. open, write, purge and close run there as
// blocking invocations; readyRead moves the bytes into a queue under a mutex,
// and readByte waits on a condition variable for them. close() marks the port
// closed and wakes the reader before it shuts the device, so a blocked
// readByte returns Closed at once.
//
// A QCoreApplication must exist before a port is opened (the I/O thread's
// event loop needs it); without one open() fails with PORT_ERROR_GENERAL.
// Never call into a port from a slot running on its own I/O thread.
#pragma once

#include "platform/SerialPort.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QObject;
class QSerialPort;
class QThread;

namespace z31 {

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    // Opens COM<comIndex + 1> exclusively: a device already open here or in
    // another process is refused (PORT_ERROR_ACCESS_DENIED). An open port is
    // closed first.
    int open(int comIndex, const SerialLineSettings& settings) override;
    bool isOpen() const override;
    ReadResult readByte(std::uint8_t& byte) override;
    bool write(const void* data, std::size_t size) override;
    void purge() override;
    void close() override;
    void wakeReader() override;

    // The serial library's own words for the last failed open; says what lies
    // behind a PORT_ERROR_GENERAL.
    std::string lastErrorText() const;
    // Bytes dropped because the receive queue was full (nobody was reading).
    std::uint64_t overrunBytes() const;

private:
    bool startIoThread();
    void runInIoThread(const std::function<void()>& job);
    // The I/O thread: runs the jobs queued by runInIoThread.
    void runQueuedJobs();
    // The following run on the I/O thread only.
    int openInIoThread(const std::string& device, const SerialLineSettings& settings);
    void drainInput();
    void closeInIoThread();

    std::mutex threadMutex_; // guards the start of the I/O thread
    std::unique_ptr<QThread> ioThread_;
    QObject* context_ = nullptr;  // an IoContext; lives in ioThread_, deleted after it ended
    QSerialPort* port_ = nullptr; // I/O thread only
    std::string device_;          // I/O thread only: the device claimed while open

    // Jobs waiting for the I/O thread. They pass under this mutex, and run
    // under it, rather than inside the queued call, so a caller takes a job's
    // results through the same mutex (see runInIoThread).
    std::mutex jobsMutex_;
    std::deque<const std::function<void()>*> jobs_;

    mutable std::mutex mutex_; // guards everything below
    std::condition_variable arrived_;
    std::deque<std::uint8_t> input_;
    std::size_t inputLimit_ = 0;
    bool open_ = false;
    bool wake_ = false; // wakeReader() was called
    int readTimeoutMs_ = 10;
    std::string lastError_;
    std::uint64_t overrun_ = 0;
};

} // namespace z31
