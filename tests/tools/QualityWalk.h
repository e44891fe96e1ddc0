// Reading a logged walk of `z31 sim` back for the quality checks' tests:
// where each reading was (from `z31 export`), the ticks of an event, and
// which of the walk's lines a place lies on. The walk's lines run north and
// south, the first one where the run's first positioned reading is, the next
// ones a line spacing further east each.
#pragma once

#include "datafile/RecordReader.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace z31::test {

struct PlacedReading {
    Tick tick = 0;
    double easting = 0.0;
    double northing = 0.0;
};

// The positioned readings of an export CSV (time_ms, ..., easting, northing, ..., positioned).
inline std::vector<PlacedReading> positionedReadings(const std::filesystem::path& csv)
{
    std::vector<PlacedReading> placed;
    std::ifstream in(csv);
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::vector<std::string> f;
        std::istringstream fields(row);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (f.size() >= 11 && f[10] == "1")
            placed.push_back({static_cast<Tick>(std::stoul(f[0])), std::stod(f[3]), std::stod(f[4])});
    }
    return placed;
}

// The ticks of every event record with `text` ("X", the text in 11 columns, the tick).
inline std::vector<Tick> eventTicks(const std::filesystem::path& file, std::string text)
{
    text.resize(11, ' ');
    std::vector<Tick> ticks;
    for (const std::string& r : RecordReader::readAll(file))
        if (r.size() >= 26 && r[0] == 'X' && r.compare(1, 11, text) == 0)
            ticks.push_back(static_cast<Tick>(std::stoul(r.substr(16, 10))));
    return ticks;
}

// The ticks of the reading records.
inline std::vector<Tick> readingTicks(const std::filesystem::path& file)
{
    std::vector<Tick> ticks;
    for (const std::string& r : RecordReader::readAll(file))
        if (r.size() >= 26 && r[0] == 'T')
            ticks.push_back(static_cast<Tick>(std::stoul(r.substr(16, 10))));
    return ticks;
}

// Milliseconds between recorded readings: the median step.
inline double readingIntervalMs(std::vector<Tick> ticks)
{
    std::vector<Tick> steps;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        steps.push_back(ticks[i] - ticks[i - 1]);
    if (steps.empty())
        return 0.0;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

// The positioned reading nearest in time to `tick`.
inline std::optional<PlacedReading> placeAt(const std::vector<PlacedReading>& placed, Tick tick)
{
    std::optional<PlacedReading> best;
    std::uint32_t bestLag = UINT32_MAX;
    for (const PlacedReading& p : placed) {
        const std::uint32_t lag = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(p.tick - tick)));
        if (lag < bestLag) {
            bestLag = lag;
            best = p;
        }
    }
    return best;
}

// Walking speed about `tick` from the places the file gives, m/s: the
// straight distance over `spanMs` either side (short enough to stay on a line).
inline double speedAt(const std::vector<PlacedReading>& placed, Tick tick, Tick spanMs = 1000)
{
    const PlacedReading* first = nullptr;
    const PlacedReading* last = nullptr;
    for (const PlacedReading& p : placed) {
        const std::int32_t d = static_cast<std::int32_t>(p.tick - tick);
        if (std::abs(d) > static_cast<std::int32_t>(spanMs))
            continue;
        if (!first)
            first = &p;
        last = &p;
    }
    if (!first || last->tick == first->tick)
        return 0.0;
    return std::hypot(last->easting - first->easting, last->northing - first->northing) /
           ((last->tick - first->tick) / 1000.0);
}

// The lines of the walk: line k at the first line's easting plus k spacings.
struct WalkLines {
    double firstEasting = 0.0;
    double spacing = 1.0;
    // The line a place lies on (within `tolerance` metres across), or -1 off
    // every line (in a turn).
    int lineOf(const PlacedReading& p, double tolerance) const
    {
        const double k = std::round((p.easting - firstEasting) / spacing);
        return k >= 0 && std::abs(p.easting - (firstEasting + k * spacing)) <= tolerance ? static_cast<int>(k) : -1;
    }
};

} // namespace z31::test
