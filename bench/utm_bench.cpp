// geodeticToUtm conversions per second: one per GPS fix in the live program,
// one per point when a background file of latitudes and longitudes is loaded.
#include "gps/Utm.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace z31;

namespace {

// A spread of points over both hemispheres and many zones, so the branch of
// the false northing and the zone choice are both exercised.
std::vector<std::pair<double, double>> samplePoints()
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 4096; ++i) {
        const double latitude = -80.0 + 160.0 * ((i * 37) % 4096) / 4096.0;
        const double longitude = -180.0 + 360.0 * ((i * 101) % 4096) / 4096.0;
        points.emplace_back(latitude, longitude);
    }
    return points;
}

// First fix of a run: the zone is chosen from the longitude.
void BM_GeodeticToUtmChosenZone(benchmark::State& state)
{
    const auto points = samplePoints();
    const UtmConstants& k = utmConstants();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = points[i++ & 4095];
        int zone = NO_UTM_ZONE;
        benchmark::DoNotOptimize(geodeticToUtm(k, lat, lon, zone, false));
        benchmark::DoNotOptimize(zone);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GeodeticToUtmChosenZone);

// Every later fix: forced into the zone of the first, inside a survey block.
void BM_GeodeticToUtmForcedZone(benchmark::State& state)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 4096; ++i)
        points.emplace_back(45.3876 + (i % 64) * 1e-5, -75.6960 + (i / 64) * 1e-5);
    const UtmConstants& k = utmConstants();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = points[i++ & 4095];
        int zone = 18;
        benchmark::DoNotOptimize(geodeticToUtm(k, lat, lon, zone, true));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GeodeticToUtmForcedZone);

} // namespace
