// A sentence as a receiver sends it: "$", the body, "*" and the checksum (the
// XOR of the body's bytes in two hexadecimal digits), without a line end.
#pragma once

#include <cstdio>
#include <string>

namespace z31::test {

inline std::string withNmeaChecksum(const std::string& body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

} // namespace z31::test
