// The records of a survey data file, formatted and appended to a byte buffer.
// Pure functions: the clocks, counters and the file itself belong to DataFile,
// which hands each buffer to the file in one write. The columns each field
// lands in are those RecordLayout reads.
#pragma once

#include "config/SurveyConfig.h"
#include "datafile/RecordLine.h"
#include "platform/LocalTime.h"
#include "platform/Ticks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace z31 {

// The swath-bar record sets: "{0" starts a bar sequence, "{a".."{d" is the
// first bar of a sequence and "{e".."{h" every following bar.
enum class BarTags { SequenceStart, FirstBar, NextBar };

struct BarEnds {
    double leftEasting = 0.0; // map units
    double leftNorthing = 0.0;
    double rightEasting = 0.0;
    double rightNorthing = 0.0;
};

// Identification, "H", the "G" offsets record and the two "G" run-start records.
// `baseName` is the file name without folder and extension; an appended header
// has the magic's first letter in lower case.
void appendFileHeader(std::string& out, const SurveyConfig& config, bool appended, std::string_view baseName,
                      double runStartEasting, double runStartNorthing, int fileZone);

// "L", "B", "A", "Z". `nameTail` (characters 11..20 of a long base name) follows
// the line name from column 13; pass it empty for a short base name.
void appendLineHeader(std::string& out, std::string_view surveyLine, std::string_view nameTail, double startStation,
                      int lineDirection, double stationIncrement, const LocalTime& now);

// "W", "S", "N", "E" for lineDirection 0..3; '?' for a value no dialog gives.
char directionLetter(int lineDirection);

void appendTimeMark(std::string& out, const LocalTime& now, Tick tick);
void appendStationRecord(std::string& out, double station, const LocalTime& now);
// kind 'X' (event) or 'C' (comment); the text is cut or padded to 11 characters.
void appendEventRecord(std::string& out, std::string_view text, char kind, Tick tick);
// The frame as received (12 characters, beginning with its "T") and its arrival tick.
void appendReadingRecord(std::string& out, std::string_view frame, Tick frameTick);
// One NMEA sentence as a group: 25 characters per text record, then the trailer.
void appendSentenceRecords(std::string& out, std::string_view sentence, Tick stamp, char first, char continuation,
                           char trailer, char flag, std::int32_t counter);
// "{0" (ends ignored) or the four records of one bar.
void appendBarRecords(std::string& out, BarTags tags, const BarEnds& ends);

} // namespace z31
