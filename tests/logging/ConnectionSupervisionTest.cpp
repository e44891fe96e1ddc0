// The supervision on timer 1 against a real data file, with a recording view
// and player and a clock that moves only when the test moves it.
#include "logging/ConnectionSupervision.h"

#include "RecordingAlertPlayer.h"

#include "datafile/RecordReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"

using namespace z31;

namespace {

constexpr RunState CLOSED = RunState::Closed;
constexpr RunState MONITORING = RunState::Monitoring;
constexpr RunState STAND_BY = RunState::StandBy;
constexpr RunState LOGGING = RunState::Logging;

class RecordingSupervisionView final : public SupervisionView {
public:
    void clearCurveFrameDrawn() override { calls.push_back("clear frame drawn"); }
    void showLostConnectionNotice(const std::array<std::string_view, 3>& lines) override
    {
        calls.push_back("notice " + std::string(lines[0]) + "|" + std::string(lines[1]) + "|" + std::string(lines[2]));
        ++notices;
    }
    void redrawSecondProfileWindow() override { calls.push_back("redraw second profile"); }
    void focusLoggingWindow() override { calls.push_back("focus"); }

    std::vector<std::string> calls;
    int notices = 0;
};

const std::string NOTICE = "notice Lost|Connection,|trying";

// The connection-break event as it lies in the file: mark, text, tick.
std::string breakRecord(Tick tick)
{
    char line[64];
    std::snprintf(line, sizeof line, "X1CONN BRK 1    %10lu\n", static_cast<unsigned long>(tick));
    return line;
}

class ConnectionSupervisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = z31::testing::freshTestFolder("z31-supervision");
        ASSERT_TRUE(file.create(dir / "240517_000.T31")) << file.lastError();
    }

    void TearDown() override
    {
        file.close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The reader's valid frame at the current time.
    void frameArrives() { link.setSupervisionTick(clock.now()); }

    SupervisionOutcome tick(RunState runState) { return supervision.onTimer(clock.now(), runState); }

    std::vector<std::string> records() const { return RecordReader::readAll(file.path()); }

    std::filesystem::path dir;
    ManualTicks clock{1'000'000};
    DataFile file{clock, [] { return LocalTime{2024, 5, 17, 10, 0, 0, 0}; }};
    Em31Link link;
    RecordingSupervisionView view;
    test::RecordingAlertPlayer player;
    SurveyConfig config;
    ConnectionSupervision supervision{link, file, view, player, config};
};

} // namespace

