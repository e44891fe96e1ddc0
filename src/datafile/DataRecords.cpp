/*
 * Formats survey records as fixed-column text and appends them to the caller's buffer. Each record
 * is built in its own RecordLine, field by field, and added to the buffer when complete, so one
 * call can leave a whole group there for a single write. Clock times, ticks and the sentence
 * counter arrive as arguments. Field widths and gaps together fix the columns, so changing one
 * moves everything after it in that record.
 */
#include "datafile/DataRecords.h"

#include "config/SettingValues.h"
#include "datafile/RecordLine.h"

#include <algorithm>

namespace z31 {

namespace {

constexpr std::string_view MAGIC = "ZNR31   W";
// A header written before appended data is told apart by its lower-case first letter.
constexpr char APPENDED_MAGIC_FIRST = 'z';
constexpr std::string_view FORMAT_VERSION = "230";
constexpr std::size_t SENTENCE_CHARS_PER_RECORD = 25;

// "%10lu" of a 32-bit tick always fills exactly ten columns.
unsigned long tickValue(Tick t) { return static_cast<unsigned long>(t); }

void appendIdentification(std::string& out, const SurveyConfig& c, bool appended)
{
    RecordLine r(appended ? APPENDED_MAGIC_FIRST : MAGIC[0]);
    r.put(MAGIC.substr(1)).put(FORMAT_VERSION).put(c.gpsInput != GPS_INPUT_DISABLED ? "GPS" : "GRD");
    // The widths are minimums, so the first five options must stay single digits to hold their
    // columns. The instrument flag takes two: options 0, 1, 2, 0, 0 with the flag at 1 print as
    // "01200 1".
    r.print("%1d%1d%1d%1d%1d%2d", c.mapUnits, c.dipoleMode, c.surveyMode, c.component, c.em31Type, c.instrumentEnabled);
    r.appendTo(out);
}

void appendNameAndRate(std::string& out, const SurveyConfig& c, std::string_view baseName)
{
    RecordLine r('H');
    // Only ten characters fit here; the following ones of a long name travel in the "L" record.
    // Each rate branch below fills seven columns, such as "  1.500" or "     10".
    r.putField(baseName, 10);
    // Only Auto is offered by the dialog; Wheel and Manual come from a settings
    // file. Any other value is taken as Auto.
    if (c.surveyMode == SURVEY_MODE_WHEEL)
        r.print("%7.3f", c.stationIncrementWheel);
    else if (c.surveyMode == SURVEY_MODE_MANUAL)
        r.print("%7d", 10);
    else
        r.print("%7.3f", c.readingPeriod);
    r.spaces(2).print("%4d", 0);
    r.appendTo(out);
}

void appendGeometry(std::string& out, const SurveyConfig& c)
{
    RecordLine r('G');
    r.print("%7.3f%7.3f", c.gpsOffsetX, c.gpsOffsetY);
    // A wide offset must not push the option digits out of their columns.
    r.cutAfter(14);
    // The padding is worked out from the current column, so the digits start at the same place
    // whether or not the offsets were cut.
    r.spaces(15 - r.column());
    r.put(' ').put('7');
    r.print("%1d%1d%1d%1d", c.rtsUnits, c.pseudoGgaSlam, c.nmeaData, c.gpsInput);
    r.appendTo(out);
}

void appendRunStart(std::string& out, double easting, double northing, int fileZone)
{
    // The offsets record and both run-start records share the letter "G", so the letter cannot
    // tell them apart and their order must stay. Only the easting record carries the zone, as two
    // digits: 7 becomes "07".
    RecordLine e('G');
    e.printAtMost(14, "%14.3f", easting).put(' ').print("%02d", fileZone);
    e.appendTo(out);
    RecordLine n('G');
    n.printAtMost(14, "%14.3f", northing);
    n.appendTo(out);
}

void appendTimeOfDay(RecordLine& r, const LocalTime& t)
{
    r.print("%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
}

} // namespace

void appendFileHeader(std::string& out, const SurveyConfig& config, bool appended, std::string_view baseName,
                      double runStartEasting, double runStartNorthing, int fileZone)
{
    appendIdentification(out, config, appended);
    appendNameAndRate(out, config, baseName);
    appendGeometry(out, config);
    appendRunStart(out, runStartEasting, runStartNorthing, fileZone);
}

char directionLetter(int lineDirection)
{
    constexpr std::string_view letters = "WSNE";
    // Both ends are checked before the cast, because -1 would turn into a huge index. Direction 2
    // gives 'N'.
    if (lineDirection < 0 || lineDirection >= static_cast<int>(letters.size()))
        return '?';
    return letters[static_cast<std::size_t>(lineDirection)];
}

void appendLineHeader(std::string& out, std::string_view surveyLine, std::string_view nameTail, double startStation,
                      int lineDirection, double stationIncrement, const LocalTime& now)
{
    RecordLine line('L');
    // The line name is padded to a fixed width so the tail starts in the same column for a short
    // name too. An empty tail adds nothing.
    line.putField(surveyLine, 12).put(nameTail.substr(0, 10));
    line.appendTo(out);

    RecordLine begin('B');
    begin.print("%11.2f", startStation);
    begin.appendTo(out);

    RecordLine direction('A');
    direction.put(directionLetter(lineDirection)).spaces(6).print("%11.3f", stationIncrement);
    direction.appendTo(out);

    RecordLine date('Z');
    // The day comes first here, unlike in the file name: 17 May 2024 at 9:05:03 gives "17052024
    // 09:05:03".
    date.print("%02d%02d%04d %02d:%02d:%02d", now.day, now.month, now.year, now.hour, now.minute, now.second);
    date.appendTo(out);
}

void appendTimeMark(std::string& out, const LocalTime& now, Tick tick)
{
    RecordLine r('*');
    appendTimeOfDay(r, now);
    // This record holds both a time of day and a tick, which ties the tick-stamped records to the
    // clock times of the station records. The letter, twelve time characters and three spaces put
    // sixteen characters before the tick.
    r.spaces(3).print("%10lu", tickValue(tick));
    r.appendTo(out);
}

void appendStationRecord(std::string& out, double station, const LocalTime& now)
{
    RecordLine r('S');
    r.print("%11.2f", station).spaces(2);
    appendTimeOfDay(r, now);
    r.appendTo(out);
}

void appendEventRecord(std::string& out, std::string_view text, char kind, Tick tick)
{
    RecordLine r(kind);
    // Letter, eleven text characters and four spaces again make sixteen before the tick, the same
    // place as in the time mark.
    r.putField(text, 11).spaces(4).print("%10lu", tickValue(tick));
    r.appendTo(out);
}

void appendReadingRecord(std::string& out, std::string_view frame, Tick frameTick)
{
    // The frame's own "T" is the record kind; a frame of the wrong length is
    // cut or padded so the tick stays in its columns.
    RecordLine r;
    r.putField(frame, 12).spaces(4).print("%10lu", tickValue(frameTick));
    r.appendTo(out);
}

void appendSentenceRecords(std::string& out, std::string_view sentence, Tick stamp, char first, char continuation,
                           char trailer, char flag, std::int32_t counter)
{
    char mark = first;
    std::size_t offset = 0;
    // The body runs at least once, so an empty sentence still gets its first record. Sixty
    // characters give records of 25, 25 and 10, the last two marked as continuations; fifty give
    // exactly two, with no empty third.
    do {
        RecordLine r(mark);
        r.put(sentence.substr(offset, SENTENCE_CHARS_PER_RECORD));
        r.appendTo(out);
        offset += SENTENCE_CHARS_PER_RECORD;
        mark = continuation;
    } while (offset < sentence.size());

    RecordLine t(trailer);
    // A counter of 42 prints as "000042". With the letter, flag and eight spaces, that keeps the
    // tick behind sixteen characters while the counter fits six digits.
    t.print("%06ld", static_cast<long>(counter)).put(flag).spaces(8);
    t.print("%10lu", tickValue(stamp));
    t.appendTo(out);
}

void appendBarRecords(std::string& out, BarTags tags, const BarEnds& ends)
{
    const auto one = [&out](char subTag, double value) {
        RecordLine r('{');
        r.put(subTag).print("%14.3f", value);
        r.appendTo(out);
    };
    if (tags == BarTags::SequenceStart) {
        one('0', 0.0);
        return;
    }
    // The corner is told by the letter counted up from this base: left easting, left northing,
    // right easting, right northing. A following bar therefore puts its right easting under 'g'.
    const char base = tags == BarTags::FirstBar ? 'a' : 'e';
    one(base, ends.leftEasting);
    one(static_cast<char>(base + 1), ends.leftNorthing);
    one(static_cast<char>(base + 2), ends.rightEasting);
    one(static_cast<char>(base + 3), ends.rightNorthing);
}

} // namespace z31
