/*
 * Scans the survey file once and reduces the result to one message and a verdict for the caller.
 * The extent is tested before the count, so a file that lies outside the map reports only that,
 * however many positions it holds.
 */
#include "logging/FilePositionCount.h"

#include <cstdio>
#include <string>

namespace z31 {

FilePositionCount countFilePositions(const std::filesystem::path& path, double currentEasting, double currentNorthing,
                                     const MapArea& map, const ShowMessage& showMessage, const TickSource& ticks,
                                     const std::function<void()>& stepBusyMarker, int maxPositions)
{
    // `fits` starts false, so the early return below needs no assignment, and the caller gets the
    // scan either way.
    FilePositionCount result;
    result.scan = scanFilePositions(path, currentEasting, currentNorthing, ticks, stepBusyMarker);

    // An empty callback only suppresses the message; the result is the same.
    const auto tell = [&showMessage](const char* title, const std::string& text) {
        if (showMessage)
            showMessage(title, text);
    };
    if (!extentFitsMap(map, result.scan.extent)) {
        tell(MESSAGE_TITLE_WARNING, std::string("Map Size too small to accommodate the data file.") + "\r\n" +
                                        "Please increase map size in Map Size option" + "\r\n" +
                                        "then select the file again");
        return result;
    }
    result.fits = true;
    if (result.scan.count >= maxPositions) {
        tell(MESSAGE_TITLE_INFORMATION, "Number of GPS Positions in the file has reached its maximum");
    } else {
        // The label, the widest long and the line end stay well under 96 characters.
        char text[96];
        std::snprintf(text, sizeof text, "%s %ld\r\n",
                      "Total Number of GPS Positions:      ", static_cast<long>(result.scan.count));
        tell(MESSAGE_TITLE_INFORMATION, text);
    }
    return result;
}

} // namespace z31
