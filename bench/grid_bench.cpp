// The spline-in-tension gridder on simulated surveys: lines 2 m apart walked
// up and down at about 1.4 m/s, readings at 10 Hz with the GPS's wander, over
// a smooth ground with a few bodies and a buried pipe. One hour covers
// 100 m x 100 m (36000 readings), a full day 280 m x 280 m (about 280000).
// The readings are reduced to one per cell (median value at the median
// place) before the timed solve, as the gridder does.
//
// Besides the benchmarks (no arguments, or Google Benchmark's own), two modes
// for comparing by hand with another gridder:
//   grid_bench --survey HOURS [--noise SIGMA] --out points.xyz
//                                                   write a survey's readings (x y z;
//                                                   reading noise 0.3 mS/m unless told)
//   grid_bench --xyz IN --region W/E/S/N --cell C [--tension T] [--convergence L]
//              [--iterations N] --out OUT           grid the points of IN as given
//                                                   (x y z, blank or comma separated)
//                                                   and write every node as x y z
// The second prints the time of the solve and its iterations on stderr.
#include "grid/SurfaceSpline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace z31;

struct Survey {
    std::vector<GridPoint> readings;
    double side = 0.0;
};

double ground(double x, double y)
{
    double v = 20.0 + 0.03 * x - 0.02 * y + 3.0 * std::sin(x / 37.0) * std::cos(y / 53.0);
    const double bodies[4][4] = {{30, 40, 8, 25}, {70, 65, 4, -12}, {55, 20, 2.5, 40}, {140, 180, 12, 18}};
    for (const auto& b : bodies) {
        const double d2 = (x - b[0]) * (x - b[0]) + (y - b[1]) * (y - b[1]);
        v += b[3] * std::exp(-d2 / (2 * b[2] * b[2]));
    }
    const double pipe = (0.6 * x - 0.8 * y + 30.0); // distance to a buried line
    v += 15.0 * std::exp(-pipe * pipe / 2.0);
    return v;
}

Survey simulate(double hours, double sigma = 0.3)
{
    Survey s;
    s.side = hours >= 2.0 ? 280.0 * std::sqrt(hours / 8.0) : 100.0 * std::sqrt(hours);
    const double spacing = 2.0, step = 0.14; // 1.4 m/s at 10 Hz
    std::mt19937 rng(31);
    std::normal_distribution<double> gps(0.0, 0.05), noise(0.0, sigma);
    int line = 0;
    for (double x = 0.0; x <= s.side + 1e-9; x += spacing, ++line) {
        const bool north = line % 2 == 0;
        for (double t = 0.0; t <= s.side + 1e-9; t += step) {
            const double y = north ? t : s.side - t;
            const double px = std::clamp(x + 0.25 * std::sin(y / 9.0 + line) + gps(rng), 0.0, s.side);
            const double py = std::clamp(y + gps(rng), 0.0, s.side);
            s.readings.push_back({px, py, ground(px, py) + noise(rng), line});
        }
    }
    return s;
}

double median(std::vector<double>& v)
{
    const std::size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    double hi = v[m];
    if (v.size() % 2)
        return hi;
    return 0.5 * (hi + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m)));
}

// One point per node: the medians of the readings nearest it.
std::vector<GridPoint> reduce(const GridNodes& nodes, const std::vector<GridPoint>& readings)
{
    std::map<std::size_t, std::vector<const GridPoint*>> cells;
    for (const GridPoint& g : readings) {
        const long c = std::lround((g.x - nodes.x0) / nodes.cell), r = std::lround((g.y - nodes.y0) / nodes.cell);
        if (c >= 0 && r >= 0 && c < nodes.columns && r < nodes.rows)
            cells[nodes.index(static_cast<int>(c), static_cast<int>(r))].push_back(&g);
    }
    std::vector<GridPoint> out;
    std::vector<double> xs, ys, zs;
    for (auto& [node, list] : cells) {
        xs.clear();
        ys.clear();
        zs.clear();
        for (const GridPoint* g : list) {
            xs.push_back(g->x);
            ys.push_back(g->y);
            zs.push_back(g->value);
        }
        out.push_back({median(xs), median(ys), median(zs), list.front()->line});
    }
    return out;
}

