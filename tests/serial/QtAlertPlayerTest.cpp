// The Qt alert player on the offscreen platform (usually without any audio
// device): it finds the embedded clips, answers at once from any thread, keeps
// the no-stop rule and hands every started clip to its own thread.
#include "platform/qt/QtAlertPlayer.h"

#include "WaitFor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace z31;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds or a generous deadline passes.
template <typename Pred>
bool processEventsUntil(Pred done)
{
    return z31::testing::waitFor(std::move(done), 10s,
                                 [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
}

const std::vector<std::string> CLIPS{"SOUND_GPSWARNING", "SOUND_QC_BATT", "SOUND_QC_FAST", "SOUND_QC_GPS",
                                     "SOUND_QC_HOLE",    "SOUND_RESULT",  "SOUND_RING",    "SOUND_RING_2S"};

} // namespace

TEST(QtAlertPlayer, FindsTheEmbeddedClips)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    ManualTicks clock;
    QtAlertPlayer player(clock);
    EXPECT_EQ(player.clipNames(), CLIPS);
    EXPECT_EQ(player.clipDuration("SOUND_RESULT"), Tick{30});
    EXPECT_EQ(player.clipDuration("SOUND_RING"), Tick{600});
    EXPECT_EQ(player.clipDuration("SOUND_RING_2S"), Tick{2000});
    EXPECT_EQ(player.clipDuration("SOUND_GPSWARNING"), Tick{500});
    EXPECT_EQ(player.clipDuration("SOUND_QC_FAST"), Tick{360});
    EXPECT_EQ(player.clipDuration("SOUND_QC_BATT"), Tick{600});
}

// Two threads play every clip over and over while the clock stands still:
// both return, one clip starts and the rest are refused; once the clip is
// over the next one starts. Every started clip reaches the player's thread.
TEST(QtAlertPlayer, TwoThreadsAtOnceKeepTheNoStopRule)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    ManualTicks clock(1000);
    QtAlertPlayer player(clock);
    constexpr int rounds = 200;

    auto caller = [&player] {
        for (int i = 0; i < rounds; ++i)
            for (const auto& clip : CLIPS)
                player.playAlert(clip);
    };
    auto first = std::async(std::launch::async, caller);
    auto second = std::async(std::launch::async, caller);
    // Returning at all is the point: the player's thread (this one) is not
    // running its event loop, so a caller that waited for it would hang here.
    ASSERT_EQ(first.wait_for(30s), std::future_status::ready);
    ASSERT_EQ(second.wait_for(30s), std::future_status::ready);

    const std::uint64_t total = 2 * rounds * CLIPS.size();
    AlertGateCounters c = player.counters();
    EXPECT_EQ(c.started, 1u);
    EXPECT_EQ(c.refusedBusy, total - 1);
    EXPECT_EQ(c.refusedUnknown, 0u);
    const std::string winner = c.lastStarted;
    const auto winnerLength = player.clipDuration(winner);
    ASSERT_TRUE(winnerLength.has_value()) << winner;

    clock.advance(*winnerLength - 1);
    player.playAlert("SOUND_RESULT");
    EXPECT_EQ(player.counters().started, 1u) << "a tick falling into " << winner << " is lost";
    clock.advance(1);
    player.playAlert("SOUND_RING");
    c = player.counters();
    EXPECT_EQ(c.started, 2u);
    EXPECT_EQ(c.lastStarted, "SOUND_RING");

    EXPECT_TRUE(processEventsUntil([&] { return player.handedToOutput() == 2; }));
    EXPECT_EQ(player.handedToOutput(), 2u);
}

TEST(QtAlertPlayer, UnknownClipIsRefused)
{
    ManualTicks clock;
    QtAlertPlayer player(clock);
    player.playAlert("SOUND_MISSING");
    const AlertGateCounters c = player.counters();
    EXPECT_EQ(c.started, 0u);
    EXPECT_EQ(c.refusedUnknown, 1u);
    EXPECT_EQ(c.lastRefused, "SOUND_MISSING");
}

// Only where the machine has an audio output (a sound server with a null sink
// will do): the clip really sounds, and stops by itself.
TEST(QtAlertPlayer, SoundsOnARealOutput)
{
    QtAlertPlayer player;
    if (!player.hasAudioOutput())
        GTEST_SKIP() << "no audio output on this machine";
    player.playAlert("SOUND_RESULT");
    EXPECT_TRUE(processEventsUntil([&] { return player.outputPlaying(); }));
    EXPECT_TRUE(processEventsUntil([&] { return !player.outputPlaying(); }));
    EXPECT_EQ(player.handedToOutput(), 1u);
}
