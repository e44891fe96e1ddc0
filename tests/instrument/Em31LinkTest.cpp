#include "instrument/Em31Link.h"

#include "ScriptedSerialPort.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

using namespace z31;
using z31::testing::ScriptedPortOptions;
using z31::testing::ScriptedSerialPort;
using z31::testing::waitFor;

namespace {

// The instrument port as the reader gets it from its owner: already open.
constexpr ScriptedPortOptions OPEN_PORT{.startsOpen = true, .logEveryClose = true};

// The worked example frame: vertical dipole, range 100, values -4000 and -0120.
const std::string FRAME = "T$-4000-0120";
const std::string FRAME_CR = FRAME + "\r";

class Em31LinkFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.setReadingCallback([this](Em31Frame frame) {
            ++posts;
            announced.push_back(std::move(frame));
        });
        link.setAlertCallback([this](std::string_view clip) {
            alerts.emplace_back(clip);
            alertAtFrame.push_back(link.counters().validFrames);
        });
    }
    void feed(std::string_view bytes, Tick now = 1000)
    {
        for (char c : bytes)
            link.feed(static_cast<std::uint8_t>(c), now);
    }
    void feedFrames(int count, Tick now = 1000)
    {
        for (int i = 0; i < count; ++i)
            feed(FRAME_CR, now);
    }

    Em31Link link;
    int posts = 0;
    std::vector<Em31Frame> announced; // the frames the notices carried
    std::vector<std::string> alerts;
    std::vector<std::uint64_t> alertAtFrame;
};

} // namespace

TEST_F(Em31LinkFeed, OneFramePostsOnceAndStaysAvailable)
{
    feed(FRAME, 4321);
    EXPECT_EQ(posts, 0) << "nothing before the carriage return";
    feed("\r", 4321);

    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.frameCounter(), 0);
    EXPECT_EQ(link.lastFrameTick(), 4321u);
    EXPECT_EQ(link.supervisionTick(), 4321u);

    const auto peek = link.latestFrame();
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->text, FRAME);
    EXPECT_EQ(peek->tick, 4321u);

    // The notice carries the frame itself; the link keeps it as the latest.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].text, FRAME);
    EXPECT_EQ(announced[0].tick, 4321u);
    ASSERT_TRUE(link.latestFrame());
    EXPECT_EQ(link.latestFrame()->text, FRAME);
}

TEST_F(Em31LinkFeed, EachNoticeCarriesItsOwnFrameAndTick)
{
    feed("T$-4000-0120\r", 100);
    feed("T$-3000-0100\r", 195);
    EXPECT_EQ(posts, 2);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].text, "T$-4000-0120");
    EXPECT_EQ(announced[0].tick, 100u);
    EXPECT_EQ(announced[1].text, "T$-3000-0100");
    EXPECT_EQ(announced[1].tick, 195u);
    EXPECT_EQ(link.latestFrame()->tick, 195u);
}

TEST_F(Em31LinkFeed, NoiseBeforeTheFrameIsIgnored)
{
    feed("\x07Z" + FRAME_CR);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.latestFrame()->text, FRAME);
    EXPECT_EQ(link.counters().badFrameMark, 0u);
}

TEST_F(Em31LinkFeed, ShortLineStaysInTheBuffer)
{
    feed("T$-40\r");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(link.counters().badFrameMark, 0u) << "too short to be tested at all";
    EXPECT_FALSE(link.latestFrame());

    // The next carriage return looks 12 characters back, across the kept line:
    // here that reaches the short line's "T", so its carriage return ends up inside the frame.
    feed("-01200\r");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.latestFrame()->text, "T$-40\r-01200");

    // A full frame after a short line is found the same way.
    feed("T$-40\r" + FRAME_CR);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(link.latestFrame()->text, FRAME);
}

TEST_F(Em31LinkFeed, ElevenFramesPerReading)
{
    link.setFramesPerReading(11);
    feedFrames(10);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(link.frameCounter(), 10);
    feedFrames(1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.frameCounter(), 0);
    feedFrames(11);
    EXPECT_EQ(posts, 2);

    // The notice carries the frame that completed the count.
    link.setFramesPerReading(2);
    feed("T$-4000-0120\r", 10);
    feed("T$-3000-0100\r", 20);
    ASSERT_EQ(posts, 3);
    EXPECT_EQ(announced.back().text, "T$-3000-0100");
    EXPECT_EQ(announced.back().tick, 20u);
}

TEST_F(Em31LinkFeed, DamagedFrameCountsButKeepsTheTicks)
{
    link.setFramesPerReading(2);
    feed(FRAME_CR, 100);
    EXPECT_EQ(link.frameCounter(), 1);

    feed("X$-4000-0120\r", 200); // reaches framesPerReading: wraps, posts nothing
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(link.frameCounter(), 0);
    EXPECT_EQ(link.lastFrameTick(), 100u);
    EXPECT_EQ(link.supervisionTick(), 100u);
    EXPECT_EQ(link.counters().badFrameMark, 1u);
    EXPECT_EQ(link.latestFrame()->text, FRAME);

    feed(FRAME_CR, 300);
    EXPECT_EQ(posts, 0);
    feed(FRAME_CR, 400);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.lastFrameTick(), 400u);
    EXPECT_EQ(link.counters().validFrames, 3u);
}

TEST_F(Em31LinkFeed, LoweredFramesPerReadingDoesNotStall)
{
    link.setFramesPerReading(11);
    feedFrames(5);
    link.setFramesPerReading(1); // counter already past the new limit, not reset
    feedFrames(1);
    EXPECT_EQ(posts, 1);
    feedFrames(1);
    EXPECT_EQ(posts, 2);
}

