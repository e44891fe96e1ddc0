// Positions of a file being continued: count and extent from its swath bars,
// the check against the map and the three messages, and the busy marker's pace.
#include "DataFileFixture.h"
#include "FileChoiceSupport.h"

#include "logging/FilePositionCount.h"
#include "map/MapArea.h"

#include <gmock/gmock.h>

#include <vector>

using namespace z31;
using z31::test::Message;
using z31::test::MessageLog;

namespace {

// A clock that moves by a fixed step every time it is read, so a scan of n
// records takes a known amount of "time".
class SteppingTicks final : public TickSource {
public:
    explicit SteppingTicks(Tick step) : step_(step) {}
    Tick now() const override { return t_ += step_; }

private:
    Tick step_;
    mutable Tick t_ = 0xFFFFF000u; // wraps during the scan
};

class PositionCount : public z31::test::DataFileTest {
protected:
    // Header, a sequence start, a first bar and `nextBars` following bars,
    // with readings and a sentence group in between.
    void writeTrack(int nextBars)
    {
        openNew();
        SurveyConfig c;
        ASSERT_TRUE(file.writeFileHeader(c, false, 1000.0, 2000.0, 31));
        ASSERT_TRUE(file.writeBarRecords(BarTags::SequenceStart));
        ASSERT_TRUE(file.writeBarRecords(BarTags::FirstBar, {999.5, 2000.0, 1000.5, 2000.2}));
        for (int i = 1; i <= nextBars; ++i) {
            ASSERT_TRUE(file.writeReadingRecord("T$-4000-0120", 100 + i));
            ASSERT_TRUE(file.writeSentenceRecords("$GPGGA,1,2,3", 100 + i, '@', '#', '!', 'p'));
            ASSERT_TRUE(file.writeBarRecords(BarTags::NextBar,
                                             {999.5 - i, 2000.0 + 3 * i, 1000.5 - i, 2000.2 + 3 * i}));
        }
        ASSERT_TRUE(file.flush());
    }

    MapArea bigMap() const { return MapArea::forMapSize(1000.0, 2000.0, 40, 398, 398); }

    MessageLog messages;
    ManualTicks still{0};
};

TEST_F(PositionCount, CountsBarsAndWidensTheExtentFromTheCurrentPosition)
{
    writeTrack(3);
    const FilePositionCount r =
        countFilePositions(file.path(), 1010.0, 1990.0, bigMap(), messages.sink(), still, nullptr);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.scan.count, 4);
    EXPECT_DOUBLE_EQ(r.scan.extent.minEasting, 996.5);
    EXPECT_DOUBLE_EQ(r.scan.extent.maxEasting, 1010.0);  // the current position
    EXPECT_DOUBLE_EQ(r.scan.extent.minNorthing, 1990.0); // the current position
    EXPECT_DOUBLE_EQ(r.scan.extent.maxNorthing, 2009.2);
    EXPECT_EQ(messages.shown, (std::vector<Message>{{"INFORMATION", "Total Number of GPS Positions:       4\r\n"}}));
}

TEST_F(PositionCount, FileWithoutBarsCountsNothing)
{
    openNew();
    ASSERT_TRUE(file.writeFileHeader(SurveyConfig{}, false, 0.0, 0.0, 31));
    ASSERT_TRUE(file.writeEventRecord("{d in text", 'X'));
    const FilePositionCount r = countFilePositions(file.path(), 5.0, 6.0, bigMap(), messages.sink(), still, nullptr);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.scan.count, 0);
    EXPECT_EQ(r.scan.extent.minEasting, 5.0);
    EXPECT_EQ(r.scan.extent.maxNorthing, 6.0);
    EXPECT_EQ(messages.shown, (std::vector<Message>{{"INFORMATION", "Total Number of GPS Positions:       0\r\n"}}));
}

TEST_F(PositionCount, ReachingTheMaximumSaysSo)
{
    writeTrack(2); // 3 positions
    const FilePositionCount r =
        countFilePositions(file.path(), 1000.0, 2000.0, bigMap(), messages.sink(), still, nullptr, 3);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.scan.count, 3);
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{{"INFORMATION", "Number of GPS Positions in the file has reached its maximum"}}));
}

TEST_F(PositionCount, TrackBeyondTheMapAreaIsRefused)
{
    writeTrack(3);
    // 1 pixel per 100 map units on 4-pixel tiles: the map reaches about
    // 1000 tiles x 4 px x 100 units = 400 km each way of the origin; the
    // current position lies 500 km east.
    const MapArea tiny = MapArea::forMapSize(1000.0, 2000.0, 400, 4, 4);
    const FilePositionCount r =
        countFilePositions(file.path(), 501000.0, 2000.0, tiny, messages.sink(), still, nullptr);
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(r.scan.count, 4);
    EXPECT_EQ(messages.shown, (std::vector<Message>{{"WARNING",
                                                     "Map Size too small to accommodate the data file.\r\n"
                                                     "Please increase map size in Map Size option\r\n"
                                                     "then select the file again"}}));
}

TEST_F(PositionCount, DamagedBarValuesAndAPartialRecordAreSkipped)
{
    writeTrack(1);
    file.close();
    {
        std::ofstream out(file.path(), std::ios::binary | std::ios::app);
        out << "{h   not a number          \n"; // a bar whose value was lost still counts
        out << "{g          1e999          \n"; // overflow: no extent
        out << "{f        5000.0";              // cut short: not a record
    }
    const FilePositionCount r =
        countFilePositions(file.path(), 1000.0, 2000.0, bigMap(), messages.sink(), still, nullptr);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.scan.count, 3);
    EXPECT_DOUBLE_EQ(r.scan.extent.maxNorthing, 2003.2);
    EXPECT_DOUBLE_EQ(r.scan.extent.minEasting, 998.5);
}

TEST_F(PositionCount, BusyMarkerStepsAfterEvery750Milliseconds)
{
    writeTrack(40); // about 290 records
    SteppingTicks clock(10);
    std::vector<Tick> steps;
    countFilePositions(file.path(), 1000.0, 2000.0, bigMap(), messages.sink(), clock,
                       [&] { steps.push_back(clock.now()); });
    ASSERT_GE(steps.size(), 2u);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(ticksSince(steps[i], steps[i - 1]), BUSY_MARKER_PERIOD_MS);

    std::vector<Tick> none;
    countFilePositions(file.path(), 1000.0, 2000.0, bigMap(), messages.sink(), still, [&] { none.push_back(0); });
    EXPECT_TRUE(none.empty());
}

} // namespace
