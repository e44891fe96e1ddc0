// Comma tokens of an NMEA sentence, and the lenient number reading applied to them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

// Token numbering follows the receiver manuals: token 1 is the address field before
// the first comma ("$GPGGA"), token n the text between the (n-1)-th and n-th comma.
// The last token runs to the end of the line, checksum suffix ("*70") included.
// Token n exists when the line has at least n-1 commas; an existing token may be empty.
class CommaTokens {
public:
    explicit CommaTokens(std::string line);

    // Number of existing tokens: commas + 1.
    int count() const { return static_cast<int>(starts_.size()); }
    bool exists(int n) const { return n >= 1 && n <= count(); }
    // Text of token n; a token that does not exist reads as empty text.
    std::string_view text(int n) const;
    // Text of token n, or nothing when it does not exist.
    std::optional<std::string_view> find(int n) const;

    const std::string& line() const { return line_; }

private:
    std::string line_;
    std::vector<std::size_t> starts_; // offset of each token's first character
};

// One-off lookup without keeping the split: the token's text, or nothing.
std::optional<std::string> commaToken(std::string_view line, int n);

// Numbers are read leniently, as the receivers' text may be anything: leading blanks,
// an optional sign and the longest decimal prefix count; text without digits reads
// as 0. Only plain decimal forms are accepted ("nan", "inf" and hex read as 0), and a
// value beyond the double range reads as 0, so a field never turns into NaN.
int readInt(std::string_view text);
double readNumber(std::string_view text);

} // namespace z31
