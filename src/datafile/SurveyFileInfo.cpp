#include "datafile/SurveyFileInfo.h"

#include "datafile/RecordLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace z31 {

namespace {

using Record = std::string_view; // 27 bytes

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

int digit(char c) { return c - '0'; }

// A printf-formatted number in its columns; NaN unless the field is one number.
double number(Record r, std::size_t first, std::size_t count)
{
    const std::string text(r.substr(first, count));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return NAN;
    for (const char* p = end; *p; ++p)
        if (*p != ' ')
            return NAN;
    return value;
}

// "%10lu" in columns 16..25: spaces, then digits only.
std::optional<Tick> tickField(Record r)
{
    const std::string_view field = r.substr(16, 10);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i == field.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(field[i] - '0');
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<Tick>(value);
}

// "Z" DDMMYYYY HH:MM:SS -> "DD.MM.YYYY HH:MM:SS"; anything else as written.
std::string dateText(Record r)
{
    const std::string_view d = r.substr(1, 17);
    const bool shaped = std::all_of(d.begin(), d.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }) &&
                        d[8] == ' ';
    if (!shaped)
        return trimmed(d);
    return std::string(d.substr(0, 2)) + "." + std::string(d.substr(2, 2)) + "." +
           std::string(d.substr(4, 4)) + " " + std::string(d.substr(9, 8));
}

bool isIdentification(Record r)
{
    // A header written before appended data has the magic's first letter in lower case.
    return (r[0] == 'Z' || r[0] == 'z') && r.substr(1, 4) == "NR31";
}

class Summariser {
public:
    explicit Summariser(SurveyFileInfo& info) : info_(info) {}

    void take(Record r, long index)
    {
        if (r[recordTextLength] != '\n') {
            if (info_.damagedRecords++ == 0)
                info_.firstDamagedRecord = index;
            endHeader(index, "a damaged record");
            return;
        }
        if (isIdentification(r)) {
            endHeader(index, "another identification record");
            startHeader(r, index);
            return;
        }
        ++info_.kindCounts[static_cast<unsigned char>(r[0])];
        if (headerStep_ > 0 && continueHeader(r, index))
            return;
        lineHeader(r, index);
        data(r);
    }

    void finish(long records) { endHeader(records, "the end of the file"); }

private:
    void startHeader(Record r, long index)
    {
        SurveyHeader h;
        h.record = index;
        h.appended = r[0] == 'z';
        h.version = std::string(r.substr(9, 3));
        h.input = std::string(r.substr(12, 3));
        h.mapUnits = digit(r[15]);
        h.dipoleMode = digit(r[16]);
        h.surveyMode = digit(r[17]);
        h.component = digit(r[18]);
        h.em31Type = digit(r[19]);
        const double instrument = number(r, 20, 2);
        h.instrumentEnabled = std::isnan(instrument) ? -1 : static_cast<int>(instrument);
        info_.headers.push_back(h);
        headerStep_ = 1;
    }

    // The four records after an identification, in their order. False when
    // the record is not the one expected: the header is then incomplete and
    // the record is taken as an ordinary one.
    bool continueHeader(Record r, long index)
    {
        static constexpr char expected[] = {' ', 'H', 'G', 'G', 'G'};
        if (r[0] != expected[headerStep_]) {
            endHeader(index, std::string("a \"") + r[0] + "\" record");
            return false;
        }
        SurveyHeader& h = info_.headers.back();
        switch (headerStep_) {
        case 1:
            h.baseName = trimmed(r.substr(1, 10));
            h.rate = trimmed(r.substr(11, 7));
            break;
        case 2:
            h.gpsOffsetX = number(r, 1, 7);
            h.gpsOffsetY = number(r, 8, 7);
            h.rtsUnits = digit(r[17]);
            h.pseudoGgaSlam = digit(r[18]);
            h.nmeaData = r[17] == 'A' ? 8 : digit(r[19]);
            h.gpsInput = digit(r[20]);
            break;
        case 3: {
            h.runStartEasting = number(r, 1, 14);
            const double zone = number(r, 16, 2);
            h.fileZone = std::isnan(zone) ? 0 : static_cast<int>(zone);
            break;
        }
        default:
            h.runStartNorthing = number(r, 1, 14);
            h.complete = true;
            headerStep_ = 0;
            return true;
        }
        ++headerStep_;
        return true;
    }

    void endHeader(long index, const std::string& found)
    {
        if (headerStep_ == 0)
            return;
        static constexpr const char* names[] = {"", "\"H\"", "first \"G\"", "second \"G\"", "third \"G\""};
        info_.problems.push_back("header at record " + std::to_string(info_.headers.back().record + 1) +
                                 " is incomplete: record " + std::to_string(index + 1) +
                                 " should be its " + names[headerStep_] + " record but is " + found);
        headerStep_ = 0;
    }

