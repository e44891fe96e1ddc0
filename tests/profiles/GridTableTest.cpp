// Grid tables of the profile windows: the worked examples of the grid rule,
// the step ratios, the nine-slot limit and scales the rule has no answer for.
#include "profiles/GridTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace z31;

namespace {

std::vector<int> lines(const GridTable& t) { return std::vector<int>(t.begin(), t.begin() + t[0] + 1); }

struct GridCase {
    const char* name;
    int n;
    double min, max, c;
    int sign;
    std::vector<int> table; // element 0 (last index) and the rows
};

TEST(GridTable, WorkedExamples)
{
    const double inf = std::numeric_limits<double>::infinity();
    const GridCase cases[] = {
        // Four fifths from the bottom: trunc(180 - 181 * 0.2) = 143, ...
        {"conductivity 0..500", 180, 0, 500, 0.36, 1, {4, 143, 107, 71, 35}},
        {"at or below zero", 180, -50, 0, 3.6, -1, {4, 143, 107, 71, 35}},
        // Zero at n / 2 takes the lower-half rule: r = 1, step 25 / 4.
        {"inphase -25..25", 180, -25, 25, 3.6, 0, {7, 90, 67, 45, 22, 112, 135, 157}},
        // Zero low: r = trunc(162 / 18 + 0.5) = 9 > 4, step 45 / 5.
        {"inphase -5..45", 180, -5, 45, 3.6, 0, {5, 162, 129, 97, 64, 32}},
        // Zero high: r = trunc(162 / 18 + 0.5) = 9, long side below.
        {"inphase -45..5", 180, -45, 5, 3.6, 0, {5, 18, 50, 82, 115, 147}},
        // r = trunc(150 / 50 + 0.5) = 3: step 30 / 3.
        {"ratio 3", 200, -10, 30, 5, 0, {3, 150, 100, 50}},
        // A factor that does not fit the height runs into the last slot.
        {"nine slots at most", 1000, -10, 10, 5, 0, {9, 50, 40, 30, 20, 10, 60, 70, 80, 90}},
        // A zero-width scale (infinite factor) keeps the four fixed lines.
        {"zero width positive", 180, 10, 10, inf, 1, {4, 143, 107, 71, 35}},
        {"zero width negative", 180, -3, -3, inf, -1, {4, 143, 107, 71, 35}},
        {"zero width at zero", 180, 0, 0, inf, 1, {4, 143, 107, 71, 35}},
    };
    for (const GridCase& c : cases) {
        GridTable t;
        t.fill(-7);
        EXPECT_EQ(computeGridTable(t, c.n, c.min, c.max, c.c), c.sign) << c.name;
        EXPECT_EQ(lines(t), c.table) << c.name;
        for (std::size_t i = static_cast<std::size_t>(t[0]) + 1; i < t.size(); ++i)
            EXPECT_EQ(t[i], 0) << c.name << ": stale slot " << i;
    }
}

TEST(GridTable, ScalesWithoutAnAnswerStayInsideTheTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Odd {
        int n;
        double min, max, c;
    } odd[] = {
        {180, nan, nan, nan}, {180, -1, 1, inf},           {180, -1, 1, nan}, {0, -1, 1, 0.0},
        {180, -1, 1, -90},    {180, -1e300, 1e300, 1e300}, {-5, -1, 1, 2},
    };
    for (const Odd& o : odd) {
        GridTable t;
        computeGridTable(t, o.n, o.min, o.max, o.c);
        EXPECT_GE(t[0], 1);
        EXPECT_LE(t[0], 9);
        for (int v : t)
            EXPECT_LE(std::abs(v), PIXEL_ROW_LIMIT);
    }
}

TEST(GridTable, PixelRowsTruncateTowardZeroAndStayBounded)
{
    EXPECT_EQ(profileRow(500, 100, 0.36), 144);
    EXPECT_EQ(profileRow(500, 600, 0.36), -36); // above the maximum: above the top
    EXPECT_EQ(profileRow(25, 25.5, 3.6), -1);   // -1.8 toward zero
    EXPECT_EQ(profileRow(500, -1e300, 1e10), PIXEL_ROW_LIMIT);
    EXPECT_EQ(truncPixel(-1e300), -PIXEL_ROW_LIMIT);
    EXPECT_EQ(truncPixel(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
