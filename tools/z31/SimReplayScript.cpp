/*
 * Rebuilds a recorded survey file as one time-ordered list of port writes. One loop takes the
 * records in file order: headers set how often a reading's frame is repeated, readings and
 * completed sentences go into a Stretch, and the Stretch is emptied into the script at the next
 * header and once more after the loop. A damaged record ends the loop but keeps what came before
 * it; a missing header or a failed read gives only the error text.
 */
#include "SimReplayScript.h"

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "datafile/RecordLayout.h"
#include "datafile/RecordReader.h"

#include <algorithm>
#include <cstdlib>

namespace z31::sim {

namespace {

bool isReadingKind(char k) { return k == 'T' || k == 't' || (k >= '2' && k <= '6'); }

// Sentence groups: accepted sentences ("@" then "#") and rejected lines ("?"
// then '"'), both as the receiver sent them.
bool startsSentence(char k) { return k == '@' || k == '?'; }
char continuationOf(char first) { return first == '@' ? '#' : '"'; }

// The items of one header's stretch of ticks, in milliseconds from its first
// tick (a signed difference, so a 32-bit tick that wrapped stays in order).
class Stretch {
public:
    void add(Tick tick, ReplayItem::Port port, std::string bytes, int copies = 1)
    {
        if (!first_)
            first_ = tick;
        // A tick of 0x00000100 after a first tick of 0xFFFFFF00 gives 512 ms.
        const double ms = static_cast<double>(static_cast<std::int32_t>(tick - *first_));
        // Three copies of a reading at 1000 ms, with frame period P, fall at 1000 - 2P, 1000 - P
        // and 1000.
        for (int j = 0; j < copies; ++j) {
            // Copies one frame period apart, ending at the recorded frame, but
            // never before the previous reading: a pause leaves its gap.
            double at = ms - (copies - 1 - j) * EM31_FRAME_PERIOD_MS;
            if (lastReading_ && port == ReplayItem::Port::Instrument)
                at = std::max(at, *lastReading_);
            items_.push_back({at, port, bytes});
        }
        // Set after the loop, so copies are held against the previous record's time, not against
        // each other.
        if (port == ReplayItem::Port::Instrument)
            lastReading_ = ms;
    }

