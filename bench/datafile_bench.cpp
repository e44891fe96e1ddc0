// Throughput of the survey record writers: whole records into a temporary
// file, one write per record or group, as during a logging run (about ten
// readings and a few GPS sentences a second), and the formatting alone.
#include "datafile/DataFile.h"
#include "datafile/DataRecords.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using namespace z31;

constexpr std::string_view GGA =
    "$GPGGA,123519.00,4807.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,,*47"; // 73 chars: 3 text records

std::filesystem::path benchFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

class BenchFile {
public:
    explicit BenchFile(const char* name) : path_(benchFile(name))
    {
        if (!file.create(path_))
            throw std::runtime_error(file.lastError());
    }
    ~BenchFile()
    {
        file.close();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ManualTicks ticks{1000};
    DataFile file{ticks, [] { return LocalTime{2024, 5, 17, 9, 5, 7, 42}; }};

private:
    std::filesystem::path path_;
};

void readingRecords(benchmark::State& state)
{
    BenchFile f("z31-bench-readings.T31");
    Tick tick = 0;
    for (auto _ : state) {
        if (!f.file.writeReadingRecord("T$-4000-0120", ++tick))
            state.SkipWithError(f.file.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordLength));
}
BENCHMARK(readingRecords);

void sentenceGroups(benchmark::State& state)
{
    BenchFile f("z31-bench-sentences.T31");
    Tick tick = 1000;
    for (auto _ : state) {
        f.file.countNmeaSentence();
        if (!f.file.writeSentenceRecords(GGA, ++tick, '@', '#', '!', 'p'))
            state.SkipWithError(f.file.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 4 * static_cast<std::int64_t>(recordLength));
}
BENCHMARK(sentenceGroups);

void barGroups(benchmark::State& state)
{
    BenchFile f("z31-bench-bars.T31");
    const BarEnds ends{500123.456, 5123456.789, 500124.5, 5123455.25};
    for (auto _ : state) {
        if (!f.file.writeBarRecords(BarTags::NextBar, ends))
            state.SkipWithError(f.file.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(barGroups);

// Formatting only, no file: what each write costs before the system call.
void formatReading(benchmark::State& state)
{
    std::string out;
    Tick tick = 0;
    for (auto _ : state) {
        out.clear();
        appendReadingRecord(out, "T$-4000-0120", ++tick);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatReading);

void formatSentenceGroup(benchmark::State& state)
{
    std::string out;
    Tick tick = 0;
    for (auto _ : state) {
        out.clear();
        appendSentenceRecords(out, GGA, ++tick, '@', '#', '!', 'p', 42);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formatSentenceGroup);

// A reading followed by making the file durable, as Pause and a line header do.
void readingThenFlush(benchmark::State& state)
{
    BenchFile f("z31-bench-flush.T31");
    Tick tick = 0;
    for (auto _ : state) {
        f.file.writeReadingRecord("T$-4000-0120", ++tick);
        if (!f.file.flush())
            state.SkipWithError(f.file.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(readingThenFlush)->Iterations(200);

} // namespace
