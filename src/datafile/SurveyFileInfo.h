// A summary of a survey data file: its headers (the first and every appended
// one), its lines, how many records of each kind it holds, the time span and
// the extent of its swath bars. Read-only, for `z31 info`, `z31 render` and
// for tests; it never trusts the file: every field is read from its fixed
// columns of a whole 27-byte record (RecordLayout), and damage is counted and
// described, not fatal.
#pragma once

#include "datafile/MapExtent.h"
#include "platform/Ticks.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

// One file header: the identification record and the "H" and three "G"
// records after it. A damaged field (RecordLayout.h says when a field is) is
// NaN for a real and empty for a whole number. The fields of a record the
// header stops before keep the values below.
struct SurveyHeader {
    long record = 0;       // index of the identification record
    bool appended = false; // "zNR31": written before appended data
    bool complete = false; // all five records present, in order
    std::string version;   // "230"
    std::string input;     // "GPS" or "GRD"
    std::optional<int> mapUnits;
    std::optional<int> dipoleMode;
    std::optional<int> surveyMode;
    std::optional<int> component;
    std::optional<int> em31Type;
    std::optional<int> instrumentEnabled;
    std::string baseName;    // the "H" record's first ten characters
    std::string rate;        // reading period (s), wheel increment or 10, as written
    double gpsOffsetX = 0.0; // metres
    double gpsOffsetY = 0.0;
    std::optional<int> rtsUnits = 0;
    std::optional<int> pseudoGgaSlam = 0;
    std::optional<int> nmeaData = 0;
    std::optional<int> gpsInput = 0;
    double runStartEasting = 0.0; // map units
    double runStartNorthing = 0.0;
    std::optional<int> fileZone = 0; // as written: -9 before any fix
};

// One line header ("L", "B", "A", "Z").
struct SurveyLine {
    long record = 0;           // index of the "L" record
    std::string name;          // columns 1..12, trimmed
    double startStation = 0.0; // NaN when missing or not a number
    char direction = ' ';      // "W", "S", "N", "E"
    double stationIncrement = 0.0;
    std::string date; // "17.05.2024 09:05:07"; empty when no "Z" followed
};

struct SurveyFileInfo {
    std::uintmax_t fileSize = 0;   // bytes
    long records = 0;              // whole 27-byte records
    std::size_t trailingBytes = 0; // a partial record at the end (cut short or being written)

    std::vector<SurveyHeader> headers; // headers[0] starts the file
    std::vector<SurveyLine> lines;

    // Whole records by their column 0; identification records are counted in
    // `headers` only, so 'Z' counts the date records.
    std::array<long, 256> kindCounts{};
    long count(char kind) const { return kindCounts[static_cast<unsigned char>(kind)]; }

    long readings = 0;                  // "T" records
    long sentenceGroups = 0;            // GPS sentence trailers "!"
    long positionGroups = 0;            // trailers flagged "p": position sentences
    long barSequences = 0;              // "{0"
    long bars = 0;                      // "{d" and "{h": one per position drawn
    long instrumentBreaks = 0;          // "X" records "1CONN BRK 1"
    long instrumentReconnections = 0;   // "X" records "1CONN RECON": a lost port reopened
    long gpsBreaks = 0;                 // "X" records "GPS CONN BR" (the text cut to 11)
    std::map<std::string, long> events; // every "X" text, trimmed, with its count

    bool hasTicks = false; // from readings, time marks, events, comments, trailers
    Tick firstTick = 0;
    Tick lastTick = 0;
    std::string firstDate; // of the first and last "Z" record
    std::string lastDate;

    bool hasExtent = false; // bars gave at least one easting and one northing
    MapExtent extent;       // map units

    long damagedRecords = 0; // records without the line feed in column 26
    long firstDamagedRecord = -1;
    std::vector<std::string> problems; // other damage, in file order

    bool damaged() const { return damagedRecords > 0 || !problems.empty(); }
};

// Reads the whole file. Nothing (with `error` saying why) when it cannot be
// read, is empty, does not begin with "ZNR31", or does not begin with a whole
// file header. A trailing partial record is reported in `trailingBytes` only.
std::optional<SurveyFileInfo> readSurveyFileInfo(const std::filesystem::path& path, std::string& error);

} // namespace z31
