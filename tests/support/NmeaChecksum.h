// A sentence as a receiver sends it: "$", the body, "*" and the checksum (the
// XOR of the body's bytes in two hexadecimal digits), without a line end; and
// an angle as the sentence's fields carry it.
#pragma once

#include <cmath>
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

// Degrees as NMEA writes them: `degreeDigits` digits of whole degrees, then
// the minutes with eight decimals ("4523.25600000"); the sign goes in the
// hemisphere field.
inline std::string nmeaAngle(double degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    const int whole = static_cast<int>(a);
    char text[40];
    std::snprintf(text, sizeof text, "%0*d%011.8f", degreeDigits, whole, (a - whole) * 60.0);
    return text;
}

} // namespace z31::test
