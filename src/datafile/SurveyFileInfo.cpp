/*
 * Reads a survey file once from start to end and condenses it into a SurveyFileInfo, or gives a
 * reason why it can't. readSurveyFileInfo opens the file, insists on a sound first header and
 * feeds the records in order to a Summariser. That class follows two small sequences at once, the
 * file header and the line header, and passes ordinary records on to the counts, ticks, dates and
 * bar extent. finish must run after the last record, so that a header cut off by the end of the
 * file is reported before the final check.
 */
#include "datafile/SurveyFileInfo.h"

#include "datafile/RecordLayout.h"
#include "datafile/RecordLine.h"
#include "datafile/RecordReader.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>

namespace z31 {

namespace {

using Record = std::string_view; // 27 bytes

constexpr const char* NOT_A_SURVEY_FILE = "not a Zandor31 survey file (it does not begin with \"ZNR31\")";

// The first record of a file: "ZNR31" and never the appended header's "zNR31".
bool isFirstIdentification(std::string_view record)
{
    const auto id = parseIdentificationRecord(record);
    return id && !id->appended;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Fills the info it is given by reference, which must outlive it. Records arrive as views into the
// reader's buffer, which the next read overwrites, so whatever is kept is copied into strings or
// numbers.
class Summariser {
public:
    explicit Summariser(SurveyFileInfo& info) : info_(info) {}

    // Sorts one record: damaged first, then identification, then the expected next header record,
    // and last an ordinary record. index counts from 0 and must rise by one per call for the
    // reported record numbers to be right.
    void take(Record r, long index)
    {
        // A line feed out of place means the columns can't be relied on, so the record is counted
        // as damaged and none of its fields are read. It also breaks off a header in progress.
        if (r[recordTextLength] != '\n') {
            if (info_.damagedRecords++ == 0)
                info_.firstDamagedRecord = index;
            endHeader(index, "a damaged record");
            return;
        }
        if (const auto id = parseIdentificationRecord(r)) {
            // Must come before startHeader, which pushes a new header and resets the step; the
            // report needs the old ones.
            endHeader(index, "another identification record");
            startHeader(*id, index);
            return;
        }
        // The cast keeps a byte above 127 from becoming a negative index. Identification records
        // have returned by now, so the "Z" count covers the other "Z" records.
        ++info_.kindCounts[static_cast<unsigned char>(r[0])];
        if (headerStep_ > 0 && continueHeader(r, index))
            return;
        // Line header records are not used up here: a "Z" both dates its line and updates the
        // file's first and last date in data.
        lineHeader(r, index);
        data(r);
    }

    // records is the number of records read, which is also the index just past the last one. An
    // open header after 3 records is thus reported as lacking record 4.
    void finish(long records) { endHeader(records, "the end of the file"); }

private:
    void startHeader(const IdentificationRecord& id, long index)
    {
        SurveyHeader h;
        h.record = index;
        h.appended = id.appended;
        h.version = id.version;
        h.input = id.input;
        h.mapUnits = id.mapUnits;
        h.dipoleMode = id.dipoleMode;
        h.surveyMode = id.surveyMode;
        h.component = id.component;
        h.em31Type = id.em31Type;
        h.instrumentEnabled = id.instrumentEnabled;
        info_.headers.push_back(h);
        headerStep_ = 1;
    }

    // The four records after an identification, in their order. False when
    // the record is not the one expected: the header is then incomplete and
    // the record is taken as an ordinary one.
    bool continueHeader(Record r, long index)
    {
        // Indexed by headerStep_, which starts at 1; the blank at 0 is a filler.
        static constexpr char expected[] = {' ', 'H', 'G', 'G', 'G'};
        if (r[0] != expected[headerStep_]) {
            endHeader(index, std::string("a \"") + r[0] + "\" record");
            return false;
        }
        // A step above 0 means startHeader has pushed a header, so back() exists.
        SurveyHeader& h = info_.headers.back();
        switch (headerStep_) {
        case 1: {
            const NameAndRateRecord name = parseNameAndRateRecord(r);
            h.baseName = name.baseName;
            h.rate = name.rate;
            break;
        }
        case 2: {
            const GeometryRecord g = parseGeometryRecord(r);
            // These fields are plain doubles, so an absent value becomes NaN; the option digits
            // stay optional.
            h.gpsOffsetX = g.gpsOffsetX.value_or(NAN);
            h.gpsOffsetY = g.gpsOffsetY.value_or(NAN);
            h.rtsUnits = g.rtsUnits;
            h.pseudoGgaSlam = g.pseudoGgaSlam;
            h.nmeaData = g.nmeaData;
            h.gpsInput = g.gpsInput;
            break;
        }
        case 3: {
            const RunStartEastingRecord e = parseRunStartEastingRecord(r);
            h.runStartEasting = e.easting.value_or(NAN);
            h.fileZone = e.fileZone;
            break;
        }
        // Step 4, the third "G": the header is marked complete even if some of its fields were
        // damaged, because completeness is about the records being there in order.
        default:
            h.runStartNorthing = parseRunStartNorthingRecord(r).northing.value_or(NAN);
            h.complete = true;
            headerStep_ = 0;
            return true;
        }
        ++headerStep_;
        return true;
    }

    // Reports an unfinished header and stops expecting its records; does nothing when no header is
    // open, so callers needn't check.
    void endHeader(long index, const std::string& found)
    {
        if (headerStep_ == 0)
            return;
        static constexpr const char* names[] = {"", "\"H\"", "first \"G\"", "second \"G\"", "third \"G\""};
        // Stored indexes start at 0 and messages at 1. A header at index 0 that meets a "T" at
        // index 2 reads: header at record 1 is incomplete: record 3 should be its first "G" record
        // but is a "T" record.
        info_.problems.push_back("header at record " + std::to_string(info_.headers.back().record + 1) +
                                 " is incomplete: record " + std::to_string(index + 1) + " should be its " +
                                 names[headerStep_] + " record but is " + found);
        headerStep_ = 0;
    }

    // Follows "L", "B", "A", "Z" in that order. An "L" opens a new line at any step, even if the
    // previous line header was not finished.
    void lineHeader(Record r, long index)
    {
        if (r[0] == 'L') {
            SurveyLine line;
            line.record = index;
            line.name = parseLineNameRecord(r).name;
            // NaN marks a value not given, and stays if the "B" or "A" record fails to follow.
            line.startStation = NAN;
            line.stationIncrement = NAN;
            info_.lines.push_back(line);
            lineStep_ = 1;
            return;
        }
        if (lineStep_ == 0 || info_.lines.empty())
            return;
        SurveyLine& line = info_.lines.back();
        if (lineStep_ == 1 && r[0] == 'B') {
            line.startStation = parseLineBeginRecord(r).startStation.value_or(NAN);
            lineStep_ = 2;
        } else if (lineStep_ == 2 && r[0] == 'A') {
            const LineDirectionRecord d = parseLineDirectionRecord(r);
            line.direction = d.direction;
            line.stationIncrement = d.stationIncrement.value_or(NAN);
            lineStep_ = 3;
        } else if (lineStep_ == 3 && r[0] == 'Z') {
            line.date = parseLineDateRecord(r).text;
            lineStep_ = 0;
        } else {
            // Another kind of record ends the line header. After "L", "B", "T" the line keeps its
            // start station, while its increment stays NaN.
            lineStep_ = 0;
        }
    }

    void data(Record r)
    {
        switch (r[0]) {
        case 'T':
            ++info_.readings;
            tick(parseReadingRecord(r).tick);
            break;
        case '*': tick(parseTimeMarkRecord(r).tick); break;
        case 'C': tick(parseEventRecord(r).tick); break;
        case 'X': {
            const EventRecord event = parseEventRecord(r);
            // The columns are padded with spaces; trimming lets the text match the names below and
            // gives equal events one key.
            const std::string text = trimmed(event.text);
            ++info_.events[text];
            if (text == "1CONN BRK 1")
                ++info_.instrumentBreaks;
            else if (text == "1CONN RECON")
                ++info_.instrumentReconnections;
            else if (text == "GPS CONN BR")
                ++info_.gpsBreaks;
            tick(event.tick);
            break;
        }
        case '!': {
            const SentenceTrailerRecord trailer = parseSentenceTrailerRecord(r);
            ++info_.sentenceGroups;
            if (trailer.flag == 'p')
                ++info_.positionGroups;
            tick(trailer.tick);
            break;
        }
        case 'Z': {
            const std::string date = parseLineDateRecord(r).text;
            // The first date is set once, while the last one is overwritten by each later date, so
            // both follow file order.
            if (info_.firstDate.empty())
                info_.firstDate = date;
            info_.lastDate = date;
            break;
        }
        case '{': bar(parseBarRecord(r)); break;
        // Other kinds add nothing here, but take has already counted them by their letter.
        default: break;
        }
    }

    // First and last mean the order in the file, not the smallest and largest tick. An absent tick
    // changes neither.
    void tick(std::optional<Tick> t)
    {
        if (!t)
            return;
        if (!info_.hasTicks)
            info_.firstTick = *t;
        info_.lastTick = *t;
        info_.hasTicks = true;
    }

    void bar(const BarRecord& b)
    {
        if (b.startsSequence()) {
            ++info_.barSequences;
            return;
        }
        if (!b.isCorner())
            return;
        // Counted before the value is tested, so a bar whose last northing is damaged still
        // counts.
        if (b.endsBar())
            ++info_.bars;
        if (!b.value)
            return;
        const double value = *b.value;
        MapExtent& e = info_.extent;
        if (b.isEasting()) {
            // The first value replaces the extent's default 0. Eastings 480 and 530 give 480..530;
            // without the flag the minimum would stay 0.
            e.minEasting = haveEasting_ ? std::min(e.minEasting, value) : value;
            e.maxEasting = haveEasting_ ? std::max(e.maxEasting, value) : value;
            haveEasting_ = true;
        } else {
            e.minNorthing = haveNorthing_ ? std::min(e.minNorthing, value) : value;
            e.maxNorthing = haveNorthing_ ? std::max(e.maxNorthing, value) : value;
            haveNorthing_ = true;
        }
        // One axis alone makes no box, so both need at least one sound value.
        info_.hasExtent = haveEasting_ && haveNorthing_;
    }

    SurveyFileInfo& info_;
    int headerStep_ = 0; // next header record expected: 1 "H", 2..4 "G"; 0 none
    int lineStep_ = 0;   // next line header record expected: 1 "B", 2 "A", 3 "Z"; 0 none
    bool haveEasting_ = false;
    bool haveNorthing_ = false;
};

} // namespace

// Sets error on each path that returns nothing and leaves it alone on success. Damage after the
// first header doesn't fail the read; it shows in the returned info.
std::optional<SurveyFileInfo> readSurveyFileInfo(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    // Tested before opening, since some platforms let a stream open a folder and fail at the first
    // read. The error_code overload reports through ec instead of throwing.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder, not a file";
        return std::nullopt;
    }
    RecordReader reader(path);
    if (!reader.isOpen()) {
        error = std::filesystem::exists(path, ec) ? "cannot open the file for reading" : "no such file";
        return std::nullopt;
    }

