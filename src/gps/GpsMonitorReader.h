// The GPS monitor's worker: owns the GPS port from the GPS Monitoring command
// until "E&xit", reads it one byte at a time (the port's 50 ms read timeout
// bounds every wait), assembles lines with GpsMonitor and hands each line,
// by value, to a callback on the reader thread. The UI thread pauses and
// resumes it, sends receiver commands through it and closes it with
// closeGpsPort, which joins the thread before the port is let go.
#pragma once

#include "gps/GpsLink.h"
#include "gps/GpsMonitor.h"
#include "platform/SerialPort.h"
#include "platform/ShowMessage.h"
#include "platform/Ticks.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace z31 {

inline constexpr const char* GPS_PORT_NOT_CLOSED_TEXT =
    "The GPS port (cable or Bluetooth connection) cannot be closed. Please exit and re-start the program.";

// The longest receiver command the send dialog reads back.
inline constexpr std::size_t GPS_COMMAND_MAX_CHARS = 99;

// The bytes sent for a command typed in the monitor: the low byte of each
// character, at most GPS_COMMAND_MAX_CHARS of them, then CR LF.
std::string gpsCommandBytes(std::u16string_view text);

// How long closeGpsPort waits for the worker to end.
struct GpsPortCloseLimits {
    int firstWaitMs = 5000;  // wait for the thread to end ...
    int secondWaitMs = 2000; // ... and once more before giving up
};

class GpsMonitorReader {
public:
    // Called on the reader thread with each line (or "NO DATA").
    using LineHandler = std::function<void(std::string line)>;

    // The port (already opened by the caller), clock and handler must outlive
    // this object. `link` (optional) gets each sentence as lastSentence.
    GpsMonitorReader(SerialPort& port, const TickSource& clock, LineHandler onLine, GpsLink* link = nullptr);
    ~GpsMonitorReader();
    GpsMonitorReader(const GpsMonitorReader&) = delete;
    GpsMonitorReader& operator=(const GpsMonitorReader&) = delete;

    // Starts the worker (not paused); false if one was started already.
    bool start();
    bool threadRunning() const;

    // While paused the worker does not read (it looks at the flags every 50 ms).
    void setPaused(bool paused) { paused_.store(paused); }
    bool paused() const { return paused_.load(); }

    // "&Go" and "&Pause": both purge the port as well.
    void resume();
    void pause();

    // Sends `bytes` (see gpsCommandBytes): pause, purge, write, then reading
    // again. False when the port refused the write.
    bool sendCommand(const std::string& bytes);

    // Stops the worker and closes the port: sets the stop flag, closes the
    // port so a read in progress returns at once, and waits for the worker
    // (limits.firstWaitMs, then limits.secondWaitMs more). A worker that
    // has not ended by then is reported with GPS_PORT_NOT_CLOSED_TEXT through
    // `report`, on the caller's thread, and left as it is (false); the program
    // must be restarted. True when the worker has ended (or never ran) and the
    // port is closed.
    bool closeGpsPort(const ShowMessage& report, GpsPortCloseLimits limits = {});

    // The stop flag, for tests.
    bool stopRequested() const { return stop_.load(); }

private:
    void run();
    void idle(int ms);
    void deliver(std::string line);

    SerialPort& port_;
    const TickSource& clock_;
    LineHandler onLine_;
    GpsLink* link_;

    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::thread thread_;
    mutable std::mutex mutex_; // guards ended_ and the idle wait
    std::condition_variable changed_;
    bool ended_ = false;
};

} // namespace z31