    void lineHeader(Record r, long index)
    {
        if (r[0] == 'L') {
            SurveyLine line;
            line.record = index;
            line.name = trimmed(r.substr(1, 12));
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
            line.startStation = number(r, 1, 11);
            lineStep_ = 2;
        } else if (lineStep_ == 2 && r[0] == 'A') {
            line.direction = r[1];
            line.stationIncrement = number(r, 8, 11);
            lineStep_ = 3;
        } else if (lineStep_ == 3 && r[0] == 'Z') {
            line.date = dateText(r);
            lineStep_ = 0;
        } else {
            lineStep_ = 0;
        }
    }

    void data(Record r)
    {
        switch (r[0]) {
        case 'T':
            ++info_.readings;
            tick(r);
            break;
        case '*':
        case 'C':
            tick(r);
            break;
        case 'X': {
            const std::string text = trimmed(r.substr(1, 11));
            ++info_.events[text];
            if (text == "1CONN BRK 1")
                ++info_.instrumentBreaks;
            else if (text == "GPS CONN BR")
                ++info_.gpsBreaks;
            tick(r);
            break;
        }
        case '!':
            ++info_.sentenceGroups;
            if (r[7] == 'p')
                ++info_.positionGroups;
            tick(r);
            break;
        case 'Z': {
            const std::string date = dateText(r);
            if (info_.firstDate.empty())
                info_.firstDate = date;
            info_.lastDate = date;
            break;
        }
        case '{':
            bar(r);
            break;
        default:
            break;
        }
    }

    void tick(Record r)
    {
        const auto t = tickField(r);
        if (!t)
            return;
        if (!info_.hasTicks)
            info_.firstTick = *t;
        info_.lastTick = *t;
        info_.hasTicks = true;
    }

    void bar(Record r)
    {
        const char tag = r[1];
        if (tag == '0') {
            ++info_.barSequences;
            return;
        }
        if (tag < 'a' || tag > 'h')
            return;
        if (tag == 'd' || tag == 'h')
            ++info_.bars;
        const double value = number(r, 2, 14);
        if (!std::isfinite(value))
            return;
        const bool easting = (tag - 'a') % 2 == 0;
        MapExtent& e = info_.extent;
        if (easting) {
            e.minEasting = haveEasting_ ? std::min(e.minEasting, value) : value;
            e.maxEasting = haveEasting_ ? std::max(e.maxEasting, value) : value;
            haveEasting_ = true;
        } else {
            e.minNorthing = haveNorthing_ ? std::min(e.minNorthing, value) : value;
            e.maxNorthing = haveNorthing_ ? std::max(e.maxNorthing, value) : value;
            haveNorthing_ = true;
        }
        info_.hasExtent = haveEasting_ && haveNorthing_;
    }

    SurveyFileInfo& info_;
    int headerStep_ = 0; // next header record expected: 1 "H", 2..4 "G"; 0 none
    int lineStep_ = 0;   // next line header record expected: 1 "B", 2 "A", 3 "Z"; 0 none
    bool haveEasting_ = false;
    bool haveNorthing_ = false;
};

} // namespace

std::optional<SurveyFileInfo> readSurveyFileInfo(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::filesystem::exists(path, ec) ? "cannot open the file for reading" : "no such file";
        return std::nullopt;
    }

    SurveyFileInfo info;
    Summariser summariser(info);
    std::string record(recordLength, ' ');
    long index = 0;
    for (;;) {
        in.read(record.data(), static_cast<std::streamsize>(recordLength));
        const auto got = static_cast<std::size_t>(in.gcount());
        info.fileSize += got;
        if (index == 0 && got < recordLength) {
            if (got == 0)
                error = "the file is empty";
            else if (got < 5 || record.compare(0, 5, "ZNR31") != 0)
                error = "not a Zandor31 survey file (it does not begin with \"ZNR31\")";
            else
                error = "the file holds no whole record (" + std::to_string(got) + " bytes)";
            return std::nullopt;
        }
        if (got < recordLength) {
            info.trailingBytes = got;
            break;
        }
        if (index == 0 && record.compare(0, 5, "ZNR31") != 0) {
            error = "not a Zandor31 survey file (it does not begin with \"ZNR31\")";
            return std::nullopt;
        }
        if (index == 0 && record[recordTextLength] != '\n') {
            error = "damaged file header: record 1 does not end with a line feed";
            return std::nullopt;
        }
        summariser.take(record, index);
        ++index;
        // The first header must be whole: without it nothing else can be read.
        if (index == 5 && !info.headers.empty() && !info.headers.front().complete) {
            error = "damaged file header: " + (info.problems.empty() ? std::string("incomplete")
                                                                     : info.problems.front());
            return std::nullopt;
        }
    }
    summariser.finish(index);
    info.records = index;
    if (info.headers.empty() || !info.headers.front().complete) {
        error = "damaged file header: " + (info.problems.empty() ? std::string("incomplete")
                                                                 : info.problems.front());
        return std::nullopt;
    }
    if (in.bad()) {
        error = "the file could not be read to its end";
        return std::nullopt;
    }
    return info;
}

} // namespace z31
