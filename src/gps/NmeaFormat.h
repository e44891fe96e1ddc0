// The field map of each NMEA data kind: which tokens of the position sentence carry
// which fix value, the sentence identifier and the checksum rule.
#pragma once

#include "config/SettingValues.h" // the nmeaData kinds

#include <array>
#include <string>

namespace z31 {

// What a token decodes into. The numbers are the codes of the field maps below;
// 6, 7 and 10 all carry a dilution of precision (PDOP, HDOP, GDOP) and decode alike.
enum class FixField : int {
    Satellites = 0,
    Quality = 1,
    LatitudeHemisphere = 2,
    Latitude = 3,
    LongitudeHemisphere = 4,
    Longitude = 5,
    Pdop = 6,
    Hdop = 7,
    Northing = 8,
    Easting = 9,
    Gdop = 10,
    // 11 is not used.
    SlamConfidence = 12,
    SlamR = 13,
    SlamP = 14,
    SlamY = 15,
};

struct FixFieldEntry {
    FixField field = FixField::Satellites;
    int token = 0; // comma token number, 1 = address field
};

constexpr int MAX_FIX_FIELDS = 7;

// Robotic total stations sending pseudo-GGA put the unit of their grid values into
// the altitude-unit token: "F" for feet, anything else metres.
constexpr int PSEUDO_GGA_UNIT_TOKEN = 11;
// PDOP of a GSA sentence (kind 0 takes its dilution from there).
constexpr int GSA_PDOP_TOKEN = 16;

struct NmeaFormat {
    int kind = NMEA_GGA;    // the nmeaData value this format was built for
    std::string name;       // as offered in the GPS port dialog, e.g. "GGA/GSA"
    std::string sentenceId; // searched for anywhere in a line, e.g. "GGA"
    bool verifyChecksum = true;
    int timeToken = 2; // token holding the UTC time hhmmss.ss
    int fieldCount = 0;
    std::array<FixFieldEntry, MAX_FIX_FIELDS> fields{};
};

// Builds the format of one data kind. An nmeaData outside 0..8 (a damaged settings
// file) gets kind 1 "GGA", the default, rather than reading past the table.
NmeaFormat nmeaFormatFor(int nmeaData, bool pseudoGgaSlam);

// Seconds since midnight UTC of a sentence's fix, from its token `timeToken` read as
// hhmmss.ss: hours from the first two characters, minutes from the next two, seconds
// from the fifth character on. A missing or short token gives what its characters
// give (missing parts read as 0).
double fixTimeOfDay(const std::string& sentence, int timeToken);
double fixTimeOfDay(const std::string& sentence, const NmeaFormat& format);

} // namespace z31
