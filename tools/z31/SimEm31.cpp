/*
 * Builds the byte frames a simulated EM31-MK2 sends and answers its two-byte commands. A frame
 * builder settles the status byte first, because its low bits fix the scale that turns a value
 * into a five-character count; the scales are below zero, so positive values give negative counts.
 * The frame functions keep no state, while CommandListener carries a half-received command from
 * one feed call to the next.
 */
#include "SimEm31.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31::sim {

namespace {
constexpr long FULL_SCALE_COUNTS = 4000;
constexpr long MAX_COUNT = 9999; // what five characters hold with a sign

long toCount(double value, double scale)
{
    const double c = std::round(value / scale);
    if (!(c == c)) // NaN
        return 0;
    // Clamping comes before the cast, since converting a double outside long's range is undefined.
    return static_cast<long>(std::clamp(c, -double(MAX_COUNT), double(MAX_COUNT)));
}
} // namespace

unsigned rangeCodeFor(double conductivity)
{
    const double a = std::fabs(conductivity);
    if (a < FULL_SCALE_COUNTS * 0.0025)
        return RANGE_CODE_10;
    if (a < FULL_SCALE_COUNTS * 0.025)
        return RANGE_CODE_100;
    return RANGE_CODE_1000;
}

double rangeScale(unsigned rangeCode)
{
    switch (rangeCode & 7u) {
    case 0:
    case 6: return -0.25;
    case 4: return -0.025;
    default: return -0.0025;
    }
}

std::string fiveCharCount(long count)
{
    count = std::clamp(count, -MAX_COUNT, MAX_COUNT);
    char text[16];
    std::snprintf(text, sizeof text, "%05ld", count);
    return text;
}

std::string readingFrame(double conductivity, double inphase, bool vertical, bool marker)
{
    const unsigned code = rangeCodeFor(conductivity);
    const unsigned status = code | (vertical ? STATUS_VERTICAL : 0u) | (marker ? STATUS_MARKER : 0u);
    std::string frame = "T";
    frame += static_cast<char>(status);
    // 25 mS/m takes code 4, so 25 / -0.025 is sent as "-1000".
    frame += fiveCharCount(toCount(conductivity, rangeScale(code)));
    frame += fiveCharCount(toCount(inphase, INPHASE_SCALE));
    frame += '\r';
    return frame;
}

std::string batteryFrame(double volts1, double volts2, bool vertical)
{
    // 0x10 | 0x03: bit 4 has no meaning to the decoder; with the vertical
    // dipole this is the printable "3" the instrument sends.
    const unsigned status = 0x10u | 0x03u | (vertical ? STATUS_VERTICAL : 0u);
    // The low three bits are 3, hence -0.0025: 12.6 V becomes "-5040".
    const double scale = rangeScale(status);
    std::string frame = "T";
    frame += static_cast<char>(status);
    frame += fiveCharCount(toCount(volts1, scale));
    frame += fiveCharCount(toCount(volts2, scale));
    frame += '\r';
    return frame;
}

std::string CommandListener::feed(const std::uint8_t*, std::size_t size, double now)
{
    std::string answer;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes of one call share `now`, so the timeout concerns a byte kept from an earlier call.
        // Five fresh bytes give "OKOK" and leave one waiting.
        if (haveFirst_ && now - firstTime_ > pairTimeoutS_)
            haveFirst_ = false;
        if (!haveFirst_) {
            haveFirst_ = true;
            firstTime_ = now;
            continue;
        }
        haveFirst_ = false;
        ++answered_;
        answer += "OK";
    }
    return answer;
}

} // namespace z31::sim
