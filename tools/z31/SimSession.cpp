#include "SimSession.h"

#include "SimField.h"
#include "SimNmea.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <poll.h>

namespace z31::sim {

namespace {

using std::chrono::duration_cast;
using std::chrono::nanoseconds;

constexpr double FRAME_PERIOD_NS = 1e9 * EM31_FRAME_PERIOD_S;
// Further behind than this (the machine was suspended or stalled), the
// simulator skips the missed frames and epochs rather than bursting them.
constexpr double CATCH_UP_LIMIT_S = 1.0;

bool silent(const std::vector<Silence>& silences, double t)
{
    return std::any_of(silences.begin(), silences.end(), [t](const Silence& s) { return s.covers(t); });
}

// Today's UTC date, for the kinds whose sentences carry one.
void setUtcDate(SimFix& fix)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (!gmtime_r(&now, &utc))
        return;
    fix.year = utc.tm_year + 1900;
    fix.month = utc.tm_mon + 1;
    fix.day = utc.tm_mday;
}

double utcSecondsOfDayNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double s = duration_cast<std::chrono::milliseconds>(now).count() / 1000.0;
    return std::fmod(s, 86400.0);
}

} // namespace

SimSession::SimSession(const SimOptions& options, std::uint64_t seed, SimPty& instrument, SimPty& gps,
                       PlugHooks plugHooks)
    : options_(options),
      instrument_(instrument),
      gps_(gps),
      plugHooks_(std::move(plugHooks)),
      walker_(chosenPattern({}, options)),
      rng_(seed)
{
    if (!options_.frameLog.empty())
        frameLog_ = std::fopen(options_.frameLog.c_str(), "w");
    // Appended to, so one file can follow several simulator runs of a test.
    if (!options_.receivedLog.empty())
        receivedLog_ = std::fopen(options_.receivedLog.c_str(), "a");
}

SimSession::~SimSession()
{
    if (frameLog_)
        std::fclose(frameLog_);
    if (receivedLog_)
        std::fclose(receivedLog_);
}

void SimSession::logReceived(const char* device, const std::uint8_t* bytes, std::size_t size)
{
    if (!receivedLog_ || size == 0)
        return;
    std::fprintf(receivedLog_, "%s %s\n", device, escapeReceived(bytes, size).c_str());
    // Flushed at once: a test reads the file while the simulator runs.
    std::fflush(receivedLog_);
}

SimSession::Clock::time_point SimSession::frameDeadline(std::uint64_t index) const
{
    return start_ + nanoseconds(static_cast<long long>(std::llround(double(index) * FRAME_PERIOD_NS)));
}

SimSession::Clock::time_point SimSession::epochDeadline(std::uint64_t index) const
{
    return start_ + nanoseconds(static_cast<long long>(std::llround(epochSeconds(index) * 1e9)));
}

double SimSession::epochSeconds(std::uint64_t index) const { return epochOffset_ + double(index) / options_.gpsRate; }

double SimSession::secondsAt(Clock::time_point t) const { return duration_cast<nanoseconds>(t - start_).count() / 1e9; }

bool SimSession::chance(double percent)
{
    if (percent <= 0.0)
        return false;
    return std::uniform_real_distribution<double>(0.0, 100.0)(rng_) < percent;
}

std::string SimSession::garbage()
{
    if (!chance(options_.garbagePercent))
        return {};
    ++totals_.garbageBursts;
    std::string bytes(std::uniform_int_distribution<int>(1, 4)(rng_), '\0');
    for (char& c : bytes)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng_));
    return bytes;
}

void SimSession::sendFrame(std::uint64_t index)
{
    const double t = double(index) * EM31_FRAME_PERIOD_S;
    if (silent(options_.em31Silences, t) || silent(options_.em31Unplugs, t))
        return;
    const std::string frame = walkFrame(walker_, index, options_.vertical, 1.0, rng_);
    // No carriage return in the noise before a frame: the instrument's reader
    // counts every carriage return as a frame (a damaged one), and the frames
    // logged would then no longer tell how many readings to expect.
    std::string noise = garbage();
    std::replace(noise.begin(), noise.end(), '\r', '\n');
    // Stamped as the bytes go out; the pseudo-terminal adds no line delay.
    const double sentMs = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
    instrument_.send(noise + frame);
    if (frameLog_) {
        // Where the instrument was when it measured the frame, for comparing
        // with the position the program gives the reading.
        const WalkPoint p = walker_.at(t);
        const Geodetic g = localToGeodetic(options_.origin, p.east, p.north);
        std::fprintf(frameLog_, "%.3f %.*s %.9f %.9f\n", sentMs, static_cast<int>(frame.size()) - 1, frame.c_str(),
                     g.latitude, g.longitude);
    }
    ++totals_.frames;
}

void SimSession::sendEpoch(std::uint64_t index)
{
    const double t = epochSeconds(index);
    if (silent(options_.gpsSilences, t))
        return;
    const NmeaKind* kind = findNmeaKind(options_.gpsKind);
    if (!kind)
        return;
    SimFix fix = receiverFix(walker_, options_.origin, t, utcStart_, options_.antennaOffset);
    if (silent(options_.gpsPoor, t))
        makePoorFix(fix);
    setUtcDate(fix);
    const NmeaStyle style{options_.slam, options_.rtsFeet};
    std::string out;
    for (const std::string& body : kind->epochBodies(fix, style)) {
        if (!kind->checksum) {
            // Nothing to corrupt: the sender gives no checksum.
            out += garbage() + nmeaSentenceWithoutChecksum(body);
            ++totals_.sentences;
            continue;
        }
        std::uint8_t corrupt = 0;
        if (chance(options_.badChecksumPercent)) {
            corrupt = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(rng_));
            ++totals_.badChecksums;
        }
        out += garbage() + nmeaSentence(body, corrupt);
        ++totals_.sentences;
    }
    gps_.send(out);
    ++totals_.epochs;
}