// One timer tick after a silence of `silenceMs`, in each state and alarm setting.
TEST_F(ConnectionSupervisionTest, OneTickByStateAlarmAndSilence)
{
    struct Case {
        const char* name;
        RunState runState;
        int disconnectAlarm;
        Tick silenceMs;
        bool record, notice, ring;
    };
    const Case cases[] = {
        {"logging, 250 ms", LOGGING, 1, 250, true, true, true},
        {"logging, at the limit", LOGGING, 1, 200, false, false, false},
        {"logging, just over the limit", LOGGING, 1, 201, true, true, true},
        {"logging, alarm off", LOGGING, 0, 250, true, true, false},
        {"stand by", STAND_BY, 1, 250, false, true, true},
        {"stand by, alarm off", STAND_BY, 0, 250, false, true, false},
        {"monitoring", MONITORING, 1, 5000, false, true, true},
        {"logging, frames flowing", LOGGING, 1, 95, false, false, false},
        {"closed run", CLOSED, 1, 5000, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config.disconnectAlarm = c.disconnectAlarm;
        view.calls.clear();
        player.clear();
        const std::size_t recordsBefore = records().size();

        frameArrives();
        clock.advance(c.silenceMs);
        const SupervisionOutcome outcome = tick(c.runState);

        EXPECT_EQ(outcome.connectionLost, c.notice);
        EXPECT_EQ(outcome.recordWritten, c.record);
        EXPECT_FALSE(outcome.writeFailed);
        const auto after = records();
        ASSERT_EQ(after.size(), recordsBefore + (c.record ? 1 : 0));
        if (c.record) {
            EXPECT_EQ(after.back(), breakRecord(clock.now()));
        }

        std::vector<std::string> expectedCalls;
        if (c.record)
            expectedCalls.push_back("clear frame drawn");
        if (c.notice)
            expectedCalls.insert(expectedCalls.end(), {NOTICE, "redraw second profile", "focus"});
        EXPECT_EQ(view.calls, expectedCalls);
        EXPECT_EQ(player.played(), c.ring ? std::vector<std::string>{"SOUND_RING"} : std::vector<std::string>{});
    }
}

// Frames every 95 ms, a 3 s silence, frames again; timer 1 ticks every 300 ms
// at several phases against the frames. Each tick of the silence leaves one
// record stamped with its own time; the first frame ends it.
TEST_F(ConnectionSupervisionTest, ThreeSecondSilenceRepeatsEveryTick)
{
    for (Tick phase : {0u, 37u, 150u, 299u}) {
        SCOPED_TRACE("timer phase " + std::to_string(phase));
        view.notices = 0;
        player.clear();
        const std::size_t recordsBefore = records().size();

        const Tick start = clock.now();
        const Tick silenceStart = start + 2000;
        const Tick silenceEnd = silenceStart + 3000;
        const Tick end = silenceEnd + 2000;
        Tick nextFrame = start;
        Tick nextTimer = start + phase;
        std::vector<Tick> lostTicks;
        // Walk the clock one millisecond at a time: frames and timer ticks at
        // their own moments, as the reader thread and the timer would.
        for (Tick t = start; t != end; ++t) {
            clock.set(t);
            if (t == nextFrame) {
                if (t < silenceStart || t >= silenceEnd)
                    frameArrives();
                nextFrame += 95;
            }
            if (t == nextTimer) {
                if (tick(LOGGING).connectionLost)
                    lostTicks.push_back(t);
                nextTimer += ConnectionSupervision::TIMER_PERIOD_MS;
            }
        }

        // The last frame before the gap came at most 95 ms before it and the
        // first after it at most 95 ms late, so the gap over the limit lasts
        // about 2.8..2.9 s: nine or ten ticks.
        EXPECT_GE(lostTicks.size(), 9u);
        EXPECT_LE(lostTicks.size(), 10u);
        for (Tick t : lostTicks) {
            EXPECT_GT(t, silenceStart);
            EXPECT_LT(t, silenceEnd + 95);
        }
        const auto all = records();
        ASSERT_EQ(all.size(), recordsBefore + lostTicks.size());
        for (std::size_t i = 0; i < lostTicks.size(); ++i)
            EXPECT_EQ(all[recordsBefore + i], breakRecord(lostTicks[i]));
        EXPECT_EQ(view.notices, static_cast<int>(lostTicks.size()));
        EXPECT_EQ(player.played().size(), lostTicks.size());
    }
}

// The gap is a signed 32-bit difference: right across the wrap of the tick
// counter, and a frame stamped just after the timer read the clock is no silence.
TEST_F(ConnectionSupervisionTest, GapAcrossTheTickWrap)
{
    struct Case {
        Tick frame, now;
        bool lost;
    };
    const Case cases[] = {
        {0xFFFF'FFF0u, 0x0000'0040u, false}, // 80 ms across the wrap
        {0xFFFF'FF00u, 0x0000'0020u, true},  // 288 ms across the wrap
        {0xFFFF'FF38u, 0x0000'0000u, false}, // exactly 200 ms
        {0x0000'0010u, 0x0000'0005u, false}, // frame 11 ms after the timer's reading
        {0x0000'0010u, 0xFFFF'FFF0u, false}, // the same across the wrap
    };
    for (const auto& c : cases) {
        link.setSupervisionTick(c.frame);
        EXPECT_EQ(supervision.onTimer(c.now, STAND_BY).connectionLost, c.lost)
            << std::hex << "frame " << c.frame << " now " << c.now;
    }
    EXPECT_EQ(ConnectionSupervision::gapMs(0x0000'0020u, 0xFFFF'FF00u), 288);
    EXPECT_EQ(ConnectionSupervision::gapMs(0x0000'0005u, 0x0000'0010u), -11);
}

// A data file that refuses the record is reported to the caller; the operator
// still gets the notice and the ring.
TEST_F(ConnectionSupervisionTest, RefusedRecordIsReported)
{
    file.close();
    frameArrives();
    clock.advance(400);
    const SupervisionOutcome outcome = tick(LOGGING);
    EXPECT_TRUE(outcome.connectionLost);
    EXPECT_FALSE(outcome.recordWritten);
    EXPECT_TRUE(outcome.writeFailed);
    EXPECT_EQ(view.notices, 1);
    EXPECT_EQ(player.played(), std::vector<std::string>{"SOUND_RING"});
}