    // Appends the stretch, in time order, from `startMs` on; returns where it ends.
    double appendTo(std::vector<ReplayItem>& out, double startMs)
    {
        if (items_.empty())
            return startMs;
        // Items are not added in time order: a reading's copies can reach back past sentences
        // already added.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const ReplayItem& a, const ReplayItem& b) { return a.ms < b.ms; });
        // Taken before the loop changes the front item. Copies can precede the first tick: times
        // -2P, -P and 0 with a start of 0 become 0, P and 2P.
        const double shift = startMs - items_.front().ms;
        for (ReplayItem& item : items_) {
            item.ms += shift;
            out.push_back(std::move(item));
        }
        const double end = out.back().ms;
        items_.clear();
        // The next header has its own clock; a kept first tick or last reading would misplace its
        // items.
        first_.reset();
        lastReading_.reset();
        return end;
    }

private:
    std::vector<ReplayItem> items_;
    std::optional<Tick> first_;
    std::optional<double> lastReading_;
};

std::string trimmedRight(std::string text)
{
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

} // namespace

int replayFramesPerReading(std::optional<int> surveyMode, const std::string& rate)
{
    // An unknown mode does not stop here: the rate decides.
    if (surveyMode && *surveyMode != SURVEY_MODE_AUTO)
        return 1;
    char* end = nullptr;
    const double period = std::strtod(rate.c_str(), &end);
    // Text that doesn't begin with a number leaves `end` at the start, and the negated comparison
    // also turns away NaN; both give one frame.
    if (end == rate.c_str() || !(period > 0.0) || period > 3600.0)
        return 1;
    return framesPerReadingFor(period);
}

std::optional<ReplayScript> loadReplayScript(const std::filesystem::path& path, std::string& error)
{
    RecordReader reader(path);
    if (!reader.isOpen()) {
        error = "cannot be read";
        return std::nullopt;
    }
    ReplayScript script;
    Stretch stretch;
    double endMs = 0.0;
    long number = 0; // 1-based, as z31 info counts records
    std::optional<int> surveyMode;
    int copies = 1; // of each reading's frame, from the current header
    bool rateNext = false;
    std::string sentence;
    char group = 0; // first mark of the sentence group being read; 0 outside one
    auto damaged = [&](const std::string& what) {
        script.damagedRecord = number;
        script.damage = what;
    };
    while (const auto record = reader.next()) {
        ++number;
        const std::string_view r = *record;
        if (r[recordTextLength] != '\n') {
            // No header has been counted yet, so the file is reported as not a survey, not as
            // damaged.
            if (number == 1)
                break;
            damaged("no line feed in column 27");
            break;
        }
        if (const auto id = parseIdentificationRecord(r)) {
            // A stretch ending at 5000 ms puts the next one at 6000; at the first header nothing
            // is waiting and 0 comes back.
            endMs = stretch.appendTo(script.items, script.items.empty() ? 0.0 : endMs + 1000.0);
            surveyMode = id->surveyMode;
            // The empty rate gives 1, which stands unless the very next record is an 'H'.
            copies = replayFramesPerReading(surveyMode, "");
            rateNext = true;
            ++script.headers;
            // A sentence cut off by a new header is dropped without counting as damage.
            group = 0;
            continue;
        }
        if (number == 1)
            break;
        const char kind = r[0];
        if (rateNext) {
            rateNext = false;
            if (kind == 'H') {
                copies = replayFramesPerReading(surveyMode, parseNameAndRateRecord(r).rate);
                if (script.headers == 1)
                    script.framesPerReading = copies;
                continue;
            }
        }
        // This also catches the other group's continuation mark, so the mismatch test below only
        // fires outside a group.
        if (group && kind != continuationOf(group) && kind != '!') {
            damaged("a GPS sentence without its trailer");
            break;
        }
        if (isReadingKind(kind)) {
            const ReadingRecord reading = parseReadingRecord(r);
            if (!reading.tick) {
                damaged("a reading without its tick");
                break;
            }
            stretch.add(*reading.tick, ReplayItem::Port::Instrument, std::string(reading.frame) + "\r", copies);
            ++script.readingRecords;
            script.frames += copies;
        } else if (startsSentence(kind)) {
            group = kind;
            // Trailing blanks stay until the trailer, since a blank ending this piece may lie
            // inside the whole sentence.
            sentence = std::string(r.substr(1, recordTextLength - 1));
        } else if (kind == '#' || kind == '"') {
            if (group != (kind == '#' ? '@' : '?')) {
                damaged("a GPS sentence continued without its beginning");
                break;
            }
            sentence += r.substr(1, recordTextLength - 1);
        } else if (kind == '!') {
            const SentenceTrailerRecord trailer = parseSentenceTrailerRecord(r);
            if (!group) {
                damaged("a GPS sentence trailer without its sentence");
                break;
            }
            if (!trailer.tick) {
                damaged("a GPS sentence trailer without its tick");
                break;
            }
            stretch.add(*trailer.tick, ReplayItem::Port::Gps, trimmedRight(sentence) + "\r\n");
            ++script.sentences;
            group = 0;
        }
    }
    if (number == 0 || script.headers == 0) {
        error =
            number == 0 ? "holds no whole record" : "is not a survey data file (no identification record at its start)";
        return std::nullopt;
    }
    if (reader.failed()) {
        error = "could not be read to its end";
        return std::nullopt;
    }
    // After damage the loop stopped early, so the reader's partial record is not asked for.
    if (!script.damagedRecord)
        script.trailingBytes = reader.partial().size();
    // Runs after damage too, so the last header's items up to that record are still played.
    stretch.appendTo(script.items, script.items.empty() ? 0.0 : endMs + 1000.0);
    return script;
}

} // namespace z31::sim
