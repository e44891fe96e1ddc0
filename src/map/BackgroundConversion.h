// What a background converter hands back: the records of the temporary file
// and what was dropped on the way, so the loader can tell the operator.
#pragma once

#include "map/BackgroundPoints.h"

#include <optional>
#include <string>
#include <vector>

namespace z31 {

// A temporary file holds at most this many records (38 MB). A source that
// gives more is cut there and the result says so.
constexpr int MAX_BACKGROUND_RECORDS = 1000000;

struct BackgroundExtent {
    bool empty = true;
    double minEasting = 0.0; // map units
    double maxEasting = 0.0;
    double minNorthing = 0.0;
    double maxNorthing = 0.0;

    void include(double easting, double northing);
};

struct BackgroundConversion {
    // In file order; breaks included. records.size() is the record count.
    std::vector<BackgroundPointRecord> records;
    // Over every point written (breaks left out). The data-file reader widens
    // the track extent by all of it; the ASCII loader widens it only by the
    // points whose tile lies on the map, so it walks `records` itself.
    BackgroundExtent extent;
    // Conversion stopped at MAX_BACKGROUND_RECORDS; the rest of the source is unread.
    bool recordLimitReached = false;
    // Points whose coordinates do not fit the record's 14 characters: not written.
    int coordinatesTooWide = 0;
    // ASCII: data lines over the line limit, skipped unread.
    int linesTooLong = 0;
    // Data files: sentences over the sentence limit, dropped unread.
    int sentencesTooLong = 0;

    int count() const { return static_cast<int>(records.size()); }
    // Appends a record when it fits and the limit allows; false once the limit is reached.
    bool add(const BackgroundPointRecord& record);
};

// What the conversion left out, for a "WARNING" before the file is drawn; no
// text when nothing was left out.
std::optional<std::string> backgroundConversionNotice(const BackgroundConversion& conversion);

} // namespace z31
