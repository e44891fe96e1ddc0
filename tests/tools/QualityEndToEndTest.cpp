// The live quality checks end to end: `z31 sim` walks lines at a chosen
// spacing and speed, `z31 log` logs a short run of it, and the data file's
// "QC HOLE" and "QC FAST" events are checked against where the file (through
// `z31 export`) puts the walker: holes only once a line runs beside an
// earlier one further away than the swath, too fast only where the walking
// speed times the reading interval is over the 0.5 m target.
#include "QualityWalk.h"
#include "SimProcess.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace z31::test {
namespace {

constexpr double TARGET_SPACING = 0.5; // m, the default

struct Walk {
    const char* name;
    double lineSpacing; // m
    double speed;       // m/s
    int seconds;        // of logging: past the first turn and well along the second line
    bool holes;
    bool fast;
};

// The sim starts walking as it starts, the logger a second or two later.
const Walk WALKS[] = {
    // 6 m/s: 1.14 m a reading; lines 4 m apart leave 3 m between the swaths.
    {"WideAndFast", 4.0, 6.0, 16, true, true},
    // 3.2 m/s: 0.61 m a reading, on lines a swath apart.
    {"AdjacentAndFast", 1.0, 3.2, 16, false, true},
    // 2.0 m/s: 0.38 m a reading, under the target; lines a swath apart.
    // (How close to the target the check may go is the unit tests' part.)
    {"AdjacentUnderTheTarget", 1.0, 2.0, 26, false, false},
};

void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.name << ": lines " << walk.lineSpacing << " m apart at " << walk.speed << " m/s";
}

class QualityEndToEnd : public ToolHomeTest, public ::testing::WithParamInterface<Walk> {
protected:
    QualityEndToEnd() : ToolHomeTest("z31-qc-e2e") {}
};

TEST_P(QualityEndToEnd, EventsLieWhereTheWalkEarnedThem)
{
    const Walk& walk = GetParam();
    SimProcess sim(home_);
    sim.start({"--duration", QString::number(walk.seconds + 30), "--seed", "3", "--line-spacing",
               QString::number(walk.lineSpacing), "--speed-mps", QString::number(walk.speed)});
    ASSERT_TRUE(sim.waitReady()) << sim.output() << sim.errors();
    const ToolRun log =
        runZ31(home_, {"log", "--file", path("QC.T31"), "--duration", QString::number(walk.seconds), "--no-sound"});
    ASSERT_EQ(log.exitCode, 0) << log.output;
    sim.kill();
    const ToolRun exported = runZ31(home_, {"export", path("QC.T31"), "--out", path("qc.csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.output;

    const auto file = home_ / "QC.T31";
    const std::vector<PlacedReading> placed = positionedReadings(home_ / "qc.csv");
    ASSERT_GT(placed.size(), static_cast<std::size_t>(walk.seconds * 4)) << "readings with a place";
    const double intervalMs = readingIntervalMs(readingTicks(file));
    ASSERT_GT(intervalMs, 150.0);
    ASSERT_LT(intervalMs, 250.0);
    const WalkLines lines{placed.front().easting, walk.lineSpacing};
    // Off a line by the grid's convergence over the block's 40 m (the lines
    // run north on the ground, not on the map's grid) and a little more.
    const double onLine = std::min(0.6, walk.lineSpacing / 3.0);

    // The run reached the second line: the checks had a line beside a line.
    const auto onSecond = std::find_if(placed.begin(), placed.end(),
                                       [&](const PlacedReading& p) { return lines.lineOf(p, onLine) == 1; });
    ASSERT_NE(onSecond, placed.end()) << "the run never reached the second line";
    const Tick secondLineBegan = onSecond->tick;

    // The walk's speed, from the file, is what the sim was told.
    const double spacingWalked = speedAt(placed, secondLineBegan + 2000) * intervalMs / 1000.0;
    EXPECT_NEAR(spacingWalked, walk.speed * intervalMs / 1000.0, 0.05);

    const std::vector<Tick> holes = eventTicks(file, "QC HOLE");
    const ToolRun info = runZ31(home_, {"info", path("QC.T31")});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    if (!walk.holes) {
        EXPECT_TRUE(holes.empty()) << holes.size() << " holes on lines a swath apart";
        EXPECT_NE(info.output.find(", 0 holes open"), std::string::npos) << info.output;
    } else {
        ASSERT_FALSE(holes.empty());
        EXPECT_EQ(info.output.find(", 0 holes open"), std::string::npos) << info.output;
        bool besideTheFirstLine = false;
        for (const Tick t : holes) {
            SCOPED_TRACE("hole at tick " + std::to_string(t));
            // Found by a line beside an earlier one: the walker on line k >= 1 ...
            EXPECT_GE(static_cast<std::int32_t>(t - secondLineBegan), 0) << "before the second line";
            const auto at = placeAt(placed, t);
            ASSERT_TRUE(at);
            const int line = lines.lineOf(*at, onLine);
            EXPECT_GE(line, 1) << "at " << at->easting << " " << at->northing;
            // ... with line k - 1 walked abreast of it, a spacing to the
            // west: the uncovered strip lies between the two.
            // Within two fixes' walk: a fix the run could not keep (a loaded
            // machine) leaves the readings around it without a place.
            const double alongLimit = std::max(2.0, 2.0 * walk.speed);
            const bool abreast = std::any_of(placed.begin(), placed.end(), [&](const PlacedReading& p) {
                return lines.lineOf(p, onLine) == line - 1 && std::abs(p.northing - at->northing) < alongLimit &&
                       static_cast<std::int32_t>(p.tick - t) < 0;
            });
            EXPECT_TRUE(abreast) << "no earlier line beside " << at->easting << " " << at->northing;
            besideTheFirstLine = besideTheFirstLine || line == 1;
        }
        EXPECT_TRUE(besideTheFirstLine) << "no hole between the first two lines";
    }

    const std::vector<Tick> fast = eventTicks(file, "QC FAST");
    if (!walk.fast) {
        EXPECT_LT(spacingWalked, TARGET_SPACING) << "the control walk is over the target";
        EXPECT_TRUE(fast.empty()) << fast.size() << " too-fast events at " << spacingWalked << " m a reading";
    } else {
        ASSERT_FALSE(fast.empty());
        const std::vector<Tick> started = eventTicks(file, "$STARTED");
        ASSERT_EQ(started.size(), 1u);
        // Prompt: two fixes into the run are enough to measure it.
        EXPECT_LT(fast.front() - started.front(), 4000u);
        for (const Tick t : fast) {
            // A fix a second; the speed over the 3 s before the warning.
            const double spacing = speedAt(placed, t - 1500, 1500) * intervalMs / 1000.0;
            EXPECT_GT(spacing, TARGET_SPACING) << "too fast at tick " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, QualityEndToEnd, ::testing::ValuesIn(WALKS),
                         [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

} // namespace
} // namespace z31::test
