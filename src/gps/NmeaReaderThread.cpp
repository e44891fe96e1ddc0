#include "gps/NmeaReaderThread.h"

#include "config/SurveyConfig.h"

#include <chrono>

namespace z31 {

namespace {
// A closed or unopenable port returns from readByte at once; the loop then
// waits one read timeout instead of spinning until the next reopen.
constexpr int CLOSED_PORT_WAIT_MS = 50;
// Closing a port can fail while the driver drains; retry for this long (ms).
constexpr Tick CLOSE_RETRY_MS = 500;
constexpr int CLOSE_RETRY_STEP_MS = 10;
} // namespace

NmeaReaderThread::NmeaReaderThread(GpsLink& link, const std::atomic<RunMode>& runMode, NmeaReaderSettings settings,
                                   NmeaReaderHooks hooks, SerialPort& port, const TickSource& clock, PortOpener reopen)
    : link_(link), port_(port), clock_(clock), reopen_(std::move(reopen)), reader_(link, runMode, settings, [&] {
          hooks.clock = &clock;
          hooks.reopenPort = [this] { reopenPort(); };
          return std::move(hooks);
      }())
{
}

NmeaReaderThread::PortOpener NmeaReaderThread::gpsPortOpener(const SurveyConfig& config, ShowMessage reporter)
{
    return [config, reporter = std::move(reporter)](SerialPort& port) { OpenGpsPort(port, config, reporter); };
}

NmeaReaderThread::~NmeaReaderThread() { stop(); }

bool NmeaReaderThread::start()
{
    if (thread_.joinable())
        return false;
    // Raised here rather than by the thread itself, so a stop() that comes
    // before the thread has run is not lost.
    link_.readerRunning.store(1);
    thread_ = std::thread([this] { run(); });
    return true;
}

void NmeaReaderThread::stop(bool closePort)
{
    {
        std::lock_guard lock(idleMutex_);
        link_.readerRunning.store(0);
    }
    idleWake_.notify_all();
    port_.wakeReader();
    if (thread_.joinable()) {
        thread_.join();
        link_.readerState.store(0);
    }
    if (closePort)
        port_.close();
}

void NmeaReaderThread::run()
{
    reader_.start(clock_.now());
    while (link_.readerRunning.load() == 1) {
        reader_.poll(clock_.now());
        if (link_.readerRunning.load() != 1)
            break;
        std::uint8_t byte = 0;
        switch (port_.readByte(byte)) {
        case ReadResult::Byte: reader_.feed(byte, clock_.now()); break;
        case ReadResult::Timeout: break;
        case ReadResult::Closed: idle(CLOSED_PORT_WAIT_MS); break;
        }
    }
    link_.readerState.store(1);
}

void NmeaReaderThread::reopenPort()
{
    const Tick first = clock_.now();
    port_.close();
    while (port_.isOpen() && ticksSince(clock_.now(), first) < CLOSE_RETRY_MS && link_.readerRunning.load() == 1) {
        idle(CLOSE_RETRY_STEP_MS);
        port_.close();
    }
    // A stop during the silence leaves the port closed: the owner is ending the run.
    if (link_.readerRunning.load() != 1)
        return;
    if (reopen_)
        reopen_(port_);
}

void NmeaReaderThread::idle(int ms)
{
    std::unique_lock lock(idleMutex_);
    idleWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return link_.readerRunning.load() != 1; });
}

} // namespace z31
