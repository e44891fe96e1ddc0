/*
 * Cuts a line at its commas and reads numbers out of the pieces, giving a fallback value instead
 * of an error. The class scans the line once and keeps the token offsets, so repeated lookups need
 * no new scan; the free lookup function walks the commas from the start and returns its own copy.
 * The two number readers share the blank and digit helpers and ignore whatever follows the number.
 */
#include "gps/CommaTokens.h"

#include <charconv>
#include <climits>

namespace z31 {

CommaTokens::CommaTokens(std::string line) : line_(std::move(line))
{
    // The first token needs no comma, so even an empty line has one token. For "$GPGGA,12,,N" the
    // offsets become 0, 7, 10 and 11; token 3 then runs from 10 to 10 and is empty.
    starts_.push_back(0);
    for (std::size_t i = 0; i < line_.size(); ++i) {
        if (line_[i] == ',')
            starts_.push_back(i + 1);
    }
}

std::optional<std::string_view> CommaTokens::find(int n) const
{
    if (!exists(n))
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(n - 1);
    const std::size_t begin = starts_[index];
    // Up to the comma that ends it, or the end of the line for the last token.
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : line_.size();
    // The view points into line_, so it is valid only while this object lives unchanged.
    return std::string_view(line_).substr(begin, end - begin);
}

std::string_view CommaTokens::text(int n) const { return find(n).value_or(std::string_view()); }

std::optional<std::string> commaToken(std::string_view line, int n)
{
    if (n < 1)
        return std::nullopt;
    std::size_t begin = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t comma = line.find(',', begin);
        if (comma == std::string_view::npos)
            return std::nullopt;
        begin = comma + 1;
    }
    const std::size_t end = line.find(',', begin);
    return std::string(line.substr(begin, end == std::string_view::npos ? line.npos : end - begin));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

} // namespace

int readInt(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap sits one above INT_MAX so that "-2147483648" still reaches INT_MIN; applied
        // after each digit, it also keeps the next multiplication within long long.
        if (value > static_cast<long long>(INT_MAX) + 1) // saturate instead of overflowing
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double readNumber(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Stops text such as "-" or "inf" before from_chars, which would accept "inf" as a value.
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it ("12E" reads as 12).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    // from_chars rejects a leading plus, so the parse begins after the sign, which is applied at
    // the end.
    const char* first = text.data() + start;
    const auto [ptr, ec] = std::from_chars(first, text.data() + i, value, std::chars_format::general);
    if (ec != std::errc() || ptr == first)
        return 0.0;
    return negative ? -value : value;
}

} // namespace z31
