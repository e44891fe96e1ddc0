/*
 * Counts the swath bars of a survey file and widens a box, begun at the current position, over
 * their corners. RecordReader hands over whole records, parseBarRecord decodes those that start
 * with "{", and the scan skips what is no corner, such as the "0" that starts a sequence.
 */
#include "datafile/FilePositionScan.h"

#include "datafile/RecordLayout.h"
#include "datafile/RecordReader.h"

#include <algorithm>
#include <limits>

namespace z31 {

namespace {

void widen(double& low, double& high, double value)
{
    low = std::min(low, value);
    high = std::max(high, value);
}

} // namespace

FilePositionScan scanFilePositions(const std::filesystem::path& path, double currentEasting, double currentNorthing,
                                   const TickSource& ticks, const std::function<void()>& stepBusyMarker)
{
    FilePositionScan scan;
    MapExtent& e = scan.extent;
    e.minEasting = e.maxEasting = currentEasting;
    e.minNorthing = e.maxNorthing = currentNorthing;

    Tick lastMarker = ticks.now();
    RecordReader reader(path);
    while (const auto record = reader.next()) {
        if (stepBusyMarker && ticksSince(ticks.now(), lastMarker) > BUSY_MARKER_PERIOD_MS) {
            stepBusyMarker();
            lastMarker = ticks.now();
        }
        if ((*record)[0] != '{')
            continue;
        const BarRecord bar = parseBarRecord(*record);
        if (!bar.isCorner())
            continue;
        // The value and the count are judged apart: a "d" record with a damaged northing leaves
        // the extent alone but still completes its bar below.
        if (bar.value && bar.isEasting())
            widen(e.minEasting, e.maxEasting, *bar.value);
        else if (bar.value)
            widen(e.minNorthing, e.maxNorthing, *bar.value);
        if (bar.endsBar() && scan.count < std::numeric_limits<int>::max())
            ++scan.count;
    }
    return scan;
}

} // namespace z31
