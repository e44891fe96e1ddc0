// The map replay on surveys at the position limit of a run (28800 fixes, about
// ten readings between two fixes, a GPS sentence group per fix), written with
// the program's own writers: the live track renderer places and records every
// swath bar. Two walks: a dense block (200 m lines 1 m apart) and a 1 km x 1 km
// square (1 km lines 30 m apart) whose track crosses hundreds of tiles.
//
// Measured: reading the file alone (what `cat FILE > /dev/null` does), the
// replay's decoding and mark building at fit all and at map sizes 40 and 5
// with an 800-pixel map window, and review's first view (the index and the
// view's four tiles) at fit all and map sizes 40, 20 and 5, all without
// painting pixels (`z31 render` adds those and prints its times). The files
// stay in Z31_BENCH_DIR (default: the temporary folder) so `z31 render` can
// be run on them afterwards.
#include "datafile/DataFile.h"
#include "datafile/SurveyFileInfo.h"
#include "gps/GpsTrack.h"
#include "logging/MapTrackRecorder.h"
#include "logging/RunStatus.h"
#include "map/ColourScale.h"
#include "map/MapReplay.h"
#include "map/MapView.h"
#include "map/ReplayIndex.h"
#include "map/TrackRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace z31;

constexpr int WINDOW = 800;
constexpr double SPEED = 1.2; // m/s, one fix a second
constexpr int READINGS_PER_FIX = 10;
constexpr double ORIGIN_E = 445500.0, ORIGIN_N = 5026200.0;
constexpr std::string_view GGA =
    "$GPGGA,123519.00,4523.25612,N,07541.76012,W,4,12,0.8,100.0,M,-34.0,M,1.0,0000*5C"; // 4 text records

struct Walk {
    const char* name;
    double lineLength; // metres, lines run north and south
    double lineSpacing;
};
const Walk DENSE{"z31-bench-dense.T31", 200.0, 1.0};
const Walk SQUARE{"z31-bench-square.T31", 1000.0, 30.0};

// Back and forth: up a line, a step east, down the next.
void walkAt(const Walk& w, double distance, double& east, double& north)
{
    const double period = w.lineLength + w.lineSpacing;
    const long line = static_cast<long>(distance / period);
    const double along = distance - line * period;
    const bool up = line % 2 == 0;
    if (along < w.lineLength) {
        east = line * w.lineSpacing;
        north = up ? along : w.lineLength - along;
    } else {
        east = line * w.lineSpacing + (along - w.lineLength);
        north = up ? w.lineLength : 0.0;
    }
}

// A smooth ground of 10..90 mS/m with a conductive patch.
double conductivityAt(double east, double north)
{
    const double patch = 40.0 * std::exp(-((east - 60) * (east - 60) + (north - 120) * (north - 120)) / 800.0);
    return 30.0 + 12.0 * std::sin(east / 23.0) + 8.0 * std::cos(north / 17.0) + patch;
}

std::string frameFor(double mSm)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "T$-%04d-0120", static_cast<int>(std::lround(std::min(mSm, 99.0) / 0.025)));
    return buf;
}

std::filesystem::path benchDir()
{
    const char* dir = std::getenv("Z31_BENCH_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

// Writes the survey as a logging run would: header, line header, time mark,
// Go, then per second ten readings, a sentence group and the fix.
std::filesystem::path writeSurvey(const Walk& w)
{
    const std::filesystem::path path = benchDir() / w.name;
    SurveyConfig config;
    setDefaults(config);
    recomputeDerived(config);
    ManualTicks ticks{1000};
    DataFile file(ticks);
    GpsTrack track;
    MapView map(config, track);
    RunStatus window;
    window.mapVisible = 1;
    ReadingBanks banks;
    TrackRenderer renderer(map, config, banks);
    MapTrackRecorder recorder(window, file);
    if (!file.create(path) || !file.writeFileHeader(config, false, ORIGIN_E, ORIGIN_N, 18) ||
        !file.writeLineHeader(config.surveyLine, 0.0, config.lineDirection, 1.0) || !file.writeTimeMark())
        throw std::runtime_error("cannot write " + path.string() + ": " + file.lastError());
    map.setWindowSize(WINDOW, WINDOW);
    map.rescale();
    map.resetMap(true);
    track.startRun();
    banks.reset();
    renderer.startRun();

    TrackContext ctx;
    ctx.runState = RunState::Monitoring;
    // The run's road for a fix: the track's step, the map's side, the bars.
    const auto fixAt = [&](double northing, double easting, double timeOfDay) {
        const TrackStep step = track.update(northing, easting, timeOfDay);
        recorder.record(mapTrackStep(&renderer, banks, step, northing, easting, ctx));
    };
    const double width = classWidth(config);
    double e = 0, n = 0;
    walkAt(w, 0.0, e, n);
    fixAt(ORIGIN_N + n, ORIGIN_E + e, 0.0);
    renderer.resetBarTrack();
    banks.reset();
    file.writeEventRecord("$STARTED", 'X');
    ctx.runState = RunState::Logging;
    Tick tick = 1000;
    for (int fix = 1; fix < MAX_GPS_POSITIONS; ++fix) {
        for (int r = 0; r < READINGS_PER_FIX; ++r) {
            double re = 0, rn = 0;
            walkAt(w, SPEED * (fix - 1 + (r + 0.5) / READINGS_PER_FIX), re, rn);
            const double c = conductivityAt(re, rn);
            file.writeReadingRecord(frameFor(c), tick += 95);
            if (banks.bankOpen)
                banks.addClass(colourClass(c, config.conductivityMin, width));
        }
        file.writeSentenceRecords(GGA, tick, '@', '#', '!', 'p');
        walkAt(w, SPEED * fix, e, n);
        fixAt(ORIGIN_N + n, ORIGIN_E + e, fix);
    }
    if (!file.close())
        throw std::runtime_error(file.lastError());
    return path;
}

const std::filesystem::path& survey(const Walk& w)
{
    static std::filesystem::path dense, square;
    std::filesystem::path& p = &w == &DENSE ? dense : square;
    if (p.empty())
        p = writeSurvey(w);
    return p;
}

void readWholeFile(benchmark::State& state, const Walk& w)
{
    const std::filesystem::path& path = survey(w);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::size_t total = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(total);
    }
    state.counters["MiB"] = std::filesystem::file_size(path) / (1024.0 * 1024.0);
}

// Counts the marks and the distinct tiles they go to, as the tile store would
// receive them.
class CountingCanvas final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        lines += marks.lines.size();
        for (const TileLine& l : marks.lines)
            tiles.insert(l.tile.column * TILE_SLOTS + l.tile.row);
    }
    std::size_t lines = 0;
    std::set<int> tiles;
};

