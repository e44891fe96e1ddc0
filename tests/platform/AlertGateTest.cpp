// The no-stop rule of the alert player: a clip starts only when none plays.
#include "platform/AlertGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace z31;

namespace {

class AlertGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gate.setClipDuration("SOUND_RESULT", 30);
        gate.setClipDuration("SOUND_RING", 600);
        gate.setClipDuration("SOUND_RING_2S", 2000);
    }

    // The gate is built from the clock, and members are constructed in the order they are
    // declared, so the clock must come first. Each test gets a fresh pair and thus fresh counters.
    ManualTicks clock{5000};
    AlertGate gate{clock};
};

} // namespace

TEST_F(AlertGateTest, TickFallingIntoARingIsLostAndTheRingIsNotCut)
{
    ASSERT_TRUE(gate.tryStart("SOUND_RING"));
    clock.advance(100);
    EXPECT_FALSE(gate.tryStart("SOUND_RESULT"));
    clock.advance(499); // 599 ms into the ring
    EXPECT_TRUE(gate.busy());
    EXPECT_FALSE(gate.tryStart("SOUND_RING_2S"));
    clock.advance(1); // the ring is over
    EXPECT_FALSE(gate.busy());
    EXPECT_TRUE(gate.tryStart("SOUND_RESULT"));
    // Exactly the clip's 30 ms. The end is exclusive: a clip started at t blocks up to t + 29, and
    // the next may start at t + 30.
    clock.advance(30);
    EXPECT_TRUE(gate.tryStart("SOUND_RESULT"));

    const AlertGateCounters c = gate.counters();
    // Started are the ring and two ticks. Refused are the tick at 100 ms and the two-second ring
    // at 599 ms, which came last.
    EXPECT_EQ(c.started, 3u);
    EXPECT_EQ(c.refusedBusy, 2u);
    EXPECT_EQ(c.refusedUnknown, 0u);
    EXPECT_EQ(c.lastStarted, "SOUND_RESULT");
    EXPECT_EQ(c.lastRefused, "SOUND_RING_2S");
}

TEST_F(AlertGateTest, UnknownClipIsRefusedAndKeepsNothingBusy)
{
    EXPECT_FALSE(gate.tryStart("SOUND_NONE"));
    EXPECT_FALSE(gate.busy());
    EXPECT_TRUE(gate.tryStart("SOUND_RING"));
    EXPECT_EQ(gate.counters().refusedUnknown, 1u);
    EXPECT_EQ(gate.clipDuration("SOUND_RING_2S"), Tick{2000});
    EXPECT_FALSE(gate.clipDuration("SOUND_NONE").has_value());
}

TEST_F(AlertGateTest, BusyAcrossTheTickWrap)
{
    // This is 256 ticks before the 32-bit wrap, so 0x158 (344) is 256 + 344 = 600 later. Elapsed
    // time must come from unsigned subtraction, since the later reading is the smaller number.
    clock.set(0xFFFF'FF00u);
    ASSERT_TRUE(gate.tryStart("SOUND_RING"));
    clock.set(0x0000'0100u); // 512 ms later
    EXPECT_FALSE(gate.tryStart("SOUND_RESULT"));
    clock.set(0x0000'0158u); // 600 ms later
    EXPECT_TRUE(gate.tryStart("SOUND_RESULT"));
}

// Many threads asking at once while the clock stands still: exactly one clip
// starts and every other request is counted as refused.
TEST_F(AlertGateTest, OneWinnerAmongConcurrentRequests)
{
    const std::vector<std::string> clips{"SOUND_RESULT", "SOUND_RING", "SOUND_RING_2S"};
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::atomic<int> granted{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Adding t makes the threads begin on different clips. It is captured by value because
            // the loop goes on changing it.
            for (int i = 0; i < perThread; ++i)
                if (gate.tryStart(clips[static_cast<std::size_t>(t + i) % clips.size()]))
                    ++granted;
        });
    for (auto& w : workers)
        w.join();
    const AlertGateCounters c = gate.counters();
    EXPECT_EQ(granted.load(), 1);
    EXPECT_EQ(c.started, 1u);
    // 4 * 500 - 1 = 1999.
    EXPECT_EQ(c.refusedBusy, static_cast<std::uint64_t>(threads * perThread - 1));
}