void SimSession::followUnplugs(double t)
{
    const bool out = silent(options_.em31Unplugs, t);
    if (out && instrumentPlugged_) {
        // The device node goes with the adapter: the client's open port hangs up.
        instrument_.close();
        instrumentPlugged_ = false;
        replugFailed_ = false;
        if (plugHooks_.unplugged)
            plugHooks_.unplugged();
    } else if (!out && !instrumentPlugged_) {
        // A re-enumerated adapter: a new device, found under the old COM name.
        std::string error;
        if (instrument_.open(error) && (!plugHooks_.pluggedIn || plugHooks_.pluggedIn(instrument_.slavePath()))) {
            instrumentPlugged_ = true;
        } else {
            instrument_.close();
            if (!replugFailed_ && !error.empty())
                std::fprintf(stderr, "z31 sim: the instrument's port cannot come back: %s\n", error.c_str());
            replugFailed_ = true;
        }
    }
}

void SimSession::serveInstrumentInput(Clock::time_point now)
{
    std::uint8_t buffer[256];
    for (;;) {
        const std::size_t n = instrument_.receive(buffer, sizeof buffer);
        if (n == 0)
            break;
        logReceived("EM31", buffer, n);
        const std::string answer = listener_.feed(buffer, n, secondsAt(now));
        // A silent instrument answers nothing either.
        if (!answer.empty() && !silent(options_.em31Silences, secondsAt(now)))
            instrument_.send(answer);
    }
    totals_.commands = listener_.commandsAnswered();
}

void SimSession::drainGpsInput()
{
    // Receiver commands typed in the GPS monitor are accepted and ignored
    // (and logged when asked).
    std::uint8_t buffer[256];
    for (;;) {
        const std::size_t n = gps_.receive(buffer, sizeof buffer);
        if (n == 0)
            break;
        logReceived("GPS", buffer, n);
    }
}

SimTotals SimSession::run(volatile std::sig_atomic_t& stop, const sigset_t* pollMask)
{
    start_ = Clock::now();
    utcStart_ = utcSecondsOfDayNow();
    // A receiver computes its fixes on whole multiples of its epoch in UTC
    // (hhmmss.00, .05, .10 ... at 20 Hz), so the first epoch waits for one.
    const double period = 1.0 / options_.gpsRate;
    epochOffset_ = std::ceil(utcStart_ / period - 1e-9) * period - utcStart_;
    const bool bounded = options_.duration.has_value();
    const Clock::time_point end =
        start_ + nanoseconds(static_cast<long long>(std::llround(options_.duration.value_or(0.0) * 1e9)));
    std::uint64_t frame = 0;
    std::uint64_t epoch = 0;

    while (!stop) {
        Clock::time_point now = Clock::now();
        if (bounded && now >= end)
            break;
        followUnplugs(secondsAt(now));
        if (secondsAt(now) - secondsAt(frameDeadline(frame)) > CATCH_UP_LIMIT_S)
            frame = static_cast<std::uint64_t>(secondsAt(now) / EM31_FRAME_PERIOD_S);
        while (frameDeadline(frame) <= now)
            sendFrame(frame++);
        if (secondsAt(now) - secondsAt(epochDeadline(epoch)) > CATCH_UP_LIMIT_S)
            epoch = static_cast<std::uint64_t>(std::max(0.0, secondsAt(now) - epochOffset_) * options_.gpsRate);
        while (epochDeadline(epoch) <= now)
            sendEpoch(epoch++);

        // While unplugged the frame deadlines still wake the loop, so the port
        // comes back within a frame period of its time.
        Clock::time_point wake = std::min(frameDeadline(frame), epochDeadline(epoch));
        if (bounded)
            wake = std::min(wake, end);
        const long long waitNs = std::max<long long>(0, duration_cast<nanoseconds>(wake - Clock::now()).count());
        timespec timeout{static_cast<time_t>(waitNs / 1000000000LL), static_cast<long>(waitNs % 1000000000LL)};

        // A port with no client is not waited on; a client that opens it is
        // seen at the next deadline, at most a frame period later.
        instrument_.refresh();
        gps_.refresh();
        pollfd fds[2] = {
            {instrument_.pollFd(), POLLIN, 0},
            {gps_.pollFd(), POLLIN, 0},
        };
        const int ready = ::ppoll(fds, 2, &timeout, pollMask);
        if (ready <= 0)
            continue; // timeout, or a signal (the loop test sees the stop flag)
        now = Clock::now();
        if (fds[0].revents & POLLIN)
            serveInstrumentInput(now);
        if (fds[1].revents & POLLIN)
            drainGpsInput();
    }
    totals_.seconds = secondsAt(Clock::now());
    totals_.droppedBytes = instrument_.droppedBytes() + gps_.droppedBytes();
    return totals_;
}

} // namespace z31::sim
