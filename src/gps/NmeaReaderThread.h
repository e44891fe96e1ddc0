// The worker that owns the GPS stream during a logging run: reads the port one
// byte at a time (the port's 50 ms read timeout bounds every wait), feeds the
// NMEA reader with each byte's arrival tick and applies the no-data rule after
// every read. The owner (run control, UI thread) starts and stops it; stop()
// joins, so no thread is ever left reading a port.
#pragma once

#include "gps/GpsLink.h"
#include "gps/GpsPortOpening.h"
#include "gps/NmeaReader.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace z31 {

class NmeaReaderThread {
public:
    // Opens the port with the GPS settings and reports a failure to the
    // operator itself. Runs on the reader thread.
    using PortOpener = std::function<void(SerialPort& port)>;
    // The opener of a run: OpenGpsPort with a copy of the run's settings.
    static PortOpener gpsPortOpener(const SurveyConfig& config, ShowMessage reporter);

    // The port, link, run mode and clock must outlive this object; the port
    // is opened by the caller. hooks.reopenPort is replaced by this thread's
    // own close-and-reopen.
    NmeaReaderThread(GpsLink& link, const std::atomic<RunMode>& runMode, NmeaReaderSettings settings,
                     NmeaReaderHooks hooks, SerialPort& port, const TickSource& clock, PortOpener reopen);
    ~NmeaReaderThread();
    NmeaReaderThread(const NmeaReaderThread&) = delete;
    NmeaReaderThread& operator=(const NmeaReaderThread&) = delete;

    // Starts the worker; false if it is already running.
    bool start();
    // Clears readerRunning, joins the worker (at most one read timeout plus a
    // handler or a reopen in progress) and sets readerState to 0. Closes the
    // port only when asked, and only after the join, so a reopen in the
    // lost-connection routine never meets a close from this side.
    // A position or DOP handler must not wait for the thread calling stop()
    // (see NmeaHandOver). Safe to call twice.
    void stop(bool closePort = false);
    bool joinable() const { return thread_.joinable(); }

    NmeaReaderStats stats() const { return reader_.stats(); }

private:
    void run();
    void reopenPort();
    // Waits up to `ms` or until stop() is called.
    void idle(int ms);

    GpsLink& link_;
    SerialPort& port_;
    const TickSource& clock_;
    PortOpener reopen_;
    NmeaReader reader_;

    std::thread thread_;
    std::mutex idleMutex_;
    std::condition_variable idleWake_;
};

} // namespace z31
