// NMEA reader throughput over real receiver captures, repeated in memory to a
// few megabytes. A receiver at 115200 baud delivers about 11.5 kB/s.
#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"
#include "logging/RunNmeaRecorder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace z31;

namespace {

// The stream is built on the first call and shared by the benchmarks after it, so loading stays
// outside their timed loops. The folder comes from `__FILE__`, so the captures are found only
// while the source tree stands where it was compiled.
const std::string& captureStream()
{
    static const std::string stream = [] {
        const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "nmea";
        std::string once;
        for (const char* name :
             {"gpsd_nmea-rtk.log", "gpsd_ublox-zed-f9p-nmea.log", "gpsd_ac12_binary.log",
              "gpsd_gp-320fw-2019-04-07-coldboot.log", "gpsd_quectel-l76k-dual.log", "gpsd_sounder.log"}) {
            // A capture that does not open adds nothing; the stream ends up empty only if none of
            // them gives a byte.
            std::ifstream in(folder / name, std::ios::binary);
            once.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string all;
        // Without this return the loop below would never end, since appending an empty string
        // never reaches the size.
        if (once.empty())
            return all;
        // Whole copies only, so the last one may overshoot: captures of 3 MiB together would be
        // appended six times, giving 18 MiB.
        while (all.size() < 16u * 1024 * 1024)
            all += once;
        return all;
    }();
    return stream;
}

// Counts what would be written; keeps the file system out of the measure.
class NullRecorder final : public NmeaRecordSink {
public:
    bool writeSentenceRecords(std::string_view sentence, Tick, char, char, char, char) override
    {
        // The sum gives the benchmark a result that depends on the sentences handed over.
        bytes += sentence.size();
        return true;
    }
    bool writeEventRecord(const std::string&, char) override { return true; }
    void countSentence() override { ++count; }
    std::size_t bytes = 0;
    int count = 0;
};

void runReader(benchmark::State& state, RunState runStateValue, int nmeaData)
{
    const std::string& stream = captureStream();
    if (stream.empty()) {
        state.SkipWithError("captures not found");
        return;
    }
    GpsLink link;
    std::atomic<RunState> runState{runStateValue};
    std::atomic<RunMode> runMode{RunMode::Auto};
    NullRecorder sink;
    RunNmeaRecorder recorder(sink, runState, runMode);
    std::size_t handed = 0;
    NmeaReaderSettings settings;
    settings.nmeaData = nmeaData;
    NmeaReaderHooks hooks;
    hooks.positionHandler = [&](std::string s, Tick) { handed += s.size(); };
    hooks.dopHandler = [&](std::string s, Tick) { handed += s.size(); };
    // The reader gets a plain pointer, so the recorder must outlive it; declared earlier, it is
    // destroyed later.
    hooks.recorder = &recorder;
    NmeaReader reader(link, runMode, settings, std::move(hooks));
    reader.start(0);

    // The tick runs on across passes, so time does not jump back when the stream starts again.
    Tick tick = 0;
    for (auto _ : state) {
        for (char b : stream) {
            // About a millisecond a byte, as at 9600 baud.
            reader.feed(static_cast<std::uint8_t>(b), ++tick);
        }
        // One poll closes each pass at the tick of its last byte, and its cost is part of the
        // measured time.
        reader.poll(tick);
    }
    benchmark::DoNotOptimize(handed);
    benchmark::DoNotOptimize(sink.bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    // The reader lives through all passes, so this is a total that grows with the iteration count,
    // not lines per pass.
    state.counters["lines"] = static_cast<double>(reader.stats().linesCompleted);
}

void BM_NmeaReaderMonitoring(benchmark::State& state) { runReader(state, RunState::Monitoring, 1); }
void BM_NmeaReaderLogging(benchmark::State& state) { runReader(state, RunState::Logging, 1); }
// Differs from the logging run above only in the nmeaData setting.
void BM_NmeaReaderLoggingUnverified(benchmark::State& state) { runReader(state, RunState::Logging, 8); }

} // namespace

BENCHMARK(BM_NmeaReaderMonitoring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NmeaReaderLogging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NmeaReaderLoggingUnverified)->Unit(benchmark::kMillisecond);
