// One fixed-length survey record under construction. Every record of a data
// file is 26 single-byte characters and a line feed; readers walk the file in
// steps of `recordLength` bytes, so whatever a field prints, the record is cut
// at column 25 and padded with spaces to it.
#pragma once

#include "platform/TextFormat.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace z31 {

inline constexpr std::size_t recordLength = 27;
inline constexpr std::size_t recordTextLength = recordLength - 1; // columns 0..25

class RecordLine {
public:
    RecordLine() = default;
    explicit RecordLine(char kind) { put(kind); }

    RecordLine& put(char c);
    // Appends the bytes as they are; whatever passes column 25 is dropped.
    RecordLine& put(std::string_view text);
    // Exactly `width` characters: the text cut to `width`, or padded with spaces.
    RecordLine& putField(std::string_view text, std::size_t width);
    RecordLine& spaces(std::size_t count);
    // printf into the record; a value wider than its format shifts what follows.
    RecordLine& print(const char* format, ...) Z31_PRINTF_FORMAT(2, 3);
    // printf, keeping at most `maxChars` characters of the result.
    RecordLine& printAtMost(std::size_t maxChars, const char* format, ...) Z31_PRINTF_FORMAT(3, 4);
    // Drops everything after `column`, so a fixed tail can follow at column + 1.
    RecordLine& cutAfter(std::size_t column);

    // The next column to be filled (at most recordTextLength).
    std::size_t column() const { return used_; }
    // The 26 columns, space-padded, and the line feed.
    void appendTo(std::string& out) const;

private:
    std::array<char, recordTextLength> text_{};
    std::size_t used_ = 0;
};

} // namespace z31
