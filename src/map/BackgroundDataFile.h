// Survey data files as background files: which family a file belongs to, and
// the positions of its recorded GPS sentences, moved from the antenna to the
// instrument as the live map places its bars.
#pragma once

#include "map/BackgroundConversion.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace z31 {

// Detection looks for the first line feed this far in.
constexpr int MAX_DETECTED_RECORD_LENGTH = 36;
// The reader takes records of at most this many bytes; longer ones are refused.
constexpr int MAX_READ_RECORD_LENGTH = 30;
// A reassembled sentence longer than this is dropped.
constexpr int MAX_BACKGROUND_SENTENCE_CHARS = 255;

enum class DataFileRefusal {
    None,
    NoLineFeed,    // no line feed within the first 36 bytes
    TooShort,      // fewer than 8 bytes
    UnknownMagic,  // none of the families' tags in the first 8 bytes
    RecordTooLong, // a known family with records over 30 bytes
};

struct DataFileFamily {
    int family = -1;      // 0..3, -1 not recognised
    int recordLength = 0; // bytes per record, line feed included
    bool offsetsPresent = false;
    double offsetX = 0.0; // metres across the track, from record 3 (families 2 and 3)
    double offsetY = 0.0; // metres along the track
    int kind = -1;        // the NMEA data kind digit, -1 none (set by convertDataFile)
    int unitsDigit = -1;  // the units digit, -1 none (set by convertDataFile)
    DataFileRefusal refusal = DataFileRefusal::UnknownMagic;

    bool recognised() const { return family >= 0; }
};

// The sentence kinds the reader decodes.
enum class BackgroundSentenceKind { None, Gga, Pos, Llk, Llq, Gll, Ggk, LocalGga, Tagged };

// The kind read from a file's geometry record for a family and kind digit.
BackgroundSentenceKind backgroundSentenceKind(int family, int kind);
// "GGA", "POS", "LLK", "LLQ", "GLL", "GGK", "GGA" for local coordinates, ">"
// for the tagged kind; empty for None.
std::string_view backgroundSentenceIdentifier(BackgroundSentenceKind kind);

// detectDataFileFamily: reads the source's start, fills the family and (for
// families 2 and 3) the antenna offsets, and rewinds the source. A family
// whose records are longer than the reader takes is refused.
DataFileFamily detectDataFileFamily(std::istream& source);

// One used sentence decoded into map units (before any antenna offset); the
// units digit is -1 when the file gives none. Nothing when the sentence gives
// no point.
struct BackgroundFix {
    double easting = 0.0;
    double northing = 0.0;
};
std::optional<BackgroundFix> decodeBackgroundSentence(std::string_view sentence, BackgroundSentenceKind kind,
                                                      int unitsDigit, int mapUnits);

// convertDataFile: the positions of the chosen kind's sentences, as records
// with no label. `family` is what detection gave; its kind and units digit are
// filled from the file. Reads from the start to the first short record.
BackgroundConversion convertDataFile(std::istream& source, DataFileFamily& family, int mapUnits);

} // namespace z31
