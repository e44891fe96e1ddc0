#include "grid/SurfaceSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace z31;

GridNodes lattice(int columns, int rows, double cell, double x0 = 0.0, double y0 = 0.0)
{
    GridNodes n;
    n.x0 = x0;
    n.y0 = y0;
    n.cell = cell;
    n.columns = columns;
    n.rows = rows;
    return n;
}

// Survey lines along y, `spacing` apart, one reading per cell of each line
// as block medians leave them: off the nodes by up to a quarter cell across
// and four tenths of a cell along, so the offsets matter.
std::vector<GridPoint> linesOver(const GridNodes& nodes, double spacing, const std::function<double(double, double)>& f)
{
    std::vector<GridPoint> pts;
    int line = 0;
    for (double lx = nodes.x0; lx <= nodes.east() + 1e-9; lx += spacing, ++line)
        for (int r = 0; r < nodes.rows; ++r) {
            const double x = std::min(lx + 0.24 * nodes.cell * std::sin(1.3 * r + line), nodes.east());
            const double y =
                std::clamp(nodes.y(r) + 0.4 * nodes.cell * std::cos(0.7 * r * (line + 1)), nodes.y0, nodes.north());
            pts.push_back({x, y, f(x, y), line});
        }
    return pts;
}

bool allFinite(const std::vector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

struct ShapeCase {
    const char* name;
    std::function<double(double, double)> f;
    double tension;
    double inner; // largest error 1 m or more inside the edges
    double edge;  // largest error anywhere
};

// A plane is the fitted plane itself, so only float rounding is left (values
// near 10: 1e-6; 1e-4 allowed). The paraboloid (range 0 to 2.9 over the 20 m
// square, curvature u'' = 0.02 per m) has a zero 13-point biharmonic, so with
// T = 0 only the slope-only data constraint (h2 u''/8 = 1.6e-4 at h = 0.25 m)
// and the stop of the iteration are left: 0.001 inside, 0.005 at the edges.
// With tension the spline between lines L = 1 m apart sags toward the
// straight line by at most about u'' L2 / 8 = 0.0025 (seen: 0.0009 at T 0.25,
// 0.0018 at T 0.5). At the edges the natural conditions, (1 - T) d(D2 u)/dn =
// T du/dn, pull the slope across the edge down where no line holds it, most
// at the corner where the paraboloid is steepest: 0.05 (seen: 0.018, 0.035).
TEST(SurfaceSpline, ReproducesPlanesAndParaboloidsSampledAlongLines)
{
    const auto bowl = [](double x, double y) { return 0.01 * ((x - 8) * (x - 8) + (y - 12) * (y - 12)); };
    const std::vector<ShapeCase> cases = {
        {"plane", [](double x, double y) { return 3.0 + 0.5 * x - 0.2 * y; }, 0.25, 1e-4, 1e-4},
        {"steep plane, harmonic", [](double x, double y) { return -40.0 + 7.0 * x + 3.0 * y; }, 1.0, 1e-4, 1e-4},
        {"paraboloid, T 0", bowl, 0.0, 0.001, 0.005},
        {"paraboloid, T 0.25", bowl, 0.25, 0.0025, 0.05},
        {"tilted paraboloid, T 0.5", [&](double x, double y) { return 5.0 + 0.3 * x + bowl(x, y); }, 0.5, 0.0025, 0.05},
    };
    const GridNodes nodes = lattice(81, 81, 0.25, 100.0, 200.0);
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(k.name);
        const auto f = [&](double x, double y) { return k.f(x - nodes.x0, y - nodes.y0); };
        SurfaceOptions options;
        options.tension = k.tension;
        std::vector<float> values;
        const SurfaceOutcome out = solveSurface(nodes, linesOver(nodes, 1.0, f), options, values, {});
        ASSERT_EQ(values.size(), nodes.count());
        EXPECT_TRUE(out.converged);
        double inner = 0.0, anywhere = 0.0;
        for (int r = 0; r < nodes.rows; ++r)
            for (int c = 0; c < nodes.columns; ++c) {
                const double e = std::abs(values[nodes.index(c, r)] - f(nodes.x(c), nodes.y(r)));
                anywhere = std::max(anywhere, e);
                if (std::min({c, r, nodes.columns - 1 - c, nodes.rows - 1 - r}) >= 4)
                    inner = std::max(inner, e);
            }
        EXPECT_LT(inner, k.inner);
        EXPECT_LT(anywhere, k.edge);
    }
}

