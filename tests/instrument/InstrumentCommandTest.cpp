#include "instrument/InstrumentCommand.h"

#include "ScriptedSerialPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace z31;
using z31::testing::ScriptedPortOptions;
using z31::testing::ScriptedSerialPort;

namespace {

constexpr int UNTOUCHED = 7;

// The port as the exchange gets it: open, and an empty read moves the fake
// clock by the read timeout so the one-second windows pass at once.
ScriptedPortOptions exchangePort(ManualTicks& clock)
{
    return {.clock = &clock, .advanceClockOnEmptyRead = true, .startsOpen = true, .logEveryClose = true};
}

class InstrumentCommandTest : public ::testing::Test {
protected:
    InstrumentCommandPort link()
    {
        return InstrumentCommandPort{
            port,
            [this] {
                port.log("reopen");
                return reopenSucceeds && port.open(3, {}) == PORT_OK;
            },
            clock,
            [this](Tick ms) {
                port.log("s" + std::to_string(ms));
                clock.advance(ms);
            },
        };
    }
    int send(int reopenCount = 0)
    {
        InstrumentCommandPort l = link();
        return SendInstrumentCommand(l, 'H', 'X', reopenCount, kind);
    }

    ManualTicks clock{50000};
    ScriptedSerialPort port{exchangePort(clock)};
    bool reopenSucceeds = true;
    int kind = UNTOUCHED;
};

} // namespace

TEST_F(InstrumentCommandTest, AcknowledgementRule)
{
    struct Case {
        std::vector<std::string> replies; // one per attempt
        int result;
        int kind;
        const char* written;
    };
    const Case cases[] = {
        {{"OK"}, 1, 1, "HX"},
        {{"OV"}, 1, 0, "HX"},
        {{"O\r\n?K"}, 1, 1, "HX"}, // bytes between O and K keep the O
        {{"KOK"}, 1, 1, "HX"},     // a K without O is skipped
        {{"VOK"}, 1, 1, "HX"},
        {{"KOV"}, 1, 0, "HX"},
        {{"", "", "OK"}, 1, 1, "HXHXHX"},
        {{"K", "V", "zz"}, 0, UNTOUCHED, "HXHXHX"},
        {{}, 0, UNTOUCHED, "HXHXHX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.replies));
        ScriptedSerialPort fresh(exchangePort(clock));
        // Reuse the fixture's wiring with a fresh port per case.
        InstrumentCommandPort l{fresh, {}, clock, [this](Tick ms) { clock.advance(ms); }};
        fresh.scriptReplies(c.replies);
        kind = UNTOUCHED;
        EXPECT_EQ(SendInstrumentCommand(l, 'H', 'X', 0, kind), c.result);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(fresh.written(), c.written);
    }
}

TEST_F(InstrumentCommandTest, CharactersAreSpacedAndEachAttemptListensOneSecond)
{
    const Tick begin = clock.now();
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(port.events(),
              (std::vector<std::string>{"purge", "wH", "s40", "wX", "wH", "s40", "wX", "wH", "s40", "wX"}));
    EXPECT_EQ(ticksSince(clock.now(), begin), 3u * (40u + 1000u));
}

TEST_F(InstrumentCommandTest, ReopensThePortFirst)
{
    port.scriptReplies({"OK"});
    EXPECT_EQ(send(1), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(port.events(),
              (std::vector<std::string>{"close", "s70", "reopen", "open", "s70", "purge", "wH", "s40", "wX"}));
}

TEST_F(InstrumentCommandTest, FailedReopenOrClosedPortGivesUp)
{
    reopenSucceeds = false;
    EXPECT_EQ(send(1), 0);
    EXPECT_EQ(port.written(), "");
    EXPECT_EQ(kind, UNTOUCHED);

    // Still closed: the first read reports it and the exchange ends without
    // waiting out the attempts.
    const Tick begin = clock.now();
    EXPECT_EQ(send(0), 0);
    EXPECT_LT(ticksSince(clock.now(), begin), 1000u);
    EXPECT_EQ(kind, UNTOUCHED);
}
