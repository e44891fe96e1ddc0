// Comma tokens and the lenient number reading of NMEA fields.
#include "gps/CommaTokens.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace z31 {
namespace {

// Checks how a comma-separated line is split and how its fields are turned into numbers. One table
// of lines and token numbers runs through both the CommaTokens class and the one-off commaToken
// function, which must agree on tokens that exist, are empty or are absent. Two further tables pin
// the number readers, which take the longest usable decimal prefix and give 0 when there is none.
struct TokenCase {
    const char* name;
    std::string line;
    int n;
    std::optional<std::string> expected; // nothing: the token does not exist
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class CommaTokenCases : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CommaTokenCases, ClassAndOneOffLookupAgree)
{
    const TokenCase& c = GetParam();
    const CommaTokens tokens(c.line);
    EXPECT_EQ(tokens.exists(c.n), c.expected.has_value());
    // An absent token and an empty one both give "" here; only exists() and the optional results
    // tell them apart.
    EXPECT_EQ(std::string(tokens.text(c.n)), c.expected.value_or(""));
    const std::optional<std::string_view> found = tokens.find(c.n);
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, c.expected);
    EXPECT_EQ(commaToken(c.line, c.n), c.expected);
}

// Fourteen commas make fifteen tokens: number 14 is the empty one between the last two commas, and
// number 15 is "*70".
const std::string GGA = "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70";

// The case names become test names, so they must be unique and contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CommaTokenCases,
    ::testing::Values(
        TokenCase{"AddressFieldIsTokenOne", GGA, 1, "$GPGGA"}, TokenCase{"TimeIsTokenTwo", GGA, 2, "133524"},
        TokenCase{"Satellites", GGA, 8, "11"}, TokenCase{"ExistingEmptyBeforeLast", GGA, 14, ""},
        TokenCase{"LastTokenKeepsChecksum", GGA, 15, "*70"}, TokenCase{"BeyondTheLastComma", GGA, 16, std::nullopt},
        TokenCase{"ZeroIsNoToken", GGA, 0, std::nullopt}, TokenCase{"NegativeIsNoToken", GGA, -3, std::nullopt},
        TokenCase{"TrailingCommaMakesEmptyToken", "a,b,", 3, ""},
        TokenCase{"LineWithoutCommaIsTokenOne", "$GPTXT", 1, "$GPTXT"},
        TokenCase{"LineWithoutCommaHasNoTokenTwo", "$GPTXT", 2, std::nullopt},
        TokenCase{"EmptyLineHasEmptyTokenOne", "", 1, ""}, TokenCase{"OnlyCommas", ",,", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommaTokens, CountIsCommasPlusOne)
{
    EXPECT_EQ(CommaTokens(GGA).count(), 15);
    EXPECT_EQ(CommaTokens("").count(), 1);
}

struct NumberCase {
    const char* text;
    double expected;
};

TEST(ReadNumber, LenientDecimalPrefix)
{
    // An exponent counts only when digits follow it: "1e3" is 1000, while "12e+" stops at 12. A
    // value too large for a double gives 0.
    const std::vector<NumberCase> cases = {
        {"2.0", 2.0},
        {"+000.1", 0.1},
        {"  12.5", 12.5},
        {".5940", 0.594},
        {"-35.4", -35.4},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"12E", 12.0},
        {"12e+", 12.0},
        {"4336.5940*70", 4336.594},
        {"7M", 7.0},
        // Not a number: 0, never NaN or infinity.
        {"", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"1e999", 0.0},
        {"0x10", 0.0}, // hex is not a receiver's number: "0" then junk
    };
    for (const NumberCase& c : cases)
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadInt, LenientDecimalPrefix)
{
    // Unlike readNumber, a value out of range is held at INT_MAX or INT_MIN. A leading zero does
    // not mean octal, so "08" is 8, and "2.9" is cut to 2, not rounded.
    const std::vector<std::pair<const char*, int>> cases = {
        {"11", 11},
        {"08", 8},
        {" 7x", 7},
        {"-3", -3},
        {"+4", 4},
        {"2.9", 2},
        {"", 0},
        {"x1", 0},
        {"*70", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(readInt(text), expected) << '"' << text << '"';
}

} // namespace
} // namespace z31
