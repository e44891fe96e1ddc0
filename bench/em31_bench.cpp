// Throughput of the EM31-MK2 frame finder and of the frame decoder. The
// instrument delivers about 137 bytes and 10.5 frames a second, so both only
// need to stay far ahead of that; these numbers show by how much.
#include "instrument/Em31Decoder.h"
#include "instrument/Em31Link.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace z31;

// A long stream of frames with varying status bytes and values, with now and
// then a damaged frame and a stray byte, as a noisy line would deliver them.
std::string makeStream(int frames)
{
    std::string stream;
    stream.reserve(static_cast<std::size_t>(frames) * 14);
    const char statuses[] = {'$', '\x04', 'd', '3', ' ', '`'};
    char text[32];
    for (int i = 0; i < frames; ++i) {
        std::snprintf(text, sizeof text, "%c%c%05d%05d\r", i % 97 == 0 ? 'X' : 'T', statuses[i % 6], -(i % 4000),
                      -(i % 500));
        stream += text;
        if (i % 53 == 0)
            stream += '\x7f';
    }
    return stream;
}

void BM_Em31LinkFeed(benchmark::State& state)
{
    const std::string stream = makeStream(10000);
    Em31Link link;
    std::int64_t posts = 0;
    link.setReadingCallback([&posts](Em31Frame) { ++posts; });
    link.setFramesPerReading(2);
    Tick tick = 0;
    for (auto _ : state) {
        for (char c : stream)
            link.feed(static_cast<std::uint8_t>(c), ++tick);
    }
    benchmark::DoNotOptimize(posts);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Em31LinkFeed);

void BM_DecodeEm31Frame(benchmark::State& state)
{
    const std::vector<std::string> frames = {"T$-4000-0120", "T\x04-0250 0012", "Td 1234-9999",
                                             "T3-4800-4760", "T$12.5 abcde",    "T`-0001-0000"};
    SurveyConfig config;
    config.em31Type = static_cast<int>(state.range(0));
    ProfileSlots slots;
    std::size_t i = 0;
    for (auto _ : state) {
        const Em31Reading r = DecodeEm31Frame(frames[i], config, slots);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(slots);
        i = (i + 1) % frames.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeEm31Frame)->Arg(0)->Arg(1);

} // namespace
