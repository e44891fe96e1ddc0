#include "SimNmea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace z31::sim {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Satellites the receiver tracks, in the order they drop out of the solution.
constexpr std::array<int, 16> SATELLITE_PRNS{2, 5, 6, 9, 12, 13, 17, 19, 20, 25, 28, 29, 30, 14, 24, 15};

// Degrees to (d)ddmm.mmmmmmmm: the minutes are rounded as integers of 1e-8
// minute first, so 59.999999999 minutes carries into the degrees instead of
// printing "60.00000000".
std::string angleText(double degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    const long long units = std::llround(a * 60.0 * 1e8); // 1e-8 minutes
    const long long perDegree = 60LL * 100000000LL;
    const long long whole = units / perDegree;
    const long long minuteUnits = units % perDegree;
    char text[40];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%08lld", degreeDigits, whole, minuteUnits / 100000000LL,
                  minuteUnits % 100000000LL);
    return text;
}

std::string format(const char* fmt, double v)
{
    char text[40];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

std::vector<std::string> ggaGsaEpoch(const SimFix& fix) { return {ggaBody(fix), gsaBody(fix)}; }
std::vector<std::string> ggaEpoch(const SimFix& fix) { return {ggaBody(fix)}; }

// Later kinds are further rows; the reader tells them apart by the sentence
// identifier and the field map of its own table.
constexpr std::array<NmeaKind, 2> KINDS{{
    {0, "GGA/GSA", ggaGsaEpoch},
    {1, "GGA", ggaEpoch},
}};

} // namespace

SimFix receiverFix(const SimWalker& walker, const Geodetic& origin, double simSeconds, double utcStartSeconds)
{
    const WalkPoint p = walker.at(simSeconds);
    SimFix f;
    f.utcSeconds = std::fmod(utcStartSeconds + std::max(0.0, simSeconds), SECONDS_PER_DAY);
    f.east = p.east;
    f.north = p.north;
    f.heading = p.heading;
    f.speed = walker.pattern().speed;
    f.position = localToGeodetic(origin, p.east, p.north);

    // Every five minutes: 30 s of RTK float, later 15 s of plain DGPS, as when
    // the radio link to the base drops out under trees.
    const double cycle = std::fmod(std::max(0.0, simSeconds), 300.0);
    if (cycle >= 120.0 && cycle < 150.0)
        f.quality = 5;
    else if (cycle >= 240.0 && cycle < 255.0)
        f.quality = 2;
    else
        f.quality = 4;

    const double t = simSeconds;
    f.satellites = 12 + static_cast<int>(std::lround(2.0 * std::sin(t / 47.0))) - (f.quality == 2 ? 3 : 0);
    f.hdop = 0.7 + 0.15 * std::sin(t / 31.0) + (f.quality == 2 ? 0.5 : 0.0);
    f.pdop = f.hdop * 1.7;
    f.vdop = std::sqrt(f.pdop * f.pdop - f.hdop * f.hdop);
    f.altitude = 74.0 + 0.04 * p.north + 0.02 * p.east + 0.01 * std::sin(t / 3.0);
    f.geoidSeparation = -34.1;
    f.correctionAge = f.quality == 2 ? 5.0 : 1.0; // RTK corrections every second, DGPS every five
    f.stationId = 133;
    return f;
}

std::uint8_t nmeaChecksum(std::string_view body)
{
    std::uint8_t x = 0;
    for (char c : body)
        x ^= static_cast<std::uint8_t>(c);
    return x;
}

std::string nmeaSentence(std::string_view body, std::uint8_t corruptMask)
{
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", static_cast<unsigned>(nmeaChecksum(body) ^ corruptMask));
    std::string s;
    s.reserve(body.size() + 6);
    s += '$';
    s += body;
    s += tail;
    return s;
}

std::string nmeaTime(double utcSeconds)
{
    long long cs = std::llround(std::max(0.0, utcSeconds) * 100.0) % 8640000LL;
    const long long h = cs / 360000;
    cs %= 360000;
    const long long m = cs / 6000;
    cs %= 6000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld%02lld%02lld.%02lld", h, m, cs / 100, cs % 100);
    return text;
}

std::string nmeaLatitude(double degrees, char& hemisphere)
{
    hemisphere = degrees < 0.0 ? 'S' : 'N';
    return angleText(degrees, 2);
}

std::string nmeaLongitude(double degrees, char& hemisphere)
{
    hemisphere = degrees < 0.0 ? 'W' : 'E';
    return angleText(degrees, 3);
}

std::string ggaBody(const SimFix& fix)
{
    char ns = 'N';
    char ew = 'E';
    const std::string lat = nmeaLatitude(fix.position.latitude, ns);
    const std::string lon = nmeaLongitude(fix.position.longitude, ew);
    const bool differential = fix.quality >= 2;
    char station[8] = "";
    if (differential)
        std::snprintf(station, sizeof station, "%04d", std::clamp(fix.stationId, 0, 1023));
    std::string s = "GPGGA," + nmeaTime(fix.utcSeconds) + ',' + lat + ',' + ns + ',' + lon + ',' + ew + ',';
    s += std::to_string(fix.quality) + ',';
    char sats[8];
    std::snprintf(sats, sizeof sats, "%02d", std::clamp(fix.satellites, 0, 99));
    s += sats;
    s += ',' + format("%.1f", fix.hdop) + ',' + format("%.3f", fix.altitude) + ",M,";
    s += format("%.3f", fix.geoidSeparation) + ",M,";
    s += (differential ? format("%.1f", fix.correctionAge) : std::string()) + ',' + station;
    return s;
}

std::string gsaBody(const SimFix& fix)
{
    std::string s = "GPGSA,A,3,";
    const int used = std::clamp(fix.satellites, 0, 12);
    for (int i = 0; i < 12; ++i) {
        if (i < used) {
            char prn[8];
            std::snprintf(prn, sizeof prn, "%02d", SATELLITE_PRNS[static_cast<std::size_t>(i)]);
            s += prn;
        }
        s += ',';
    }
    s += format("%.1f", fix.pdop) + ',' + format("%.1f", fix.hdop) + ',' + format("%.1f", fix.vdop);
    return s;
}

std::span<const NmeaKind> nmeaKinds() { return KINDS; }

const NmeaKind* findNmeaKind(int kind)
{
    for (const NmeaKind& k : KINDS)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace z31::sim
