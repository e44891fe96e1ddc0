/*
 * Turns the fixed columns of a survey record into typed fields. Numbers pass through one chain:
 * field cuts the columns, numberText strips spaces and a plus sign, and wholeNumber converts the
 * rest and refuses leftovers; realField, intField and tickField add their own range rules. Text
 * goes through text or trimmedText, which accept a short record and return what is there. The
 * parsers keep no state, so records can be parsed in any order.
 */
#include "datafile/RecordLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace z31 {

namespace {

// The tick stands in columns 16..25, the last ten before the line feed.
constexpr std::size_t TICK_FIRST = 16;
constexpr std::size_t TICK_WIDTH = 10;

// The columns [first, first + width) of the record; nothing when the record
// ends before the last of them.
std::optional<std::string_view> field(std::string_view record, std::size_t first, std::size_t width)
{
    // The size is tested before the subtraction, which would otherwise wrap round for a short
    // record. In a record of 20, first 16 and width 10 leave 4 columns, so the field is absent.
    if (first > record.size() || record.size() - first < width)
        return std::nullopt;
    return record.substr(first, width);
}

// As written, cut where the record ends.
std::string text(std::string_view record, std::size_t first, std::size_t width)
{
    // substr throws when it starts past the end, hence the test; a width that runs past the end is
    // cut by substr itself.
    return first < record.size() ? std::string(record.substr(first, width)) : std::string();
}

std::string_view trimmedView(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // "  12 " has its first character at 2 and its last at 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string trimmedText(std::string_view record, std::size_t first, std::size_t width)
{
    return std::string(trimmedView(text(record, first, width)));
}

// The field without the spaces around it, and without a leading "+", which
// printf never writes but from_chars would refuse: "+5" is still one number.
std::optional<std::string_view> numberText(std::string_view record, std::size_t first, std::size_t width)
{
    const auto f = field(record, first, width);
    if (!f)
        return std::nullopt;
    std::string_view t = trimmedView(*f);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        // from_chars takes a minus sign itself, so without this test "+-5" would be read as -5.
        if (!t.empty() && (t.front() == '+' || t.front() == '-'))
            return std::nullopt;
    }
    if (t.empty())
        return std::nullopt;
    return t;
}

// from_chars, not strtod: the same answer in every locale, and no hex.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view t)
{
    Number value{};
    const char* end = t.data() + t.size();
    const auto [stop, error] = std::from_chars(t.data(), end, value);
    // Conversion must succeed and also use up the text: "12.5x" stops at the x and "12 7" at the
    // space, so both are refused.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> realField(std::string_view record, std::size_t first, std::size_t width)
{
    const auto t = numberText(record, first, width);
    if (!t)
        return std::nullopt;
    const auto value = wholeNumber<double>(*t);
    // from_chars also accepts "inf" and "nan", which are no usable coordinates or offsets.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<int> intField(std::string_view record, std::size_t first, std::size_t width)
{
    const auto t = numberText(record, first, width);
    return t ? wholeNumber<int>(*t) : std::nullopt;
}

std::optional<int> digitField(std::string_view record, std::size_t column)
{
    if (column >= record.size() || record[column] < '0' || record[column] > '9')
        return std::nullopt;
    return record[column] - '0';
}

// "%10lu" of a 32-bit tick.
std::optional<Tick> tickField(std::string_view record)
{
    const auto t = numberText(record, TICK_FIRST, TICK_WIDTH);
    if (!t)
        return std::nullopt;
    // Ten columns can hold 9999999999, more than 32 bits, so the number is read wide and then
    // compared with the limit of Tick. An unsigned conversion refuses a minus sign.
    const auto value = wholeNumber<std::uint64_t>(*t);
    if (!value || *value > std::numeric_limits<Tick>::max())
        return std::nullopt;
    return static_cast<Tick>(*value);
}

char column(std::string_view record, std::size_t c, char missing = ' ')
{
    return c < record.size() ? record[c] : missing;
}

} // namespace

std::optional<IdentificationRecord> parseIdentificationRecord(std::string_view record)
{
    // A header written before appended data has the magic's first letter in lower case.
    if (record.size() < 5 || (record[0] != 'Z' && record[0] != 'z') || record.substr(1, 4) != "NR31")
        return std::nullopt;
    // From here on a short record still gives a result: its missing digits are absent and its
    // missing text is empty.
    IdentificationRecord r;
    r.appended = record[0] == 'z';
    r.version = text(record, 9, 3);
    r.input = text(record, 12, 3);
    r.mapUnits = digitField(record, 15);
    r.dipoleMode = digitField(record, 16);
    r.surveyMode = digitField(record, 17);
    r.component = digitField(record, 18);
    r.em31Type = digitField(record, 19);
    r.instrumentEnabled = intField(record, 20, 2);
    return r;
}

NameAndRateRecord parseNameAndRateRecord(std::string_view record)
{
    return {trimmedText(record, 1, 10), trimmedText(record, 11, 7)};
}

GeometryRecord parseGeometryRecord(std::string_view record)
{
    GeometryRecord r;
    r.gpsOffsetX = realField(record, 1, 7);
    r.gpsOffsetY = realField(record, 8, 7);
    r.rtsUnits = digitField(record, 17);
    r.pseudoGgaSlam = digitField(record, 18);
    // An "A" among the option digits stands for data kind 8.
    r.nmeaData = column(record, 17) == 'A' ? std::optional<int>(8) : digitField(record, 19);
    r.gpsInput = digitField(record, 20);
    return r;
}

RunStartEastingRecord parseRunStartEastingRecord(std::string_view record)
{
    return {realField(record, 1, 14), intField(record, 16, 2)};
}

RunStartNorthingRecord parseRunStartNorthingRecord(std::string_view record) { return {realField(record, 1, 14)}; }

LineNameRecord parseLineNameRecord(std::string_view record) { return {trimmedText(record, 1, 12)}; }

LineBeginRecord parseLineBeginRecord(std::string_view record) { return {realField(record, 1, 11)}; }

LineDirectionRecord parseLineDirectionRecord(std::string_view record)
{
    return {column(record, 1), realField(record, 8, 11)};
}

LineDateRecord parseLineDateRecord(std::string_view record)
{
    const std::string d = text(record, 1, 17);
    // The size is tested first, so the eight digits and d[8] exist when they are looked at. The
    // time after the space is not checked, just copied.
    const bool shaped = d.size() == 17 &&
                        std::all_of(d.begin(), d.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }) &&
                        d[8] == ' ';
    if (!shaped)
        return {std::string(trimmedView(d))};
    return {d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4) + " " + d.substr(9, 8)};
}

ReadingRecord parseReadingRecord(std::string_view record) { return {record.substr(0, 12), tickField(record)}; }

StationRecord parseStationRecord(std::string_view record) { return {realField(record, 1, 11)}; }

TimeMarkRecord parseTimeMarkRecord(std::string_view record) { return {tickField(record)}; }

EventRecord parseEventRecord(std::string_view record)
{
    // substr(1) would throw on an empty record. The text is a view, so it lasts no longer than the
    // caller's record buffer.
    return {record.empty() ? std::string_view() : record.substr(1, 11), tickField(record)};
}

SentenceTrailerRecord parseSentenceTrailerRecord(std::string_view record)
{
    return {column(record, 7), tickField(record)};
}

BarRecord parseBarRecord(std::string_view record) { return {column(record, 1), realField(record, 2, 14)}; }

} // namespace z31
