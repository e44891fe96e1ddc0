#include "map/BackgroundConversion.h"

#include <algorithm>

namespace z31 {

void BackgroundExtent::include(double easting, double northing)
{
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
    if (count() >= MAX_BACKGROUND_RECORDS) {
        recordLimitReached = true;
        return false;
    }
    if (!fitsBackgroundCoordinate(record.easting) || !fitsBackgroundCoordinate(record.northing)) {
        ++coordinatesTooWide;
        return true;
    }
    records.push_back(record);
    if (!record.isBreak())
        extent.include(record.easting, record.northing);
    return true;
}

} // namespace z31
