#include "gps/GpsMonitorReader.h"

#include <chrono>

namespace z31 {

namespace {
// Step of the paused and closed-port waits: short enough that Go, Pause and
// Exit are felt at once, long enough not to spin.
constexpr int IDLE_STEP_MS = 50;
// The receiver's UART needs a moment between the purge and the command.
constexpr auto SEND_SETTLE = std::chrono::milliseconds(2);
} // namespace

std::string gpsCommandBytes(std::u16string_view text)
{
    std::string bytes;
    const std::size_t n = text.size() < GPS_COMMAND_MAX_CHARS ? text.size() : GPS_COMMAND_MAX_CHARS;
    bytes.reserve(n + 2);
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(static_cast<char>(text[i] & 0xFF));
    bytes += "\r\n";
    return bytes;
}

GpsMonitorReader::GpsMonitorReader(SerialPort& port, const TickSource& clock, LineHandler onLine, GpsLink* link)
    : port_(port), clock_(clock), onLine_(std::move(onLine)), link_(link)
{
}

GpsMonitorReader::~GpsMonitorReader()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    changed_.notify_all();
    port_.close();
    thread_.join();
}

bool GpsMonitorReader::start()
{
    if (thread_.joinable())
        return false;
    stop_.store(false);
    paused_.store(false);
    {
        std::lock_guard lock(mutex_);
        ended_ = false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

bool GpsMonitorReader::threadRunning() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable() && !ended_;
}

void GpsMonitorReader::resume()
{
    port_.purge();
    paused_.store(false);
}

void GpsMonitorReader::pause()
{
    paused_.store(true);
    port_.purge();
    port_.wakeReader(); // the read under way ends now, not at its timeout
}

bool GpsMonitorReader::sendCommand(const std::string& bytes)
{
    // The reader stays away from the port while it is purged and written, so
    // the receiver's answer is read from a clean buffer.
    paused_.store(true);
    std::this_thread::sleep_for(SEND_SETTLE);
    port_.purge();
    std::this_thread::sleep_for(SEND_SETTLE);
    const bool written = port_.write(bytes.data(), bytes.size());
    paused_.store(false);
    return written;
}

bool GpsMonitorReader::closeGpsPort(const ShowMessage& report, GpsPortCloseLimits limits)
{
    if (!port_.isOpen() && !thread_.joinable())
        return true;
    {
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    changed_.notify_all();
    // Closing is how a read in progress is cancelled: the port wakes a
    // blocked readByte, which then returns Closed. It also discards what
    // the buffers still hold.
    port_.close();
    if (thread_.joinable()) {
        bool ended = false;
        {
            std::unique_lock lock(mutex_);
            auto hasEnded = [this] { return ended_; };
            ended = changed_.wait_for(lock, std::chrono::milliseconds(limits.firstWaitMs), hasEnded) ||
                    changed_.wait_for(lock, std::chrono::milliseconds(limits.secondWaitMs), hasEnded);
        }
        if (!ended) {
            if (report)
                report("WARNING", GPS_PORT_NOT_CLOSED_TEXT);
            return false;
        }
        thread_.join();
    }
    port_.close();
    stop_.store(false);
    return true;
}

void GpsMonitorReader::idle(int ms)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void GpsMonitorReader::deliver(std::string line)
{
    if (link_ && line != GPS_MONITOR_NO_DATA)
        link_->setLastSentence(line);
    if (onLine_)
        onLine_(std::move(line));
}

void GpsMonitorReader::run()
{
    GpsMonitor monitor(clock_.now());
    while (!stop_.load()) {
        if (paused_.load()) {
            idle(IDLE_STEP_MS);
            continue;
        }
        std::uint8_t byte = 0;
        switch (port_.readByte(byte)) {
        case ReadResult::Byte:
            if (auto line = monitor.feed(byte, clock_.now()))
                deliver(std::move(*line));
            break;
        case ReadResult::Timeout: break;
        // An unplugged adapter: keep watching, so the silence still shows
        // as "NO DATA" until the operator leaves the monitor.
        case ReadResult::Closed: idle(IDLE_STEP_MS); break;
        }
        if (stop_.load())
            break;
        if (auto line = monitor.poll(clock_.now()))
            deliver(std::move(*line));
    }
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

} // namespace z31