    // Quotes the first problem noted, which for an incomplete first header is the one that broke
    // it off.
    const auto headerError = [&error](const SurveyFileInfo& info) {
        error = "damaged file header: " + (info.problems.empty() ? std::string("incomplete") : info.problems.front());
    };
    SurveyFileInfo info;
    Summariser summariser(info);
    long index = 0;
    while (const auto record = reader.next()) {
        // Comes before the line feed test, so a file of another kind is called that and not a
        // damaged survey file. A file that starts with "zNR31" is refused too.
        if (index == 0 && !isFirstIdentification(*record)) {
            error = NOT_A_SURVEY_FILE;
            return std::nullopt;
        }
        if (index == 0 && (*record)[recordTextLength] != '\n') {
            error = "damaged file header: record 1 does not end with a line feed";
            return std::nullopt;
        }
        summariser.take(*record, index);
        ++index;
        // The first header must be whole: without it nothing else can be read.
        if (index == 5 && !info.headers.empty() && !info.headers.front().complete) {
            headerError(info);
            return std::nullopt;
        }
    }
    // The loop has ended, so this is the short tail, if there was one.
    const std::string_view partial = reader.partial();
    if (index == 0) {
        if (partial.empty())
            error = "the file is empty";
        else if (!isFirstIdentification(partial))
            error = NOT_A_SURVEY_FILE;
        else
            error = "the file holds no whole record (" + std::to_string(partial.size()) + " bytes)";
        return std::nullopt;
    }
    info.trailingBytes = partial.size();
    // Worked out from what was read: 100 records and a tail of 5 bytes make 2705. The cast comes
    // before the product, so it is not computed in long.
    info.fileSize = static_cast<std::uintmax_t>(index) * recordLength + partial.size();
    summariser.finish(index);
    info.records = index;
    // Catches a file that ends within its first header, with fewer than the five records tested in
    // the loop. finish has just noted the problem that headerError quotes.
    if (info.headers.empty() || !info.headers.front().complete) {
        headerError(info);
        return std::nullopt;
    }
    if (reader.failed()) {
        error = "the file could not be read to its end";
        return std::nullopt;
    }
    return info;
}

} // namespace z31