GridNodes latticeOver(double side, double cell)
{
    GridNodes n;
    n.cell = cell;
    n.columns = static_cast<int>(std::lround(side / cell)) + 1;
    n.rows = n.columns;
    return n;
}

void surfaceOnSurvey(benchmark::State& state, double hours, double cell)
{
    const Survey s = simulate(hours);
    const GridNodes nodes = latticeOver(s.side, cell);
    const std::vector<GridPoint> points = reduce(nodes, s.readings);
    std::vector<float> values;
    SurfaceOutcome out;
    for (auto _ : state) {
        out = solveSurface(nodes, points, SurfaceOptions{}, values, {});
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes.count());
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["iterations"] = out.iterations;
    state.counters["converged"] = out.converged ? 1 : 0;
}

BENCHMARK_CAPTURE(surfaceOnSurvey, hour_cell_0_5, 1.0, 0.5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surfaceOnSurvey, hour_cell_0_25, 1.0, 0.25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surfaceOnSurvey, day_cell_1, 8.0, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surfaceOnSurvey, day_cell_0_5, 8.0, 0.5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surfaceOnSurvey, day_cell_0_25, 8.0, 0.25)->Unit(benchmark::kMillisecond)->Iterations(2);

const char* argument(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

int writeSurvey(double hours, double sigma, const char* path)
{
    const Survey s = simulate(hours, sigma);
    std::ofstream out(path);
    out.precision(10);
    for (const GridPoint& g : s.readings)
        out << g.x << ' ' << g.y << ' ' << g.value << '\n';
    std::cerr << s.readings.size() << " readings, region 0/" << s.side << "/0/" << s.side << '\n';
    return out ? 0 : 1;
}

int gridFile(int argc, char** argv)
{
    const char* in = argument(argc, argv, "--xyz");
    const char* region = argument(argc, argv, "--region");
    const char* cell = argument(argc, argv, "--cell");
    const char* outPath = argument(argc, argv, "--out");
    double w, e, s, n;
    if (!region || !cell || !outPath || std::sscanf(region, "%lf/%lf/%lf/%lf", &w, &e, &s, &n) != 4) {
        std::cerr << "grid_bench --xyz IN --region W/E/S/N --cell C [--tension T] [--convergence L] "
                     "[--iterations N] --out OUT\n";
        return 2;
    }
    GridNodes nodes;
    nodes.x0 = w;
    nodes.y0 = s;
    nodes.cell = std::atof(cell);
    nodes.columns = static_cast<int>(std::lround((e - w) / nodes.cell)) + 1;
    nodes.rows = static_cast<int>(std::lround((n - s) / nodes.cell)) + 1;
    SurfaceOptions options;
    if (const char* t = argument(argc, argv, "--tension"))
        options.tension = std::atof(t);
    if (const char* c = argument(argc, argv, "--convergence"))
        options.convergence = std::atof(c);
    if (const char* i = argument(argc, argv, "--iterations"))
        options.maxIterations = std::atoi(i);

    std::ifstream file(in);
    if (!file) {
        std::cerr << "cannot read " << in << '\n';
        return 1;
    }
    std::vector<GridPoint> points;
    std::string line;
    while (std::getline(file, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        GridPoint g;
        if (fields >> g.x >> g.y >> g.value)
            points.push_back(g);
    }
    std::vector<float> values;
    const auto t0 = std::chrono::steady_clock::now();
    const SurfaceOutcome out = solveSurface(nodes, points, options, values, {});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cerr << points.size() << " points, " << nodes.columns << " x " << nodes.rows << " nodes: " << seconds << " s, "
              << out.iterations << " iterations, " << (out.converged ? "converged" : "not converged")
              << ", last change " << out.lastChange << '\n';

    std::ofstream o(outPath);
    o.precision(10);
    for (int r = 0; r < nodes.rows; ++r)
        for (int c = 0; c < nodes.columns; ++c)
            o << nodes.x(c) << ' ' << nodes.y(r) << ' ' << values[nodes.index(c, r)] << '\n';
    return o ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* hours = argument(argc, argv, "--survey")) {
        const char* out = argument(argc, argv, "--out");
        const char* sigma = argument(argc, argv, "--noise");
        return out ? writeSurvey(std::atof(hours), sigma ? std::atof(sigma) : 0.3, out) : 2;
    }
    if (argument(argc, argv, "--xyz"))
        return gridFile(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
