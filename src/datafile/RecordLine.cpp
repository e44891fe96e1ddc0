/*
 * Builds one survey record from left to right in a fixed array, with used_ as the next free
 * column. The put, print and spaces calls clip to the room that is left and return the line, so
 * they can be chained in column order. appendTo pads the rest and adds the line feed, which keeps
 * the output at 27 bytes whatever was put in.
 */
#include "datafile/RecordLine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace z31 {

namespace {

// Formats into a small stack buffer. Only the first 26 characters can ever
// reach a record, so a longer result (a huge double) is simply cut here.
std::string_view formatInto(char (&buffer)[64], const char* format, std::va_list args)
{
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0)
        return {};
    // vsnprintf returns the length it wanted, not what it stored: a result of 300 characters
    // leaves 63 in the buffer.
    return {buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)};
}

} // namespace

RecordLine& RecordLine::put(char c)
{
    if (used_ < text_.size())
        text_[used_++] = c;
    return *this;
}

RecordLine& RecordLine::put(std::string_view text)
{
    const std::size_t n = std::min(text.size(), text_.size() - used_);
    std::copy_n(text.data(), n, text_.data() + used_);
    used_ += n;
    return *this;
}

RecordLine& RecordLine::putField(std::string_view text, std::size_t width)
{
    put(text.substr(0, width));
    // The inner min keeps the subtraction from wrapping: a text of 6 in a width of 4 asks for 0
    // spaces, a text of 1 for 3.
    return spaces(width - std::min(text.size(), width));
}

RecordLine& RecordLine::spaces(std::size_t count)
{
    const std::size_t n = std::min(count, text_.size() - used_);
    std::fill_n(text_.data() + used_, n, ' ');
    used_ += n;
    return *this;
}

RecordLine& RecordLine::print(const char* format, ...)
{
    char buffer[64];
    std::va_list args;
    va_start(args, format);
    const std::string_view text = formatInto(buffer, format, args);
    va_end(args);
    return put(text);
}

RecordLine& RecordLine::printAtMost(std::size_t maxChars, const char* format, ...)
{
    char buffer[64];
    std::va_list args;
    va_start(args, format);
    const std::string_view text = formatInto(buffer, format, args);
    va_end(args);
    return put(text.substr(0, maxChars));
}

RecordLine& RecordLine::cutAfter(std::size_t column)
{
    // cutAfter(15) leaves at most columns 0..15 filled; a shorter line is not padded.
    used_ = std::min(used_, column + 1);
    return *this;
}

void RecordLine::appendTo(std::string& out) const
{
    out.append(text_.data(), used_);
    out.append(text_.size() - used_, ' ');
    out.push_back('\n');
}

} // namespace z31
