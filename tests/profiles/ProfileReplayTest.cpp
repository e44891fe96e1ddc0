// The curve redrawn from the survey file: right-aligned 2 pixels a reading,
// broken at stations, pauses and battery frames, back to the line's start.
#include "profiles/ProfileReplay.h"

#include "DataFileFixture.h"

#include <fstream>
#include <vector>

using namespace z31;

namespace {

// Frames of the vertical dipole, range 100: conductivity = -0.025 x first value.
constexpr const char* C100 = "T$-4000-0120";    // 100 mS/m: row (500 - 100) * 0.36 = 144; 0.30 ppt: row 88
constexpr const char* C50 = "T$-2000-0120";     // 50 mS/m: row 162
constexpr const char* C200 = "T$-8000-0120";    // 200 mS/m: row 108
constexpr const char* BATTERY = "T3-4800-4760"; // status bit 0: 12.0 V and 11.9 V
// Horizontal dipole, range 100.
constexpr const char* H100 = "T\x04-4000-0120";

using Line = std::vector<CurvePoint>;

class ProfileReplayTest : public z31::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        openNew();
        scales = profileScalesFor(cfg, 180, 100);
    }

    void reading(const char* frame) { ASSERT_TRUE(file.writeReadingRecord(frame, 1000)); }

    // The polylines of one curve entry, in the order they were produced.
    std::vector<Line> linesOf(const ProfileReplay& r, int entry) const
    {
        std::vector<Line> out;
        for (const CurvePolyline& p : r.polylines)
            if (p.entry == entry)
                out.push_back(p.points);
        return out;
    }

    // A previous line that the replay must not reach, then the current
    // line's header.
    void twoLines()
    {
        reading(C200);
        reading(C200);
        ASSERT_TRUE(file.writeLineHeader("2", 0.0, 2, 1.0));
        ASSERT_TRUE(file.writeTimeMark());
    }

    SurveyConfig cfg;
    ProfileScales scales;
};

TEST_F(ProfileReplayTest, BrokenAtStationsPausesAndBatteryFrames)
{
    twoLines();
    reading(C50);
    reading(C100);
    ASSERT_TRUE(file.writeStationRecord(10.0));
    ASSERT_TRUE(file.writeTimeMark());
    reading(C100);
    ASSERT_TRUE(file.writeEventRecord("PAUSED", 'X'));
    ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X')); // other events do not break
    reading(C200);
    reading(BATTERY);
    reading(C50);
    ASSERT_TRUE(file.writeEventRecord("comment", 'C'));
    reading(C100);
    ASSERT_TRUE(file.flush());

    // x from the end: C100 20, C50 18, battery 16, C200 14, C100 12, C100 10, C50 8.
    const ProfileReplay r = replayProfile(file.path(), cfg, scales, 30);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.readings, 6);
    EXPECT_EQ(linesOf(r, 0), (std::vector<Line>{
                                 {{18, 162}, {20, 144}}, // after the battery frame
                                 {{14, 108}},            // between the pause and the battery frame
                                 {{12, 144}},            // between the station and the pause
                                 {{8, 162}, {10, 144}},  // from the line's start
                             }));
    const std::vector<Line> inphase = linesOf(r, 2);
    ASSERT_EQ(inphase.size(), 4u);
    EXPECT_EQ(inphase[0], (Line{{18, 88}, {20, 88}}));
    EXPECT_TRUE(linesOf(r, 1).empty());
    EXPECT_TRUE(linesOf(r, 3).empty());
}

TEST_F(ProfileReplayTest, StopsWhereTheCurveIsFullAndLeavesAPartialRecordOut)
{
    twoLines();
    reading(C50);
    reading(H100);
    reading(C100);
    reading(C200);
    ASSERT_TRUE(file.close());
    {
        std::ofstream tail(file.path(), std::ios::binary | std::ios::app);
        tail << "T$-40"; // a record still being written
    }

    // x 4 (C200), 2 (C100), 0 (H100), then below 0: C50 is not reached.
    const ProfileReplay r = replayProfile(file.path(), cfg, scales, 14);
    EXPECT_EQ(r.readings, 3);
    EXPECT_EQ(linesOf(r, 0), (std::vector<Line>{{{2, 144}, {4, 108}}}));
    EXPECT_EQ(linesOf(r, 1), (std::vector<Line>{{{0, 144}}}));
}

TEST_F(ProfileReplayTest, NoFileNoCurves)
{
    EXPECT_FALSE(replayProfile({}, cfg, scales, 200).opened);
    EXPECT_FALSE(replayProfile(dir / "missing.T31", cfg, scales, 200).opened);
    const ProfileReplay r = replayProfile(file.path(), cfg, scales, 200); // empty file
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.polylines.empty());
}

} // namespace
