#include "gps/NmeaFormat.h"

#include "gps/CommaTokens.h"

#include <algorithm>

namespace z31 {

namespace {

struct KindRow {
    const char* name;
    const char* sentenceId;
    bool verifyChecksum;
    int timeToken;
    FixFieldEntry fields[MAX_FIX_FIELDS]; // unused entries keep token 0
};

using F = FixField;

// One row per nmeaData value; field entries are decoded in this order (hemispheres
// before their coordinate, so the sign is known when the coordinate is read).
const KindRow& kindRow(int kind)
{
    // One kind a row, as the table reads best.
    // clang-format off
    static const KindRow rows[NMEA_DATA_KINDS] = {
        {"GGA/GSA", "GGA", true, 2,
         {{F::Satellites, 8}, {F::Quality, 7}, {F::LatitudeHemisphere, 4}, {F::Latitude, 3},
          {F::LongitudeHemisphere, 6}, {F::Longitude, 5}}},
        {"GGA", "GGA", true, 2,
         {{F::Satellites, 8}, {F::Quality, 7}, {F::LatitudeHemisphere, 4}, {F::Latitude, 3},
          {F::LongitudeHemisphere, 6}, {F::Longitude, 5}, {F::Hdop, 9}}},
        {"POS", "POS", true, 5,
         {{F::Satellites, 4}, {F::Quality, 3}, {F::LatitudeHemisphere, 7}, {F::Latitude, 6},
          {F::LongitudeHemisphere, 9}, {F::Longitude, 8}, {F::Pdop, 15}}},
        {"LLK", "LLK", true, 2,
         {{F::Satellites, 9}, {F::Quality, 8}, {F::Northing, 6}, {F::Easting, 4}, {F::Gdop, 10}}},
        {"LLQ", "LLQ", true, 2,
         {{F::Satellites, 9}, {F::Quality, 8}, {F::Northing, 6}, {F::Easting, 4}, {F::Gdop, 10}}},
        {"GLL", "GLL", true, 6,
         {{F::LatitudeHemisphere, 3}, {F::Latitude, 2}, {F::LongitudeHemisphere, 5},
          {F::Longitude, 4}}},
        {"GGK", "GGK", true, 3,
         {{F::Satellites, 10}, {F::Quality, 9}, {F::LatitudeHemisphere, 6}, {F::Latitude, 5},
          {F::LongitudeHemisphere, 8}, {F::Longitude, 7}, {F::Pdop, 11}}},
        // Without SLAM the checksum of the pseudo-GGA is not verified (see nmeaFormatFor).
        {"RTS pseudo-GGA", "GGA", false, 2, {{F::Northing, 3}, {F::Easting, 5}}},
        {"pseudo-GLL", "GLL", false, 6,
         {{F::LatitudeHemisphere, 3}, {F::Latitude, 2}, {F::LongitudeHemisphere, 5},
          {F::Longitude, 4}}},
    };
    // clang-format on
    return rows[kind];
}

// The SLAM variant of the pseudo-GGA carries its confidence and attitude values in
// the satellites, HDOP and two further tokens.
const KindRow SLAM_PSEUDO_GGA = {
    "RTS pseudo-GGA",
    "GGA",
    true,
    2,
    {{F::Northing, 3}, {F::Easting, 5}, {F::SlamConfidence, 8}, {F::SlamR, 9}, {F::SlamP, 12}, {F::SlamY, 14}}};

} // namespace

NmeaFormat nmeaFormatFor(int nmeaData, bool pseudoGgaSlam)
{
    const int kind = nmeaData >= NMEA_GGA_GSA && nmeaData < NMEA_DATA_KINDS ? nmeaData : NMEA_GGA;
    // SLAM pseudo-GGA senders compute a proper checksum; plain ones often do not.
    const KindRow& row = kind == NMEA_RTS_PSEUDO_GGA && pseudoGgaSlam ? SLAM_PSEUDO_GGA : kindRow(kind);

    NmeaFormat format;
    format.kind = kind;
    format.name = row.name;
    format.sentenceId = row.sentenceId;
    format.verifyChecksum = row.verifyChecksum;
    format.timeToken = row.timeToken;
    for (const FixFieldEntry& entry : row.fields) {
        if (entry.token > 0)
            format.fields[static_cast<std::size_t>(format.fieldCount++)] = entry;
    }
    return format;
}

double fixTimeOfDay(const std::string& sentence, int timeToken)
{
    const std::string token = commaToken(sentence, timeToken).value_or(std::string());
    const std::string_view text(token);
    const int hours = readInt(text.substr(0, 2));
    const int minutes = readInt(text.substr(std::min<std::size_t>(2, text.size()), 2));
    const double seconds = readNumber(text.substr(std::min<std::size_t>(4, text.size())));
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

double fixTimeOfDay(const std::string& sentence, const NmeaFormat& format)
{
    return fixTimeOfDay(sentence, format.timeToken);
}

} // namespace z31
