/*
 * Walks a survey file's swath bars to count the positions they hold and find the box they cover,
 * then judges that box against the map and tells the user the outcome. countFilePositions runs
 * scanFilePositions first and works from its result; barValue turns a bar's columns into a number
 * and widen folds it into the extent. The fit is settled before the count is looked at, so a file
 * too large for the map gets the warning and no count.
 */
#include "datafile/FilePositionCount.h"

#include "datafile/RecordReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace z31 {

namespace {

// Columns 2..15 of a bar record; NaN when they hold no finite number.
double barValue(std::string_view record)
{
    // strtod needs a terminated string and a view has no terminator, so the columns are copied
    // first.
    const std::string text(record.substr(2, 14));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // end stays at the start when nothing was converted, as with blank columns; the finite test
    // turns 1e999 into NaN too.
    if (end == text.c_str() || !std::isfinite(value))
        return NAN;
    return value;
}

void widen(double& low, double& high, double value)
{
    if (std::isnan(value))
        return;
    low = std::min(low, value);
    high = std::max(high, value);
}

} // namespace

FilePositionScan scanFilePositions(const std::filesystem::path& path, double currentEasting,
                                   double currentNorthing, const TickSource& ticks,
                                   const std::function<void()>& stepBusyMarker)
{
    FilePositionScan scan;
    MapExtent& e = scan.extent;
    // Both ends start at the current position, so a file without bars gives a box of zero size.
    // From 500, eastings 480 and 530 give 480..530.
    e.minEasting = e.maxEasting = currentEasting;
    e.minNorthing = e.maxNorthing = currentNorthing;

    Tick lastMarker = ticks.now();
    RecordReader reader(path);
    while (const auto record = reader.next()) {
        if (stepBusyMarker && ticksSince(ticks.now(), lastMarker) > BUSY_MARKER_PERIOD_MS) {
            stepBusyMarker();
            lastMarker = ticks.now();
        }
        const std::string_view r = *record;
        if (r[0] != '{' || r[1] < 'a' || r[1] > 'h')
            continue;
        const char tag = r[1];
        const bool easting = tag == 'a' || tag == 'c' || tag == 'e' || tag == 'g';
        if (easting)
            widen(e.minEasting, e.maxEasting, barValue(r));
        else
            widen(e.minNorthing, e.maxNorthing, barValue(r));
        // Stops at the largest int, where one more increment would overflow.
        if ((tag == 'd' || tag == 'h') && scan.count < std::numeric_limits<int>::max())
            ++scan.count;
    }
    return scan;
}

FilePositionCount countFilePositions(const std::filesystem::path& path, double currentEasting,
                                     double currentNorthing, const MapArea& map,
                                     const ShowMessage& showMessage, const TickSource& ticks,
                                     const std::function<void()>& stepBusyMarker, int maxPositions)
{
    FilePositionCount result;
    result.scan = scanFilePositions(path, currentEasting, currentNorthing, ticks, stepBusyMarker);

    const auto tell = [&showMessage](const char* title, const std::string& text) {
        if (showMessage)
            showMessage(title, text);
    };
    if (!extentFitsMap(map, result.scan.extent)) {
        tell(MESSAGE_TITLE_WARNING, std::string("Map Size too small to accommodate the data file.") +
                                        "\r\n" + "Please increase map size in Map Size option" +
                                        "\r\n" + "then select the file again");
        return result;
    }
    result.fits = true;
    // With a maximum of 1000, 999 positions show the total and 1000 show the notice; fits is true
    // either way.
    if (result.scan.count >= maxPositions) {
        tell(MESSAGE_TITLE_INFORMATION, "Number of GPS Positions in the file has reached its maximum");
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "%s %ld\r\n", "Total Number of GPS Positions:      ",
                      static_cast<long>(result.scan.count));
        tell(MESSAGE_TITLE_INFORMATION, text);
    }
    return result;
}

} // namespace z31
