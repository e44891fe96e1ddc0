#include "NmeaLive.h"

#include "gps/GpsLink.h"
#include "gps/GpsPortOpening.h"
#include "gps/NmeaReader.h"
#include "gps/NmeaReaderThread.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "platform/qt/QtPortFactory.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace z31::tool {

namespace {

// How often the waiting main thread looks at the stop flag and the clock.
constexpr std::chrono::milliseconds STOP_CHECK_PERIOD{20};

// Set by SIGINT or SIGTERM; the handler does nothing else.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");

void onNmeaStopSignal(int) { stopRequested.store(true); }

void catchStopSignals()
{
#ifdef _WIN32
    // Ctrl+C and Ctrl+Break arrive as SIGINT and SIGBREAK.
    for (int s : {SIGINT, SIGTERM, SIGBREAK})
        std::signal(s, onNmeaStopSignal);
#else
    for (int s : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = onNmeaStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
#endif
}

// The port as the reader thread sees it, counting the bytes it delivers for
// the summary. Touched by the reader thread while it runs, read after the join.
class CountingPort final : public SerialPort {
public:
    explicit CountingPort(SerialPort& port) : port_(port) {}
    int open(int comIndex, const SerialLineSettings& settings) override { return port_.open(comIndex, settings); }
    bool isOpen() const override { return port_.isOpen(); }
    ReadResult readByte(std::uint8_t& byte) override
    {
        const ReadResult r = port_.readByte(byte);
        if (r == ReadResult::Byte)
            bytes_.fetch_add(1, std::memory_order_relaxed);
        return r;
    }
    bool write(const void* data, std::size_t size) override { return port_.write(data, size); }
    void purge() override { port_.purge(); }
    void close() override { port_.close(); }
    std::uint64_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

private:
    SerialPort& port_;
    std::atomic<std::uint64_t> bytes_{0};
};

} // namespace

int runLiveNmea(const SurveyConfig& cfg, RunMode runMode, std::optional<double> seconds, NmeaPrinter& printer)
{
    catchStopSignals();
    // The opening and the one reopen after a silence report as the program
    // does, with its title and text; either thread may call this.
    const ShowMessage reporter = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "z31 nmea: %s: %s\n", title.c_str(), text.c_str());
    };
    const std::unique_ptr<SerialPort> serial = makeSystemSerialPort();
    if (!OpenGpsPort(*serial, cfg, reporter))
        return 1;
    CountingPort port(*serial);

    const SerialLineSettings line = gpsLineSettings(cfg);
    const std::string how =
        "live from COM" + std::to_string(cfg.gpsPort + 1) + " at " + std::to_string(line.baudRate) + " baud, " +
        (runMode == RunMode::Manual ? "every position handed on (--all)" : "910 ms rule on the bytes' arrival times");
    printer.printHeader(how);

    GpsLink link;
    const std::atomic<RunMode> mode{runMode};
    NmeaReaderThread reader(link, mode, NmeaReaderSettings::fromConfig(cfg), printer.hooks(), port, systemTicks(),
                            NmeaReaderThread::gpsPortOpener(cfg, reporter));
    reader.start();

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        seconds ? Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
                : Clock::time_point::max();
    while (!stopRequested.load() && Clock::now() < end)
        std::this_thread::sleep_for(STOP_CHECK_PERIOD);

    // Joined before the port is looked at: a reopen may be under way.
    reader.stop(false);
    const bool stillOpen = port.isOpen();
    port.close();
    printer.printSummary(reader.stats(), port.bytes());
    if (!stillOpen) {
        std::fprintf(stderr, "z31 nmea: COM%d was lost and could not be opened again\n", cfg.gpsPort + 1);
        return 1;
    }
    return 0;
}

} // namespace z31::tool
