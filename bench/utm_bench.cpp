// geodeticToUtm conversions per second: one per GPS fix in the live program,
// one per point when a background file of latitudes and longitudes is loaded.
// With GeographicLib present the conversion also runs against
// GeographicLib::UTMUPS::Forward on the same points, and the run ends with how many
// times as fast ours is and how far the two results lie apart.
#include "gps/Utm.h"

#include <benchmark/benchmark.h>

#ifdef Z31_HAVE_GEOGRAPHICLIB
#include <GeographicLib/UTMUPS.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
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

#ifdef Z31_HAVE_GEOGRAPHICLIB

// The paired points: latitudes from Tierra del Fuego to northern Norway (56 S to 72 N,
// where surveys are walked), longitudes all round the globe, so every zone and the full
// width of each appear, both hemispheres alternate at random and the zone is chosen
// from each point's longitude, as for a first fix or a background file. A fixed
// generator of our own gives the same points on every machine.
std::vector<std::pair<double, double>> surveyPoints()
{
    std::vector<std::pair<double, double>> points;
    std::uint64_t x = 0x2545F4914F6CDD1DULL;
    const auto unit = [&x] {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (int i = 0; i < 4096; ++i) {
        const double latitude = -56.0 + 128.0 * unit();
        const double longitude = -180.0 + 360.0 * unit();
        points.emplace_back(latitude, longitude);
    }
    return points;
}

const char* const PAIRED_OURS = "BM_PairedUtm_Ours";
const char* const PAIRED_GEOGRAPHICLIB = "BM_PairedUtm_GeographicLib";

void BM_PairedUtm_Ours(benchmark::State& state)
{
    const auto points = surveyPoints();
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
BENCHMARK(BM_PairedUtm_Ours);

void BM_PairedUtm_GeographicLib(benchmark::State& state)
{
    const auto points = surveyPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = points[i++ & 4095];
        int zone = 0;
        bool northp = false;
        double x = 0.0;
        double y = 0.0;
        GeographicLib::UTMUPS::Forward(lat, lon, zone, northp, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(zone);
        benchmark::DoNotOptimize(northp);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PairedUtm_GeographicLib);

// Both on the paired points in the zone ours chose (GeographicLib's standard zone differs
// off south-west Norway), largest differences in millimetres.
void printAgreement()
{
    double maxEasting = 0.0;
    double maxNorthing = 0.0;
    for (const auto& [lat, lon] : surveyPoints()) {
        int zone = NO_UTM_ZONE;
        const UtmPoint p = geodeticToUtm(lat, lon, zone, false);
        int glZone = 0;
        bool northp = false;
        double x = 0.0;
        double y = 0.0;
        GeographicLib::UTMUPS::Forward(lat, lon, glZone, northp, x, y, zone);
        maxEasting = std::max(maxEasting, std::fabs(p.easting - x));
        maxNorthing = std::max(maxNorthing, std::fabs(p.northing - y));
    }
    std::printf(
        "Largest difference from GeographicLib on the paired points: easting %.4f mm, "
        "northing %.4f mm\n",
        maxEasting * 1e3, maxNorthing * 1e3);
}

// The console table as usual, and the CPU time per point of every repetition of the two
// paired benchmarks kept for the ratio (CPU time, since the machine may be busy).
class PairReporter : public benchmark::ConsoleReporter {
public:
    PairReporter() : benchmark::ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const std::string& name = run.run_name.function_name;
            if (name == PAIRED_OURS || name == PAIRED_GEOGRAPHICLIB)
                nanoseconds_[name].push_back(run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations));
        }
    }

    void printRatio()
    {
        auto& ours = nanoseconds_[PAIRED_OURS];
        auto& reference = nanoseconds_[PAIRED_GEOGRAPHICLIB];
        if (ours.empty() || reference.empty())
            return;
        const double oursNs = median(ours);
        const double referenceNs = median(reference);
        std::printf(
            "Paired UTM (median CPU time per point of %zu run(s) each): ours %.2f ns, "
            "GeographicLib::UTMUPS::Forward %.2f ns: ours is %.2f x as fast\n",
            ours.size(), oursNs, referenceNs, referenceNs / oursNs);
    }

private:
    static double median(std::vector<double>& v)
    {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    }

    std::map<std::string, std::vector<double>> nanoseconds_;
};

#endif

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
#ifdef Z31_HAVE_GEOGRAPHICLIB
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    printAgreement();
#else
    benchmark::RunSpecifiedBenchmarks();
#endif
    benchmark::Shutdown();
    return 0;
}