TEST_F(Em31LinkFeed, AccumulationRestartsAfter181Bytes)
{
    // A fresh buffer stores its first byte at position 1; the carriage return
    // of a frame after 167 stray bytes lands at 180, after 168 at 181.
    struct Case {
        int strayBytes;
        int posts;
        std::uint64_t restarts;
    };
    for (const Case c : {Case{167, 1, 0}, Case{168, 0, 1}}) {
        SCOPED_TRACE(c.strayBytes);
        Em31Link fresh;
        int freshPosts = 0;
        fresh.setReadingCallback([&](Em31Frame) { ++freshPosts; });
        const std::string bytes = std::string(static_cast<std::size_t>(c.strayBytes), '7') + FRAME_CR;
        for (char ch : bytes)
            fresh.feed(static_cast<std::uint8_t>(ch), 1);
        EXPECT_EQ(freshPosts, c.posts);
        EXPECT_EQ(fresh.counters().overflowRestarts, c.restarts);

        // The frame after a restart is found again.
        for (char ch : FRAME_CR)
            fresh.feed(static_cast<std::uint8_t>(ch), 2);
        EXPECT_EQ(freshPosts, c.posts + 1);
    }
}

TEST_F(Em31LinkFeed, EndlessGarbageNeverPosts)
{
    for (int i = 0; i < 10000; ++i)
        link.feed(static_cast<std::uint8_t>(i * 37 % 251 == 13 ? 14 : i * 37 % 251), 1);
    EXPECT_EQ(posts, 0);
    // The first restart comes after 181 bytes (positions 1..181), every later
    // one after 182 (positions 0..181).
    EXPECT_EQ(link.counters().overflowRestarts, (10000u + 1u) / 182u);
    // The garbage left 172 bytes in the buffer, so the next frame runs into a
    // restart; the one after it is found.
    feed(FRAME_CR + FRAME_CR);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link.counters().overflowRestarts, (10000u + 1u) / 182u + 1u);
}

TEST_F(Em31LinkFeed, AudioTickOnEverySixthValidFrameWhileActive)
{
    feedFrames(12);
    EXPECT_TRUE(alerts.empty()) << "silent while the run control has not enabled it";

    link.setAudioTicksActive(true);
    feedFrames(5);
    feed("X$-4000-0120\rX$-4000-0120\r"); // damaged frames do not count
    EXPECT_TRUE(alerts.empty());
    feedFrames(7);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "SOUND_RESULT");
    EXPECT_EQ(alerts[1], "SOUND_RESULT");
    EXPECT_EQ(alertAtFrame, (std::vector<std::uint64_t>{12 + 6, 12 + 12}));

    link.setAudioTicksActive(false);
    feedFrames(12);
    EXPECT_EQ(alerts.size(), 2u);
}

// --- The reader thread ---

TEST(Em31LinkThread, ReadsFramesFromThePortAndStopsOnRequest)
{
    // A read timeout far beyond the test's patience: only the stop's wake-up
    // can end the waiting read in time.
    ScriptedSerialPort port{{.readTimeoutMs = 60000, .startsOpen = true}};
    ManualTicks clock(5000);
    Em31Link link;
    std::atomic<int> posts{0};
    link.setReadingCallback([&](Em31Frame) { ++posts; });

    ASSERT_TRUE(link.start(port, clock));
    EXPECT_FALSE(link.start(port, clock)) << "one reader per link";
    ASSERT_TRUE(waitFor([&] { return port.purges() >= 1; }));

    port.push("zz" + FRAME_CR + FRAME_CR + "T$-3000-0100\r");
    ASSERT_TRUE(waitFor([&] { return posts.load() == 3; }));
    EXPECT_EQ(link.lastFrameTick(), 5000u);
    EXPECT_EQ(link.latestFrame()->text, "T$-3000-0100");
    EXPECT_TRUE(link.running());

    auto stopped = std::async(std::launch::async, [&] { link.stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(link.running());
    EXPECT_TRUE(port.isOpen()) << "stopping the reader leaves the port to its owner";
}

TEST(Em31LinkThread, EndsWhenThePortClosesAndCanStartAgain)
{
    ScriptedSerialPort port{OPEN_PORT};
    ManualTicks clock(1);
    Em31Link link;
    std::atomic<int> posts{0};
    link.setReadingCallback([&](Em31Frame) { ++posts; });
    link.setFramesPerReading(2);

    ASSERT_TRUE(link.start(port, clock));
    ASSERT_TRUE(waitFor([&] { return port.purges() >= 1; }));
    port.push(FRAME_CR);
    ASSERT_TRUE(waitFor([&] { return link.counters().validFrames == 1; }));
    port.close();
    ASSERT_TRUE(waitFor([&] { return !link.running(); }));

    // A new run starts with a fresh frame count.
    port.open(3, {});
    ASSERT_TRUE(link.start(port, clock));
    EXPECT_EQ(link.frameCounter(), 0);
    ASSERT_TRUE(waitFor([&] { return port.purges() >= 2; }));
    port.push(FRAME_CR);
    ASSERT_TRUE(waitFor([&] { return link.counters().validFrames == 2; }));
    EXPECT_EQ(posts.load(), 0) << "the first run's frame does not count toward the second";
    port.push(FRAME_CR);
    ASSERT_TRUE(waitFor([&] { return posts.load() == 1; }));
    link.stop();
}
