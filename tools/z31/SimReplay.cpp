/*
 * Plays a recorded script in real time on two pseudo-terminal ports and returns totals of what was
 * sent, dropped and answered. One loop sends the items that are due, then sleeps in ppoll until
 * the next item, a client's bytes or a signal. Bytes from the instrument's client go through a
 * listener whose answers return on the same port.
 */
#include "SimReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <poll.h>

namespace z31::sim {

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::nanoseconds;
} // namespace

ReplayTotals playReplay(const ReplayScript& script, double speed, std::optional<double> durationS, SimPty& instrument,
                        SimPty& gps, volatile std::sig_atomic_t& stop, const sigset_t* pollMask, bool hold)
{
    ReplayTotals totals;
    CommandListener listener;
    const Clock::time_point start = Clock::now();
    const auto at = [&](double seconds) {
        return start + nanoseconds(static_cast<long long>(std::llround(seconds * 1e9)));
    };
    const auto secondsSince = [&](Clock::time_point t) { return duration_cast<nanoseconds>(t - start).count() / 1e9; };
    // Recorded milliseconds become wall time: at speed 4, an item at 10000 ms is due 2.5 s after
    // the start. The speed must be above zero. The duration limit is not scaled by it.
    const auto due = [&](const ReplayItem& item) { return at(item.ms / 1000.0 / speed); };
    const Clock::time_point end = at(durationS.value_or(0.0));
    std::size_t next = 0;

    while (!stop) {
        Clock::time_point now = Clock::now();
        if (durationS && now >= end)
            break;
        // Items due together go out together; unlike the walk, a stalled
        // replay catches up rather than skipping, so nothing recorded is lost.
        while (next < script.items.size() && due(script.items[next]) <= now) {
            const ReplayItem& item = script.items[next++];
            if (item.port == ReplayItem::Port::Instrument) {
                instrument.send(item.bytes);
                ++totals.frames;
            } else {
                gps.send(item.bytes);
                ++totals.sentences;
            }
        }
        if (next >= script.items.size()) {
            // While held, the loop passes here every turn; the test keeps the first end time and
            // prints the message once.
            if (!totals.finished) {
                totals.seconds = secondsSince(now);
                if (hold) {
                    std::printf("z31 sim: the recording ended after %.1f s; the ports stay, silent, until Ctrl+C\n",
                                totals.seconds);
                    std::fflush(stdout);
                }
            }
            totals.finished = true;
            if (!hold)
                break;
        }
        // Held after the end: the ports stay, silent, still answering commands.
        Clock::time_point wake = next < script.items.size() ? due(script.items[next]) : now + nanoseconds(100000000LL);
        if (durationS)
            wake = std::min(wake, end);
        // Sending may run past the wake time; a negative timeout would make ppoll fail.
        const long long waitNs = std::max<long long>(0, duration_cast<nanoseconds>(wake - Clock::now()).count());
        // A long gap (a pause in the recording) still looks at the ports
        // often enough to answer a command in time.
        const long long capped = std::min<long long>(waitNs, 100000000LL);
        timespec timeout{static_cast<time_t>(capped / 1000000000LL), static_cast<long>(capped % 1000000000LL)};
        // Must precede pollFd(), which gives -1 without a client; ppoll skips such an entry but
        // still sleeps.
        instrument.refresh();
        gps.refresh();
        pollfd fds[2] = {
            {instrument.pollFd(), POLLIN, 0},
            {gps.pollFd(), POLLIN, 0},
        };
        // A timeout or an interrupting signal leads back to the test of the stop flag.
        if (::ppoll(fds, 2, &timeout, pollMask) <= 0)
            continue;
        now = Clock::now();
        std::uint8_t buffer[256];
        if (fds[0].revents & POLLIN) {
            for (std::size_t n; (n = instrument.receive(buffer, sizeof buffer)) > 0;) {
                const std::string answer = listener.feed(buffer, n, secondsSince(now));
                if (!answer.empty())
                    instrument.send(answer);
            }
        }
        // Read and thrown away, since unread bytes would end every wait at once.
        if (fds[1].revents & POLLIN)
            while (gps.receive(buffer, sizeof buffer) > 0) {
            }
    }
    totals.commands = listener.commandsAnswered();
    // Ended at 60 s and stopped at 75 s gives 60 played and 15 held.
    totals.heldSeconds = totals.finished ? secondsSince(Clock::now()) - totals.seconds : 0.0;
    if (!totals.finished)
        totals.seconds = secondsSince(Clock::now());
    totals.droppedBytes = instrument.droppedBytes() + gps.droppedBytes();
    return totals;
}

} // namespace z31::sim
