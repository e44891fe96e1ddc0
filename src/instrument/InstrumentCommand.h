// The two-character command exchange with the EM31-MK2: send the command,
// wait for "O" followed by "K" or "V". The reader thread must be held while
// this runs, since both read the same port.
#pragma once

#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <functional>

namespace z31 {

// Waits `ms` milliseconds; the command exchange's pauses between port operations.
using SleepFunction = std::function<void(Tick ms)>;

// Blocks the calling thread for `ms` milliseconds.
void sleepMs(Tick ms);

struct InstrumentCommandPort {
    SerialPort& port;
    // Opens `port` again with the instrument's line settings after it was
    // closed; reports a failure to the operator itself and returns false then.
    std::function<bool()> reopen;
    const TickSource& ticks = systemTicks();
    SleepFunction sleep = sleepMs;
};

// Sends `first`, then `second` 40 ms later, and waits up to 1000 ms for the
// acknowledgement, three attempts in all. With reopenCount > 0 the port is
// closed and reopened first (70 ms pauses around the reopen). Returns 1 when
// acknowledged, storing the kind in `acknowledgementKind` (1 for "K", 0 for
// "V"); returns 0 otherwise and leaves `acknowledgementKind` as it was.
int SendInstrumentCommand(InstrumentCommandPort& link, char first, char second, int reopenCount,
                          int& acknowledgementKind);

} // namespace z31
