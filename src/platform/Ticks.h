// Millisecond tick clock. 32 bits that wrap after about 49.7 days, like the
// tick count every time stamp of a survey file is taken from; differences are
// computed in unsigned arithmetic so they stay right across the wrap.
#pragma once

#include <atomic>
#include <cstdint>

namespace z31 {

using Tick = std::uint32_t;

// Milliseconds from `earlier` to `later`, correct across one wrap of the counter.
constexpr Tick ticksSince(Tick later, Tick earlier) { return later - earlier; }

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual Tick now() const = 0;
};

// The machine's monotonic clock, truncated to 32 bits.
class SystemTicks final : public TickSource {
public:
    Tick now() const override;
};

// A clock that moves only when a test moves it; safe to read from any thread.
class ManualTicks final : public TickSource {
public:
    explicit ManualTicks(Tick start = 0) : tick_(start) {}
    Tick now() const override { return tick_.load(); }
    void set(Tick t) { tick_.store(t); }
    void advance(Tick ms) { tick_.fetch_add(ms); }

private:
    std::atomic<Tick> tick_;
};

// The process-wide system clock.
const TickSource& systemTicks();

} // namespace z31
