#include "instrument/InstrumentCommand.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace z31 {

namespace {

constexpr Tick REOPEN_PAUSE_MS = 70;
// The instrument needs a pause between the two characters of a command.
constexpr Tick BETWEEN_CHARACTERS_MS = 40;
constexpr Tick ACKNOWLEDGE_WINDOW_MS = 1000;
constexpr int ATTEMPTS = 3;

enum class Listen { Acknowledged, Silent, PortClosed };

// Reads single bytes for up to the acknowledgement window. "O" arms the
// acknowledgement (bytes in between do not disarm it); "K" or "V" completes
// it after an "O" and disarms it otherwise.
Listen listenForAcknowledgement(InstrumentCommandPort& link, int& kind)
{
    const Tick begin = link.ticks.now();
    bool seenO = false;
    std::uint8_t byte = 0;
    while (ticksSince(link.ticks.now(), begin) < ACKNOWLEDGE_WINDOW_MS) {
        const ReadResult result = link.port.readByte(byte);
        if (result == ReadResult::Closed)
            return Listen::PortClosed;
        if (result != ReadResult::Byte)
            continue;
        if (byte == 'O') {
            seenO = true;
        } else if (byte == 'K' || byte == 'V') {
            if (seenO) {
                kind = byte == 'K' ? 1 : 0;
                return Listen::Acknowledged;
            }
            seenO = false;
        }
    }
    return Listen::Silent;
}

} // namespace

void sleepMs(Tick ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int SendInstrumentCommand(InstrumentCommandPort& link, char first, char second, int reopenCount,
                          int& acknowledgementKind)
{
    if (reopenCount > 0) {
        link.port.close();
        link.sleep(REOPEN_PAUSE_MS);
        // Nothing can be acknowledged on a port that did not open; the reopen
        // has already told the operator why.
        if (!link.reopen || !link.reopen())
            return 0;
        link.sleep(REOPEN_PAUSE_MS);
    }

    link.port.purge();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        link.port.write(&first, 1);
        link.sleep(BETWEEN_CHARACTERS_MS);
        link.port.write(&second, 1);

        int kind = 0;
        switch (listenForAcknowledgement(link, kind)) {
        case Listen::Acknowledged: acknowledgementKind = kind; return 1;
        case Listen::PortClosed: return 0; // every further read would fail at once
        case Listen::Silent: break;
        }
    }
    return 0;
}

} // namespace z31
