// The monitor's line assembly (raw lines, no checksum test, the silence
// report) and the focus cycling over its four buttons.
#include "gps/GpsMonitor.h"
#include "gps/GpsMonitorButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace z31;

namespace {

std::vector<std::string> feedAll(GpsMonitor& m, const std::string& bytes, Tick tick = 0)
{
    std::vector<std::string> lines;
    for (char c : bytes)
        if (auto line = m.feed(static_cast<std::uint8_t>(c), tick))
            lines.push_back(*line);
    return lines;
}

TEST(GpsMonitorLines, AssemblesRawLinesFromDollarToLineFeed)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"two sentences, CR dropped", "$GPGGA,1*00\r\n$GPGSA,2*01\r\n", {"$GPGGA,1*00", "$GPGSA,2*01"}},
        // The monitor shows what the reader would reject.
        {"wrong checksum still shown",
         "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70\r\n",
         {"$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70"}},
        {"no filter: spaces, quotes and high bytes kept", "$A \"#\x90!\r\n", {"$A \"#\x90!"}},
        {"bare line feed keeps the last character", "$GPGLL,1*2A\n", {"$GPGLL,1*2A"}},
        {"bytes before the dollar are not shown", "junk\r\n$X\r\n", {"$X"}},
        {"a new dollar restarts the line", "$AB$CD\r\n", {"$CD"}},
        {"line feed with nothing assembled", "\n\r\n", {}},
    };
    for (const Case& c : cases) {
        GpsMonitor m;
        EXPECT_EQ(feedAll(m, c.bytes), c.lines) << c.name;
    }
}

TEST(GpsMonitorLines, OverlongLineIsDroppedUntilTheNextDollar)
{
    GpsMonitor m;
    // 201 characters fit; the next one resets the line.
    const std::string fits = "$" + std::string(199, 'A') + "\r";
    EXPECT_EQ(feedAll(m, fits + "\n"), std::vector<std::string>{fits.substr(0, 200)});
    const std::string tooLong = "$" + std::string(250, 'B') + "\r\n";
    EXPECT_TRUE(feedAll(m, tooLong).empty());
    EXPECT_EQ(feedAll(m, "$OK\r\n"), std::vector<std::string>{"$OK"});
}

TEST(GpsMonitorLines, NoDataAfterSevenSecondsWithoutALineAndEverySevenSeconds)
{
    ManualTicks clock(0xFFFFF000u); // across the wrap of the tick counter
    GpsMonitor m(clock.now());
    clock.advance(7000);
    EXPECT_FALSE(m.poll(clock.now())); // exactly 7000 ms is not "more than"
    clock.advance(1);
    EXPECT_EQ(m.poll(clock.now()), std::optional<std::string>(GPS_MONITOR_NO_DATA));
    EXPECT_FALSE(m.poll(clock.now()));
    clock.advance(7001);
    EXPECT_EQ(m.poll(clock.now()), std::optional<std::string>("NO DATA"));

    // A line restarts the period; a partial line does not.
    clock.advance(3000);
    EXPECT_EQ(feedAll(m, "$L\r\n", clock.now()).size(), 1u);
    clock.advance(5000);
    feedAll(m, "$PARTIAL", clock.now());
    EXPECT_FALSE(m.poll(clock.now()));
    clock.advance(2001);
    EXPECT_TRUE(m.poll(clock.now()));
    // The partial line was dropped with the silence report.
    EXPECT_TRUE(feedAll(m, ",REST\r\n", clock.now()).empty());
}

std::vector<int> focusWalk(GpsMonitorButtons b, int steps, bool forward)
{
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
        forward ? b.focusNext() : b.focusPrevious();
        seen.push_back(b.focusIndex());
    }
    return seen;
}

TEST(GpsMonitorButtonsTest, FocusCyclesOverTheShownButtonsOnly)
{
    GpsMonitorButtons b;
    EXPECT_EQ(b.focusIndex(), 1);
    EXPECT_TRUE(b.running());
    // Reading: Tab cycles "&Pause", "&Send", "E&xit" only.
    EXPECT_EQ(focusWalk(b, 6, true), (std::vector<int>{2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(focusWalk(b, 4, false), (std::vector<int>{3, 2, 1, 3}));

    b.pause();
    EXPECT_EQ(b.focusIndex(), 0); // the focus follows Pause to Go
    EXPECT_TRUE(b.shown(MonitorButton::Go));
    EXPECT_FALSE(b.shown(MonitorButton::Pause));
    EXPECT_EQ(focusWalk(b, 4, true), (std::vector<int>{2, 3, 0, 2}));
    EXPECT_EQ(focusWalk(b, 4, false), (std::vector<int>{3, 2, 0, 3}));

    b.go();
    EXPECT_EQ(b.focusIndex(), 1);
    EXPECT_TRUE(b.running());
}

TEST(GpsMonitorButtonsTest, GoAndPauseMoveOnlyTheirOwnFocus)
{
    GpsMonitorButtons b;
    b.focusNext(); // Send
    b.pause();
    EXPECT_EQ(b.focused(), MonitorButton::Send);
    b.go();
    EXPECT_EQ(b.focused(), MonitorButton::Send);
    b.focusNext(); // Exit
    b.pause();
    b.sent(); // a command always leaves the monitor reading, focus on Pause
    EXPECT_TRUE(b.running());
    EXPECT_EQ(b.focused(), MonitorButton::Pause);
}

} // namespace