// Flat readings on lines 1 m (4 cells) apart and one reading of 1 in the
// middle of a line. The spline dips below the flat level in the gaps beyond
// the neighbouring lines, 5 cells from the spike; tension makes the dip
// smaller: -2.49 % of the spike with T = 0, -1.92 % with T = 0.25, -1.33 %
// with 0.5 (the same to 4 decimals from an independent gridder run on these
// points), and none at all in the harmonic case, which has a maximum
// principle. The bounds sit just outside those figures, so a stencil or
// tension error that lets the spike ring further fails.
TEST(SurfaceSpline, SpikeDoesNotRingBeyondItsNeighboursUnderTension)
{
    const GridNodes nodes = lattice(81, 81, 0.25);
    const double sx = 10.0, sy = 10.0;
    std::vector<GridPoint> pts;
    for (double x = 0.0; x <= 20.0 + 1e-9; x += 1.0)
        for (int r = 0; r < nodes.rows; ++r)
            pts.push_back({x, nodes.y(r), (x == sx && nodes.y(r) == sy) ? 1.0 : 0.0, 0});
    struct Case {
        double tension, floor;
    };
    auto lowestAway = [&](double tension, float& atSpike) {
        SurfaceOptions options;
        options.tension = tension;
        std::vector<float> values;
        solveSurface(nodes, pts, options, values, {});
        EXPECT_TRUE(allFinite(values));
        atSpike = values[nodes.index(40, 40)];
        double lowest = 0.0;
        for (int r = 0; r < nodes.rows; ++r)
            for (int c = 0; c < nodes.columns; ++c)
                if (std::hypot(c - 40, r - 40) > 2.0)
                    lowest = std::min(lowest, static_cast<double>(values[nodes.index(c, r)]));
        return lowest;
    };
    for (const Case& k : {Case{0.25, -0.020}, Case{0.5, -0.014}, Case{1.0, -1e-5}}) {
        SCOPED_TRACE(k.tension);
        float atSpike = 0.0f;
        EXPECT_GT(lowestAway(k.tension, atSpike), k.floor);
        EXPECT_NEAR(atSpike, 1.0, 1e-3);
    }
    // Without tension the dip is deeper: the bounds above tell them apart.
    float atSpike = 0.0f;
    EXPECT_LT(lowestAway(0.0, atSpike), -0.024);
}

// Survey lines and tie lines two cells apart at a fine cell, one reading per
// node along each, as block medians of dense readings leave them: each pair
// of lines wanders towards the free node column (or row) between them, so
// the free nodes where they meet have all four neighbours constrained by
// points offset towards them. The slope terms of those constraints pull
// against the free node, and the over-relaxed iteration ran away there
// (values past 1e19 on data within 0 to 2) before such nodes were damped.
TEST(SurfaceSpline, SettlesWhereConstrainedNeighboursPullAgainstAFreeNode)
{
    const GridNodes nodes = lattice(33, 33, 0.1, 50.0, 80.0);
    const auto f = [](double x, double y) { return 1.0 + std::sin(2.0 * x) * std::cos(1.5 * y); };
    // Lines at odd columns (rows); those of each pair lean 0.45 cells towards each other.
    const auto lean = [](int k) { return ((k - 1) / 2) % 2 == 0 ? 0.45 : -0.45; };
    std::vector<GridPoint> pts;
    for (int k = 1; k < 33; k += 2)
        for (int j = 0; j < 33; ++j) {
            const double along = 0.1 * std::sin(1.7 * j + k); // the readings' spread along the line
            const double x = nodes.x0 + nodes.cell * (k + lean(k)), y = nodes.y0 + nodes.cell * (j + along);
            pts.push_back({x, y, f(x, y), k});
            const double tx = nodes.x0 + nodes.cell * (j + along), ty = nodes.y0 + nodes.cell * (k + lean(k));
            pts.push_back({tx, ty, f(tx, ty), 100 + k});
        }
    for (const double tension : {0.0, 0.25, 0.5}) {
        SCOPED_TRACE(tension);
        SurfaceOptions options;
        options.tension = tension;
        std::vector<float> values;
        const SurfaceOutcome out = solveSurface(nodes, pts, options, values, {});
        EXPECT_TRUE(out.converged);
        EXPECT_FALSE(out.ranAway);
        ASSERT_TRUE(allFinite(values));
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        EXPECT_GT(*low, -0.5); // the data span 0 to 2; the spline may overshoot a little
        EXPECT_LT(*high, 2.5);
        // Between the lines it follows the ground.
        for (int r = 4; r < 29; r += 4)
            for (int c = 4; c < 29; c += 4)
                EXPECT_NEAR(values[nodes.index(c, r)], f(nodes.x(c), nodes.y(r)), 0.05) << c << " " << r;
    }
}

