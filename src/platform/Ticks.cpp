/*
 * Serves the steady clock as a 32-bit millisecond count: the cast keeps the low bits, so
 * 4294967296 ms reads as 0.
 */
#include "platform/Ticks.h"

#include <chrono>

namespace z31 {

Tick SystemTicks::now() const
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<Tick>(static_cast<std::uint64_t>(ms));
}

const TickSource& systemTicks()
{
    static const SystemTicks clock;
    return clock;
}

} // namespace z31