// The map of a bench survey at mapSize (0: fit all), the review view centred
// as fit all centres it.
struct BenchMap {
    SurveyConfig config;
    GpsTrack track;
    MapView map{config, track};
};

bool prepare(benchmark::State& state, const std::filesystem::path& path, int mapSize, BenchMap& m)
{
    std::string error;
    const auto info = readSurveyFileInfo(path, error);
    if (!info || !info->hasExtent) {
        state.SkipWithError(error.c_str());
        return false;
    }
    setDefaults(m.config);
    recomputeDerived(m.config);
    m.track.originEasting = ORIGIN_E;
    m.track.originNorthing = ORIGIN_N;
    m.track.extentMinEasting = std::min(info->extent.minEasting, ORIGIN_E);
    m.track.extentMaxEasting = std::max(info->extent.maxEasting, ORIGIN_E);
    m.track.extentMinNorthing = std::min(info->extent.minNorthing, ORIGIN_N);
    m.track.extentMaxNorthing = std::max(info->extent.maxNorthing, ORIGIN_N);
    m.map.setWindowSize(WINDOW, WINDOW);
    m.map.resetMap(true);
    m.map.enterReview();
    // Fit all places the review view; a given map size keeps that view's place.
    m.map.fitAll();
    if (mapSize > 0) {
        m.config.mapSize = mapSize;
        m.map.rescale();
    }
    return true;
}

// mapSize 0: fit all.
void replay(benchmark::State& state, const Walk& w, int mapSize)
{
    const std::filesystem::path& path = survey(w);
    BenchMap m;
    if (!prepare(state, path, mapSize, m))
        return;
    CountingCanvas canvas;
    ReplayResult result;
    for (auto _ : state) {
        canvas = CountingCanvas{};
        result = replayMap(path, m.map, m.config, canvas);
        benchmark::DoNotOptimize(result.bars);
    }
    state.counters["bars"] = result.bars;
    state.counters["mapSize"] = m.config.mapSize;
    state.counters["lineCopies"] = static_cast<double>(canvas.lines);
    state.counters["tiles"] = static_cast<double>(canvas.tiles.size());
    // The data layers of every tile that receives a mark at one byte a pixel,
    // before the tile store packs those beyond its budget (`z31 render
    // --keep-tiles` prints what it holds).
    state.counters["tileMiB"] = canvas.tiles.size() * double(WINDOW - 2) * (WINDOW - 2) / (1024.0 * 1024.0);
}

// What review does before its first picture: the file walked into the
// index, then the four tiles of the view built from it (marks counted, not
// painted; `z31 render` prints the time with the painting).
void firstView(benchmark::State& state, const Walk& w, int mapSize)
{
    const std::filesystem::path& path = survey(w);
    BenchMap m;
    if (!prepare(state, path, mapSize, m))
        return;
    CountingCanvas canvas;
    ReplayIndex index;
    int drawn = 0;
    for (auto _ : state) {
        canvas = CountingCanvas{};
        indexMap(path, m.map, m.config, index, canvas);
        drawn = index.drawTiles(m.map.composeTiles(MapViewKind::Review), m.map, canvas);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["mapSize"] = m.config.mapSize;
    state.counters["indexTiles"] = static_cast<double>(index.tiles());
    state.counters["tilesDrawn"] = drawn;
    state.counters["lineCopies"] = static_cast<double>(canvas.lines);
    state.counters["indexMiB"] = index.bytes() / (1024.0 * 1024.0);
}

BENCHMARK_CAPTURE(readWholeFile, dense, DENSE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replay, dense_fit_all, DENSE, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replay, dense_map_size_40, DENSE, 40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readWholeFile, square_1km, SQUARE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replay, square_1km_fit_all, SQUARE, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replay, square_1km_map_size_40, SQUARE, 40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replay, square_1km_map_size_5, SQUARE, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, square_1km_fit_all, SQUARE, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, square_1km_map_size_40, SQUARE, 40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, square_1km_map_size_20, SQUARE, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, square_1km_map_size_5, SQUARE, 5)->Unit(benchmark::kMillisecond);

} // namespace
