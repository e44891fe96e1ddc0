#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;

namespace {

// The formats the program's texts use, each with what it prints.
struct FormatCase {
    std::string printed;
    const char* expected;
};

TEST(TextFormat, PrintsTheFormatsOfTheProgramsTexts)
{
    const FormatCase cases[] = {
        {format("B: %8.2f", 12.345), "B:    12.35"},
        {format("%-11.2f|", -3.5), "-3.50      |"},
        {format("Gain: %5d", 3), "Gain:     3"},
        {format("Map Size:%5ld %s", 40L, "m"), "Map Size:   40 m"},
        {format("Port COM%lld does not exists", 6LL), "Port COM6 does not exists"},
        {format("%s\r\n%s", "Invalid File Format.", "The file will be closed."),
         "Invalid File Format.\r\nThe file will be closed."},
        {format("%05.1f", 7.26), "007.3"},
        {format("%02d", 7), "07"},
        {format("no arguments"), "no arguments"},
        {format("%s", ""), ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

// Texts longer than the first pass's buffer come out whole, not cut at it.
TEST(TextFormat, LongTextsComeOutWhole)
{
    for (const std::size_t length : {255u, 256u, 257u, 1000u, 5000u}) {
        const std::string word(length, 'x');
        const std::string text = format("<%s>", word.c_str());
        ASSERT_EQ(text.size(), length + 2) << length;
        EXPECT_EQ(text, "<" + word + ">") << length;
    }
    // A huge number prints all its digits.
    EXPECT_EQ(format("%.0f", 1e300).size(), 301u);
}

} // namespace