TEST(SurfaceSpline, ReportsProgressAndStopsWhenTold)
{
    const GridNodes nodes = lattice(121, 101, 0.25);
    const auto pts = linesOver(nodes, 2.0, [](double x, double y) { return std::sin(x / 3.0) + std::cos(y / 4.0); });

    std::vector<double> shares;
    std::vector<float> full;
    const SurfaceOutcome done = solveSurface(nodes, pts, {}, full, [&](double s) {
        shares.push_back(s);
        return true;
    });
    ASSERT_TRUE(done.converged);
    ASSERT_GT(shares.size(), 3u);
    EXPECT_EQ(shares.front(), 0.0);
    EXPECT_EQ(shares.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(done.iterations, 10);
    EXPECT_LT(done.lastChange, 1e-3);

    int calls = 0;
    std::vector<float> part;
    const SurfaceOutcome stopped = solveSurface(nodes, pts, {}, part, [&](double) { return ++calls < 3; });
    EXPECT_EQ(calls, 3); // never asked again once told to stop
    EXPECT_FALSE(stopped.converged);
    EXPECT_EQ(stopped.iterations, 2);
    ASSERT_EQ(part.size(), nodes.count());
    EXPECT_TRUE(allFinite(part));
    EXPECT_NE(part, full);
}

TEST(SurfaceSpline, DegenerateInputsGiveAPlaneOrConstantWithoutNaN)
{
    const GridNodes nodes = lattice(41, 31, 0.5, 10.0, 20.0);
    std::vector<float> v;

    // None: nothing to fit, zeros rather than NaN.
    EXPECT_FALSE(solveSurface(nodes, {}, {}, v, {}).converged);
    ASSERT_EQ(v.size(), nodes.count());
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; }));

    // One point (another far outside the region is ignored): that value everywhere.
    solveSurface(nodes, {{13.2, 27.7, 42.5, 0}, {500.0, 27.0, -9.0, 0}}, {}, v, {});
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](float x) { return x == 42.5f; }));

    // Two points: the slope along them, none across.
    solveSurface(nodes, {{10.0, 20.0, 1.0, 0}, {30.0, 20.0, 5.0, 0}}, {}, v, {});
    EXPECT_NEAR(v[nodes.index(0, 0)], 1.0, 1e-5);
    EXPECT_NEAR(v[nodes.index(40, 30)], 5.0, 1e-5);
    EXPECT_NEAR(v[nodes.index(20, 17)], 3.0, 1e-5);

    // Collinear points with a curved profile, on the region's east and south
    // edges too: finite everywhere, the profile kept along the line.
    std::vector<GridPoint> line;
    for (int c = 0; c < nodes.columns; ++c)
        line.push_back({nodes.x(c), 20.0, std::cos(c / 6.0), 0});
    const SurfaceOutcome out = solveSurface(nodes, line, {}, v, {});
    EXPECT_TRUE(out.converged);
    EXPECT_TRUE(allFinite(v));
    for (int c = 0; c < nodes.columns; c += 5)
        EXPECT_NEAR(v[nodes.index(c, 0)], std::cos(c / 6.0), 1e-4) << c;
    solveSurface(nodes, {{nodes.east(), 25.0, 1.0, 0}, {10.0, nodes.north(), 2.0, 0}, {10.0, 20.0, 7.0, 0}}, {}, v, {});
    EXPECT_NEAR(v[nodes.index(40, 10)], 1.0, 1e-5);
    EXPECT_NEAR(v[nodes.index(0, 30)], 2.0, 1e-5);
    EXPECT_NEAR(v[nodes.index(0, 0)], 7.0, 1e-5);

    // Lattices too small for the stencil, and several points at one node
    // (the nearest one counts).
    const GridNodes tiny = lattice(2, 3, 1.0);
    const std::vector<GridPoint> crowded = {
        {0.0, 0.0, 1.0, 0}, {0.3, 0.2, 9.0, 0}, {1.0, 2.0, 4.0, 0}, {0.0, 2.0, 3.0, 0}, {1.0, 0.0, 0.0, 0}};
    solveSurface(tiny, crowded, {}, v, {});
    ASSERT_EQ(v.size(), 6u);
    EXPECT_TRUE(allFinite(v));
    EXPECT_NEAR(v[tiny.index(0, 0)], 1.0, 1e-3);
    EXPECT_NEAR(v[tiny.index(1, 2)], 4.0, 1e-3);
    solveSurface(lattice(1, 1, 1.0), crowded, {}, v, {});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0], 1.0, 1e-3);
}

} // namespace
