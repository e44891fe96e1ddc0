/*
 * Drives a LiveGrid through its public calls and compares the nodes with inverse-distance means
 * worked out by hand or by a second grid. Readings wait in a queue after add or addEarlier, and
 * step spreads them onto nodes within a cell-update budget, so a node reads NaN until a step has
 * reached it. The tests then read single nodes with value or whole boxes with values. Each test
 * builds its own grids, so no state carries over between them.
 */
#include "grid/LiveGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace z31 {
namespace {

LiveGridOptions options(double cell, double radius) { return LiveGridOptions{cell, radius, 2.0}; }

// NaN marks a node without data and compares unequal to itself, so plain == would fail on two
// matching empty nodes.
bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST(LiveGridTest, OneReadingGivesItsValuesInsideItsWindowAndNothingBeyond)
{
    LiveGrid g(options(0.5, 1.0));
    g.add({10.1, -3.2, 42.0f, -7.5f});
    EXPECT_EQ(g.pending(), 1u);
    EXPECT_TRUE(std::isnan(g.value(20, -6, LiveChannel::Conductivity))) << "nothing before the step";

    const LiveGridStep s = g.step(1000);
    EXPECT_EQ(s.samples, 1u);
    EXPECT_EQ(g.pending(), 0u);
    // Node (20, -6) is at (10.0, -3.0): 0.22 away.
    EXPECT_FLOAT_EQ(g.value(20, -6, LiveChannel::Conductivity), 42.0f);
    EXPECT_FLOAT_EQ(g.value(20, -6, LiveChannel::Inphase), -7.5f);
    // (11.0, -3.0) lies 0.92 away, inside; (11.5, -3.0) 1.41 away, outside.
    EXPECT_FLOAT_EQ(g.value(22, -6, LiveChannel::Conductivity), 42.0f);
    EXPECT_TRUE(std::isnan(g.value(23, -6, LiveChannel::Conductivity)));
    // Row -9 is at y = -4.5, 1.30 away, so it lies outside the window on the other axis.
    EXPECT_TRUE(std::isnan(g.value(20, -9, LiveChannel::Conductivity)));
    // The changed box holds exactly the nodes that got a weight.
    ASSERT_EQ(s.changed.size(), 1u);
    const CellBox& b = s.changed.front();
    // The order is first column, first row, last column, last row, both ends included: x from 9.5
    // to 11.0 and y from -4.0 to -2.5.
    EXPECT_EQ(b, (CellBox{19, -8, 22, -5}));
    // The loop goes one node past the box on each side, so a weight spread outside the reported
    // box would show up.
    for (int r = b.row0 - 1; r <= b.row1 + 1; ++r)
        for (int c = b.column0 - 1; c <= b.column1 + 1; ++c) {
            const double d = std::hypot(g.nodeX(c) - 10.1, g.nodeY(r) + 3.2);
            // A node inside the box can still be empty: corner (22, -5) is hypot(0.9, 0.7) = 1.14
            // away. The window excludes its rim, hence >=.
            EXPECT_EQ(std::isnan(g.value(c, r, LiveChannel::Conductivity)), d >= 1.0) << c << "," << r;
        }
}

TEST(LiveGridTest, NodesBetweenReadingsTakeTheInverseDistanceMean)
{
    LiveGrid g(options(1.0, 3.0));
    g.add({0.0, 0.0, 10.0f, 1.0f});
    g.add({2.5, 0.0, 40.0f, 2.0f});
    g.step(1000);
    // Node (1, 0): 1.0 from the first, 1.5 from the second; weights 1 and 1/2.25.
    const double w1 = 1.0, w2 = 1.0 / 2.25;
    // That is (10 + 0.444 * 40) / 1.444 = 19.23, nearer the closer reading's 10 than the plain
    // mean of 25.
    EXPECT_NEAR(g.value(1, 0, LiveChannel::Conductivity), (w1 * 10 + w2 * 40) / (w1 + w2), 1e-4);
    EXPECT_NEAR(g.value(1, 0, LiveChannel::Inphase), (w1 * 1 + w2 * 2) / (w1 + w2), 1e-5);
    // A reading on a node weighs as one a quarter cell away, not infinitely:
    // node (0, 0) still feels the second reading (2.5 away).
    const double w0 = 1.0 / 0.0625, w3 = 1.0 / 6.25;
    EXPECT_NEAR(g.value(0, 0, LiveChannel::Conductivity), (w0 * 10 + w3 * 40) / (w0 + w3), 1e-4);
}

TEST(LiveGridTest, TheBudgetSpreadsTheQueueOverSeveralStepsToTheSameGrid)
{
    LiveGrid stepped(options(0.25, 1.0)), atOnce(options(0.25, 1.0));
    for (int i = 0; i < 10; ++i) {
        const LiveSample s{0.3 * i, 0.1 * i, static_cast<float>(i), static_cast<float>(-i)};
        stepped.add(s);
        atOnce.add(s);
    }
    const std::size_t cost = stepped.cellsPerSample();
    // The radius is 4 cells, so a reading's window is charged as 9 x 9 nodes, corners included.
    EXPECT_EQ(cost, 81u);
    EXPECT_EQ(stepped.step(3 * cost).samples, 3u);
    EXPECT_EQ(stepped.pending(), 7u);
    EXPECT_EQ(stepped.step(0).samples, 1u) << "one reading goes even when the budget is spent";
    EXPECT_EQ(stepped.step(cost - 1).samples, 1u);
    // Five readings are left here. The loop ends because a step takes at least one reading
    // whatever its budget.
    while (stepped.pending() > 0)
        EXPECT_LE(stepped.step(2 * cost).cellUpdates, 2 * cost);
    atOnce.step(100 * cost);
    // The range reaches past every window (columns -4 to 14, rows -4 to 7), so empty nodes are
    // compared too.
    for (int r = -6; r <= 10; ++r)
        for (int c = -6; c <= 16; ++c) {
            const float a = stepped.value(c, r, LiveChannel::Conductivity);
            const float b = atOnce.value(c, r, LiveChannel::Conductivity);
            // Exact equality is fair here because both grids add the same readings in the same
            // order.
            EXPECT_TRUE(same(a, b)) << c << "," << r;
        }
}

// An appended file's readings wait behind the run's own: a fix's budget
// goes to the new line first, the rest to the file's, and once all are
// spread the grid is the one of every reading given at once.
TEST(LiveGridTest, EarlierRunsReadingsAreSpreadAfterTheRunsOwnToTheSameGrid)
{
    LiveGrid seeded(options(0.25, 1.0)), atOnce(options(0.25, 1.0));
    const std::size_t cost = seeded.cellsPerSample();
    for (int i = 0; i < 40; ++i) {
        const LiveSample old{0.0, 0.25 * i, 10.0f, 1.0f};
        seeded.addEarlier(old);
        atOnce.add(old);
    }
    seeded.addEarlier({NAN, 0.0, 1.0f, 1.0f}); // dropped
    EXPECT_EQ(seeded.earlierPending(), 40u);
    EXPECT_EQ(seeded.step(3 * cost).samples, 3u) << "with nothing of the run's own, the file's go";
    for (int i = 0; i < 5; ++i) {
        const LiveSample now{1.5, 0.5 * i, 90.0f, 9.0f};
        seeded.add(now);
        atOnce.add(now);
    }
    EXPECT_EQ(seeded.pending(), 42u);
    // samples() still counts the three readings already spread, 40 + 5, while pending() has
    // dropped to 37 + 5.
    EXPECT_EQ(seeded.samples(), 45u);
    const LiveGridStep s = seeded.step(7 * cost);
    EXPECT_EQ(s.samples, 7u);
    EXPECT_EQ(seeded.pending(), 35u);
    EXPECT_EQ(seeded.earlierPending(), 35u) << "the new line's five first, then two of the file's";
    // Node (6, 8) is at (1.5, 2.0), right on a new reading. The file's line at x = 0 is 1.5 away,
    // beyond the radius of 1.0, so nothing mixes into the 90.
    EXPECT_FLOAT_EQ(seeded.value(6, 8, LiveChannel::Conductivity), 90.0f) << "on the new line at once";
    while (seeded.pending() > 0)
        EXPECT_LE(seeded.step(4 * cost).cellUpdates, 4 * cost);
    atOnce.step(SIZE_MAX);
    EXPECT_EQ(seeded.blockCount(), atOnce.blockCount());
    // Block counts are equal at this point, so the difference comes from what the queues hold.
    EXPECT_LT(seeded.memoryBytes(), atOnce.memoryBytes()) << "the file's queue is given back once spread";
    for (int r = -6; r <= 46; ++r)
        for (int c = -6; c <= 12; ++c)
            for (const LiveChannel ch : {LiveChannel::Conductivity, LiveChannel::Inphase}) {
                // The sums are added in another order: equal to rounding.
                const float a = seeded.value(c, r, ch), b = atOnce.value(c, r, ch);
                // Emptiness must agree first, since EXPECT_NEAR fails on NaN even when both sides
                // are NaN.
                ASSERT_EQ(std::isnan(a), std::isnan(b)) << c << "," << r;
                if (!std::isnan(a)) {
                    EXPECT_NEAR(a, b, 1e-3) << c << "," << r;
                }
            }
    seeded.clear();
    EXPECT_EQ(seeded.samples(), 0u);
    EXPECT_EQ(seeded.pending(), 0u);
}

TEST(LiveGridTest, MemoryFollowsTheWalkedGroundNotItsBoundingBox)
{
    LiveGrid g(options(0.25, 1.0));
    // A 1 km diagonal: its bounding box would hold 4000 x 4000 cells.
    for (int i = 0; i <= 10000; ++i)
        g.add({500000.0 + 0.0707 * i, 4000000.0 + 0.0707 * i, 30.0f, 0.0f});
    g.step(SIZE_MAX);
    // The line runs 10000 * 0.0707 = 707 m along each axis, and a block is BLOCK cells of 0.25 m
    // wide. The upper bound of four times this leaves room for the neighbouring blocks a diagonal
    // and its window touch.
    const double blocksAlong = 707.0 / (0.25 * LiveGrid::BLOCK);
    EXPECT_GT(g.blockCount(), static_cast<std::size_t>(blocksAlong));
    EXPECT_LT(g.blockCount(), static_cast<std::size_t>(4 * blocksAlong));
    EXPECT_LT(g.memoryBytes(), 2u << 20);
}

TEST(LiveGridTest, ValuesOfABoxAcrossBlocksAndBelowZero)
{
    LiveGrid g(options(1.0, 1.5));
    g.add({-16.0, -1.0, 5.0f, 6.0f}); // on the corner of four blocks
    g.add({20.0, 20.0, 9.0f, 9.0f});
    g.add({NAN, 0.0, 1.0f, 1.0f}); // dropped
    // One non-finite channel drops the whole reading, even with a good position and a finite
    // second channel.
    g.add({0.0, 0.0, INFINITY, 1.0f});
    EXPECT_EQ(g.samples(), 2u);
    g.step(1000);
    // Both ends of the box count, so columns -18 to -14 make 5.
    const Grid box = g.values(CellBox{-18, -3, -14, 1}, LiveChannel::Inphase);
    ASSERT_EQ(box.nodes.columns, 5);
    ASSERT_EQ(box.nodes.rows, 5);
    EXPECT_DOUBLE_EQ(box.nodes.x0, -18.0);
    EXPECT_DOUBLE_EQ(box.nodes.y0, -3.0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const float v = box.at(c, r);
            EXPECT_TRUE(same(v, g.value(-18 + c, -3 + r, LiveChannel::Inphase))) << c << "," << r;
            // Box node (2, 2) is the reading's own node (-16, -1). The 3 x 3 nodes around it have
            // data, the diagonal ones at 1.41 included, and the outer ring at 2 or more has none.
            EXPECT_EQ(Grid::hasData(v), std::hypot(c - 2, r - 2) < 1.5) << c << "," << r;
        }
    // A stride of 2 picks every second node starting from the box's first corner: 41 columns
    // become 21, and coarse (c, r) is node (-18 + 2c, -3 + 2r).
    const Grid coarse = g.values(CellBox{-18, -3, 22, 21}, LiveChannel::Conductivity, 2);
    EXPECT_DOUBLE_EQ(coarse.nodes.cell, 2.0);
    EXPECT_EQ(coarse.nodes.columns, 21);
    EXPECT_FLOAT_EQ(coarse.at(1, 1), 5.0f);   // node (-16, -1)
    EXPECT_FLOAT_EQ(coarse.at(19, 12), 9.0f); // node (20, 21), 1 from the second reading
    // This is node (2, 7), far from both readings, so the coarse grid keeps gaps as NaN.
    EXPECT_TRUE(std::isnan(coarse.at(10, 5)));
}

} // namespace
} // namespace z31
