// Where the fields of each survey record kind lie, and one parser per kind.
// The writers in DataRecords put the fields in these columns; every reader of
// a survey file (the map replay, the position count of an appended file, the
// survey summary and the append check) takes them from here, so a damaged
// file reads the same way to all of them.
//
// A damaged field is absent (std::nullopt), never a guess:
// - A number field is sound only when its columns hold one finite number with
//   nothing but spaces around it: an optional sign and digits, for a real
//   also an optional decimal point and exponent. A letter, a second number, a
//   stray character after the digits, a value out of range (1e999) or blank
//   columns make it absent; the part that looks numeric is not taken.
// - A one-digit setting field is absent unless it holds a digit.
// - A field that runs past the end of the record given is absent.
// Text fields (names, the version, the rate, dates) have no damage: they are
// taken as written. What an absent field means is each caller's decision: the
// replay leaves that bar off the map, the position count and the summary
// leave the value out of the extent, the summary shows a header field as
// damaged, and the append check lets it equal no setting.
//
// Parsers look at the columns only: the caller has matched the kind in
// column 0 (the three "G" header records are told apart by their place), and
// whether the line feed stands in column 26 is the walker's business. The
// identification record is the exception: its magic is what identifies it.
#pragma once

#include "platform/Ticks.h"

#include <optional>
#include <string>
#include <string_view>

namespace z31 {

// "ZNR31   W230GPS00000 1": the first record of a file header; "zNR31" starts
// the header written before appended data.
struct IdentificationRecord {
    bool appended = false;
    std::string version;                  // columns 9..11, "230"
    std::string input;                    // columns 12..14, "GPS" or "GRD"
    std::optional<int> mapUnits;          // column 15
    std::optional<int> dipoleMode;        // column 16
    std::optional<int> surveyMode;        // column 17
    std::optional<int> component;         // column 18
    std::optional<int> em31Type;          // column 19
    std::optional<int> instrumentEnabled; // columns 20..21
};
// Nothing unless the record begins with "ZNR31" or "zNR31".
std::optional<IdentificationRecord> parseIdentificationRecord(std::string_view record);

// "H": the file's base name and the reading period, wheel increment or 10.
struct NameAndRateRecord {
    std::string baseName; // columns 1..10, trimmed
    std::string rate;     // columns 11..17, trimmed, as written
};
NameAndRateRecord parseNameAndRateRecord(std::string_view record);

// The first "G" of a header: antenna offsets and the GPS option digits.
struct GeometryRecord {
    std::optional<double> gpsOffsetX; // columns 1..7, metres
    std::optional<double> gpsOffsetY; // columns 8..14, metres
    std::optional<int> rtsUnits;      // column 17
    std::optional<int> pseudoGgaSlam; // column 18
    std::optional<int> nmeaData;      // column 19; an "A" in column 17 stands for 8
    std::optional<int> gpsInput;      // column 20
};
GeometryRecord parseGeometryRecord(std::string_view record);

// The second "G": the run's first easting and the zone chosen for the file.
struct RunStartEastingRecord {
    std::optional<double> easting; // columns 1..14, map units
    std::optional<int> fileZone;   // columns 16..17: -9 before any fix
};
RunStartEastingRecord parseRunStartEastingRecord(std::string_view record);

// The third "G": the run's first northing.
struct RunStartNorthingRecord {
    std::optional<double> northing; // columns 1..14, map units
};
RunStartNorthingRecord parseRunStartNorthingRecord(std::string_view record);

// "L": the survey line's name.
struct LineNameRecord {
    std::string name; // columns 1..12, trimmed
};
LineNameRecord parseLineNameRecord(std::string_view record);

// "B": the line's start station.
struct LineBeginRecord {
    std::optional<double> startStation; // columns 1..11
};
LineBeginRecord parseLineBeginRecord(std::string_view record);

// "A": the line's direction and station increment.
struct LineDirectionRecord {
    char direction = ' ';                   // column 1: "W", "S", "N", "E" or "?"
    std::optional<double> stationIncrement; // columns 8..18
};
LineDirectionRecord parseLineDirectionRecord(std::string_view record);

// "Z" after a line: the local date and time the line began.
struct LineDateRecord {
    // "17.05.2024 09:05:07" from "17052024 09:05:07"; columns 1..17 trimmed
    // as written when they do not have that shape.
    std::string text;
};
LineDateRecord parseLineDateRecord(std::string_view record);

// "T" (and the instrument's other frame letters): a frame as received.
struct ReadingRecord {
    std::string_view frame;   // columns 0..11, a view into the record
    std::optional<Tick> tick; // columns 16..25, when the frame arrived
};
ReadingRecord parseReadingRecord(std::string_view record);

// "S": a New Station, the station the next reading takes.
struct StationRecord {
    std::optional<double> station; // columns 1..11
};
StationRecord parseStationRecord(std::string_view record);

// "*": the local time ("HH:MM:SS.mmm", columns 1..12) and the tick together.
struct TimeMarkRecord {
    std::optional<Tick> tick; // columns 16..25
};
TimeMarkRecord parseTimeMarkRecord(std::string_view record);

// "X" (event) and "C" (comment).
struct EventRecord {
    std::string_view text;    // columns 1..11 as written (space-padded), a view into the record
    std::optional<Tick> tick; // columns 16..25
};
EventRecord parseEventRecord(std::string_view record);

// "!": the trailer after the text records of one GPS sentence.
struct SentenceTrailerRecord {
    char flag = ' ';          // column 7: "p" for a position sentence
    std::optional<Tick> tick; // columns 16..25, when the sentence arrived
};
SentenceTrailerRecord parseSentenceTrailerRecord(std::string_view record);

// "{": swath bars. Tag "0" starts a bar sequence; "a".."d" are the corners of
// its first bar and "e".."h" those of every following bar.
struct BarRecord {
    char tag = ' ';              // column 1
    std::optional<double> value; // columns 2..15, map units

    bool startsSequence() const { return tag == '0'; }
    bool isCorner() const { return tag >= 'a' && tag <= 'h'; }
    bool inFirstBar() const { return tag >= 'a' && tag <= 'd'; }
    // 0 left easting, 1 left northing, 2 right easting, 3 right northing; -1
    // for a record that is no corner.
    int corner() const { return isCorner() ? (tag - 'a') % 4 : -1; }
    bool isEasting() const { return corner() == 0 || corner() == 2; }
    // The last corner written: one bar, and one position, complete.
    bool endsBar() const { return corner() == 3; }
};
BarRecord parseBarRecord(std::string_view record);

} // namespace z31
