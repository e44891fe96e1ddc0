// A lost instrument port during a run: the break records go on, the same
// port is reopened every 3 s on timer 1, and once frames flow through it again
// the break is closed by one event and the readings resume.
#include "RunTestSupport.h"

#include "logging/InstrumentReconnect.h"

#include <gmock/gmock.h>

namespace z31::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class InstrumentReconnectRun : public RunFixture {
protected:
    // Runs timer 1 for `count` periods of 300 ms; returns the silence (ms
    // since `lastFrame`) at each tick that tried the port.
    std::vector<Tick> tickTimer(int count, Tick lastFrame)
    {
        std::vector<Tick> attempts;
        for (int i = 0; i < count; ++i) {
            clock.advance(300);
            const int before = ports.instrument.count("open") + ports.instrument.count("open failed");
            run->onSupervisionTimer();
            if (ports.instrument.count("open") + ports.instrument.count("open failed") > before)
                attempts.push_back(clock.now() - lastFrame);
        }
        return attempts;
    }

    // Waits until the reader of the last reopen has purged the port, so the
    // bytes pushed next reach it.
    void waitForReader(int purgesBefore, int reopens)
    {
        ASSERT_TRUE(waitFor([&] { return ports.instrument.purges() >= purgesBefore + reopens; }));
    }
};

TEST_F(InstrumentReconnectRun, UnpluggedPortIsReopenedEveryThreeSecondsAndTheBreakClosedOnce)
{
    make();
    startWithFrame();
    toStandBy();
    run->go();
    feedFrame("T$-4000-0120");
    const Tick lastFrame = clock.now();
    // Half a frame is in the frame finder when the adapter is pulled out.
    ports.instrument.push("T$-40");
    ASSERT_TRUE(waitFor([&] { return ports.instrument.inputDrained(); }));
    ports.instrument.failOpen = true;
    ports.instrument.close();
    ASSERT_TRUE(waitFor([&] { return !run->instrumentLink().running(); }));
    ports.instrument.clearEvents();

    EXPECT_THAT(tickTimer(40, lastFrame), ElementsAre(3000, 6000, 9000, 12000));
    EXPECT_EQ(ports.instrument.count("open failed"), 4);
    EXPECT_EQ(view.reconnections, 0);
    EXPECT_TRUE(view.messages.empty()) << "the attempts are quiet";

    // Plugged in again: the next attempt opens the same COM port.
    ports.instrument.failOpen = false;
    const int purges = ports.instrument.purges();
    EXPECT_THAT(tickTimer(10, lastFrame), ElementsAre(15000));
    EXPECT_EQ(ports.instrument.lastComIndex(), config.instrumentPort);
    waitForReader(purges, 1);
    EXPECT_EQ(data.status.instrumentPortState, 1);
    EXPECT_EQ(run->instrumentLink().frameCounter(), 0);

    // The rest of the torn frame would complete the half before the break;
    // only the whole frame after it becomes a reading.
    const std::size_t readingsBefore = view.readings.size();
    ports.instrument.push("00-0120\r");
    feedFrame("T$-4100-0130");
    EXPECT_EQ(view.readings.size(), readingsBefore + 1);
    EXPECT_EQ(view.reconnections, 1);
    // Timer 1 finds the instrument connected: nothing more to mark.
    clock.advance(100);
    run->onSupervisionTimer();
    feedFrame("T$-4200-0140");

    // After "$STARTED": the reading before, a break at every tick of the
    // silence, one reconnection, and the readings after it; all whole.
    const auto recs = records(file.path());
    auto at = std::find_if(recs.begin(), recs.end(), [](const std::string& r) { return r.starts_with("X$STARTED"); });
    ASSERT_NE(at, recs.end());
    std::vector<std::string> run(at + 1, recs.end());
    ASSERT_EQ(run.size(), 1u + 50u + 1u + 2u);
    EXPECT_THAT(run.front(), StartsWith("T$-4000-0120"));
    for (std::size_t i = 1; i <= 50; ++i)
        EXPECT_THAT(run[i], StartsWith("X1CONN BRK 1")) << i;
    EXPECT_THAT(run[51], StartsWith(std::string("X") + INSTRUMENT_RECONNECTED_EVENT));
    EXPECT_THAT(run[52], StartsWith("T$-4100-0130"));
    EXPECT_THAT(run[53], StartsWith("T$-4200-0140"));
    EXPECT_EQ(std::filesystem::file_size(file.path()) % 27, 0u);
}

TEST_F(InstrumentReconnectRun, SilentPortIsReopenedAtMostEveryThreeSecondsAndShortSilencesAreLeftAlone)
{
    make();
    startWithFrame();
    toStandBy();
    feedFrame("T$-4000-0120");
    ports.instrument.clearEvents();

    // 2.7 s without a frame, then frames again: the port is left as it is.
    EXPECT_TRUE(tickTimer(9, clock.now()).empty());
    feedFrame("T$-4000-0120");
    EXPECT_EQ(ports.instrument.count("close"), 0);

    // A port that stays open but silent is closed and opened again every 3 s, never faster.
    const Tick lastFrame = clock.now();
    const int purges = ports.instrument.purges();
    EXPECT_THAT(tickTimer(33, lastFrame), ElementsAre(3000, 6000, 9000));
    EXPECT_EQ(ports.instrument.count("close"), 3);
    EXPECT_EQ(ports.instrument.count("open"), 3);
    waitForReader(purges, 3);
    feedFrame("T$-4100-0130");
    EXPECT_EQ(view.reconnections, 1);

    // Stand By records no break, so no reconnection either.
    for (const std::string& r : records(file.path()))
        EXPECT_FALSE(r.starts_with("X1CONN")) << r;
    EXPECT_EQ(run->exitLogging(1), 1);
    EXPECT_FALSE(run->instrumentLink().running());
}

} // namespace
} // namespace z31::testing
