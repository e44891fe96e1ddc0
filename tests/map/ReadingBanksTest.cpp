// The colour banks at each fix: the map's side of a track step without a map
// attached moves only them.
#include "map/ReadingBanks.h"
#include "map/TrackRenderer.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

// A context whose run state is Logging; the tests vary a field of a copy to show what stops the
// banks.
TrackContext logging()
{
    TrackContext c;
    c.runState = RunState::Logging;
    return c;
}

TrackStep moved(double distance)
{
    TrackStep s;
    s.distance = distance;
    return s;
}

// The banks open through mapTrackStep even with a null map, so colour classes can be collected
// before a map is attached. Monitoring leaves them closed.
TEST(ReadingBanks, TheFirstFixWhileLoggingOpensThem)
{
    ReadingBanks banks;
    TrackStep first;
    first.firstFix = true;
    EXPECT_TRUE(mapTrackStep(nullptr, banks, first, 0.0, 0.0, logging()).empty()) << "no map: nothing to draw";
    EXPECT_EQ(banks.bankState, 1);
    EXPECT_EQ(banks.bankOpen, 1);

    ReadingBanks monitoring;
    TrackContext ctx = logging();
    ctx.runState = RunState::Monitoring;
    mapTrackStep(nullptr, monitoring, first, 0.0, 0.0, ctx);
    EXPECT_EQ(monitoring.bankState, 0);
    EXPECT_EQ(monitoring.bankOpen, 0);
}

TEST(ReadingBanks, BanksSwapAtEachFixWhileLogging)
{
    ReadingBanks banks;
    const TrackContext ctx = logging();
    // Opens bank 0 so that the two classes after it are stored; nothing is swapped yet.
    mapTrackStep(nullptr, banks, moved(0.0), 0.0, 0.0, ctx);
    banks.addClass(7);
    banks.addClass(8);
    // This fix publishes bank 0 and makes bank 1 current. finishedLastIndex is an index, not a
    // count: the two classes 7 and 8 give 1.
    mapTrackStep(nullptr, banks, moved(1.0), 0.0, 1.0, ctx);
    EXPECT_EQ(banks.finishedBank, 0);
    EXPECT_EQ(banks.currentBank, 1);
    EXPECT_EQ(banks.finishedLastIndex, 1);
    EXPECT_EQ(banks.finishedAvailable, 1);
    EXPECT_EQ(banks.bank[0][1], 8);

    // An interval with no class still closes, and finishedAvailable falls to 0 so that older
    // classes are not taken for this interval's.
    mapTrackStep(nullptr, banks, moved(1.0), 0.0, 2.0, ctx); // no reading in between
    EXPECT_EQ(banks.finishedAvailable, 0);

    // Positions only: the banks are never swapped.
    ReadingBanks still;
    TrackContext positions = ctx;
    positions.colourMapView = 0;
    mapTrackStep(nullptr, still, moved(0.0), 0.0, 0.0, positions);
    mapTrackStep(nullptr, still, moved(1.0), 0.0, 1.0, positions);
    EXPECT_EQ(still.bankState, 0);
    EXPECT_EQ(still.currentBank, 0);

    // Nor while a command or dialog holds the live display.
    ReadingBanks held;
    TrackContext off = ctx;
    off.displayEnabled = false;
    mapTrackStep(nullptr, held, moved(0.0), 0.0, 0.0, off);
    EXPECT_EQ(held.bankState, 0);
}

TEST(ReadingBanks, StandByClosesTheIntervalWithoutPublishingIt)
{
    ReadingBanks banks;
    mapTrackStep(nullptr, banks, moved(0.0), 0.0, 0.0, logging());
    banks.addClass(3);
    TrackContext standBy = logging();
    standBy.runState = RunState::StandBy;
    mapTrackStep(nullptr, banks, moved(1.0), 0.0, 1.0, standBy);
    EXPECT_EQ(banks.currentBank, 0) << "not swapped";
    EXPECT_EQ(banks.finishedAvailable, 0);
    EXPECT_EQ(banks.bankOpen, 1);
    EXPECT_EQ(banks.bankCount, 1) << "the classes wait for the next fix while logging";
}

TEST(ReadingBanks, BankKeepsItsFirst500Classes)
{
    ReadingBanks banks;
    // Opened by hand, since no track step runs here. Classes past the capacity are dropped, not
    // wrapped round: the last slot keeps its own index, not one of the 20 extra values.
    banks.bankOpen = 1;
    for (int i = 0; i < READING_BANK_SIZE + 20; ++i)
        banks.addClass(i);
    EXPECT_EQ(banks.bankCount, READING_BANK_SIZE);
    EXPECT_EQ(banks.bank[0][READING_BANK_SIZE - 1], READING_BANK_SIZE - 1);
}

} // namespace
} // namespace z31
