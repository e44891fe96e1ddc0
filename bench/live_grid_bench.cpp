// The live grid under the swaths, one fix at a time, as the logging window
// runs it: a walk of 40 m lines 1 m apart at 1.2 m/s with a 10 Hz receiver
// and a reading every 0.2 s (one reading every other fix), on an 802-pixel map
// window at map size 40. Each fix queues its readings, spreads them within
// the budget, repaints the kept rasters around them and hands the four view
// tiles' rasters to the composition, which is what the layer adds to a fix.
//
// Reported per fix: the median and the worst time (median_us, worst_us), on
// the walk from its start (LiveFix) and with the layer switched on after an
// hour's walk, while its backlog of 18 000 readings is caught up
// (LiveFixCatchingUp, fixes_to_catch_up).
//
// With LIVE_GRID_FILE=FILE (a survey file, e.g. a day of `z31 sim --write`)
// also AppendedFile: what File costs to read the file's placed readings
// (read_ms, readings) and each fix of a walk over the file's first readings
// while they are caught up behind the walk's own (median_us, worst_us,
// fixes_to_catch_up).
#include "config/SettingValues.h"
#include "gps/GpsTrack.h"
#include "map/LiveGridLayer.h"
#include "map/MapView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace z31;

constexpr double ORIGIN_E = 500000.0, ORIGIN_N = 4000000.0;
constexpr double SPEED = 1.2;      // m/s
constexpr double FIX_PERIOD = 0.1; // s
constexpr double LINE = 40.0;      // m
constexpr double SPACING = 1.0;    // m

// Where the walk is after `t` seconds: back and forth along north-south lines.
void walkAt(double t, double e0, double n0, double& e, double& n)
{
    const double along = t * SPEED;
    const int line = static_cast<int>(along / LINE);
    const double in = along - line * LINE;
    e = e0 + line * SPACING;
    n = n0 + (line % 2 == 0 ? in : LINE - in);
}

struct Rig {
    SurveyConfig config;
    GpsTrack track;
    MapView map{config, track};
    LiveGridLayer layer{map, config};
    long fix = 0;
    double e0 = ORIGIN_E, n0 = ORIGIN_N;

    explicit Rig(double originE = ORIGIN_E, double originN = ORIGIN_N) : e0(originE), n0(originN)
    {
        setDefaults(config);
        config.colourMapView = VIEW_CONDUCTIVITY;
        recomputeDerived(config);
        track.originEasting = e0;
        track.originNorthing = n0;
        map.setWindowSize(802, 802);
        map.rescale();
        map.resetMap();
        layer.clear();
    }

    // One fix: its reading (every other fix) and the view's four tiles.
    LiveGridWork step()
    {
        std::vector<FixDrawing> drawings(1);
        double e = 0.0, n = 0.0;
        walkAt(fix * FIX_PERIOD, e0, n0, e, n);
        if (fix % 2 == 1)
            drawings[0].readings.push_back({e, n, static_cast<float>(30.0 + 20.0 * std::sin(e - e0)), 1.0f});
        const LiveGridWork work = layer.onFix(drawings);
        const MapPoint p = map.toMapPixel(e, n);
        const TilePixel t = map.pixelToTile(p.x, p.y);
        for (int dc = 0; dc <= 1; ++dc)
            for (int dr = -1; dr <= 0; ++dr)
                benchmark::DoNotOptimize(layer.tileClasses({t.column + dc, t.row + dr}));
        ++fix;
        return work;
    }
};

void report(benchmark::State& state, std::vector<double>& us)
{
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["worst_us"] = us.back();
}

void LiveFix(benchmark::State& state)
{
    Rig rig;
    rig.config.gridUnderSwaths = 1;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rig.step());
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, us);
    state.counters["grid_KiB"] = rig.layer.grid().memoryBytes() / 1024.0;
    state.counters["raster_KiB"] = rig.layer.rasterBytes() / 1024.0;
}
BENCHMARK(LiveFix)->Iterations(36000); // an hour of fixes

// Steps the walk until the grid has nothing left to spread, each fix's time
// in `us`; the fixes it took.
long catchUp(Rig& rig, std::vector<double>& us)
{
    long n = 0;
    do {
        const auto t0 = std::chrono::steady_clock::now();
        rig.step();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++n;
    } while (rig.layer.grid().pending() > 0);
    return n;
}

void LiveFixCatchingUp(benchmark::State& state)
{
    std::vector<double> us;
    double fixes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Rig rig;
        for (int i = 0; i < 36000; ++i)
            rig.step(); // off: readings only queued
        rig.config.gridUnderSwaths = 1;
        state.ResumeTiming();
        fixes = static_cast<double>(catchUp(rig, us));
    }
    report(state, us);
    state.counters["fixes_to_catch_up"] = fixes;
}
BENCHMARK(LiveFixCatchingUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void AppendedFile(benchmark::State& state, const char* path)
{
    std::vector<double> us;
    double fixes = 0, readMs = 0, readings = 0;
    for (auto _ : state) {
        const auto r0 = std::chrono::steady_clock::now();
        const FileGridReadings file = fileGridReadings(path, MAP_UNITS_METRES);
        readMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r0).count();
        readings = static_cast<double>(file.samples.size());
        if (file.samples.empty()) {
            state.SkipWithError("no placed readings in LIVE_GRID_FILE");
            return;
        }
        // The new walk starts beside the file's first reading, so the view's
        // tiles hold the old lines as they are caught up.
        Rig rig(file.samples.front().x + 2.0, file.samples.front().y);
        rig.config.gridUnderSwaths = 1;
        rig.layer.addEarlier(file.samples);
        fixes = static_cast<double>(catchUp(rig, us));
    }
    report(state, us);
    state.counters["read_ms"] = readMs;
    state.counters["readings"] = readings;
    state.counters["fixes_to_catch_up"] = fixes;
}

[[maybe_unused]] const bool appendedRegistered = [] {
    if (const char* path = std::getenv("LIVE_GRID_FILE"))
        benchmark::RegisterBenchmark("AppendedFile", AppendedFile, path)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
