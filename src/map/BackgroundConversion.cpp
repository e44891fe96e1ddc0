/*
 * Collects converted points while keeping their bounding box and counts of what was left out, then
 * words those counts as a notice. add() is the single gate here: it alone decides whether a record
 * is stored, skipped or ends the conversion.
 */
#include "map/BackgroundConversion.h"

#include <algorithm>

namespace z31 {

void BackgroundExtent::include(double easting, double northing)
{
    // The first point sets both ends of each range; comparing it with the initial values could
    // pull the box towards them.
    if (empty) {
        minEasting = maxEasting = easting;
        minNorthing = maxNorthing = northing;
        empty = false;
        return;
    }
    minEasting = std::min(minEasting, easting);
    maxEasting = std::max(maxEasting, easting);
    minNorthing = std::min(minNorthing, northing);
    maxNorthing = std::max(maxNorthing, northing);
}

bool BackgroundConversion::add(const BackgroundPointRecord& record)
{
    // The flag is set only when a further record is offered, so a file with exactly the maximum
    // number raises no notice.
    if (count() >= MAX_BACKGROUND_RECORDS) {
        recordLimitReached = true;
        return false;
    }
    // Such a record is counted and skipped, and true is returned so that reading goes on.
    if (!fitsBackgroundCoordinate(record.easting) || !fitsBackgroundCoordinate(record.northing)) {
        ++coordinatesTooWide;
        return true;
    }
    records.push_back(record);
    // Breaks are stored in sequence but have no position to widen the box.
    if (!record.isBreak())
        extent.include(record.easting, record.northing);
    return true;
}

std::optional<std::string> backgroundConversionNotice(const BackgroundConversion& c)
{
    std::string text;
    const auto line = [&text](const char* what, int n) {
        // Zero counts add no text, so a conversion without losses ends with an empty text and
        // gives no notice.
        if (n > 0)
            text += std::string(what) + " " + std::to_string(n) + "\r\n";
    };
    line("Lines longer than 255 characters, not read:", c.linesTooLong);
    line("Sentences longer than 255 characters, not read:", c.sentencesTooLong);
    line("Points with coordinates too large for the point file, not read:", c.coordinatesTooWide);
    if (c.recordLimitReached)
        text += "Only the first " + std::to_string(MAX_BACKGROUND_RECORDS) + " points of the file were read.\r\n";
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace z31
