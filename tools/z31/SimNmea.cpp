#include "SimNmea.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace z31::sim {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Satellites the receiver tracks, in the order they drop out of the solution.
constexpr std::array<int, 16> SATELLITE_PRNS{2, 5, 6, 9, 12, 13, 17, 19, 20, 25, 28, 29, 30, 14, 24, 15};

// Degrees to (d)ddmm.mm...: the minutes are rounded as integers of their last
// decimal first, so 59.999999999 minutes carries into the degrees instead of
// printing "60.00000000".
std::string angleText(double degrees, int degreeDigits, int decimals)
{
    decimals = std::clamp(decimals, 1, 8);
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double a = std::fabs(degrees);
    const long long units = std::llround(a * 60.0 * static_cast<double>(scale));
    const long long perDegree = 60LL * scale;
    const long long whole = units / perDegree;
    const long long minuteUnits = units % perDegree;
    char text[96];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%0*lld", degreeDigits, whole, minuteUnits / scale, decimals,
                  minuteUnits % scale);
    return text;
}

// Receivers number their fix qualities differently; the simulator thinks in
// GGA's (1 autonomous, 2 DGPS, 4 RTK fixed, 5 RTK float).
int posMode(int ggaQuality) // $PASHR,POS: 0 autonomous, 1 differential, 2 RTK float, 3 RTK fixed
{
    switch (ggaQuality) {
    case 2: return 1;
    case 4: return 3;
    case 5: return 2;
    default: return 0;
    }
}
int llkQuality(int ggaQuality) // $GPLLK: 1 autonomous, 2 RTK float, 3 RTK fixed, 5 DGPS
{
    switch (ggaQuality) {
    case 2: return 5;
    case 4: return 3;
    case 5: return 2;
    default: return 1;
    }
}
int llqQuality(int ggaQuality) // $GPLLQ: 1 GPS navigation fix, 2 DGPS (and float), 3 RTK fixed
{
    return ggaQuality == 4 ? 3 : ggaQuality == 1 ? 1 : 2;
}
int ggkQuality(int ggaQuality) // $PTNL,GGK: 1 autonomous, 2 RTK float, 3 RTK fixed, 4 DGPS
{
    switch (ggaQuality) {
    case 2: return 4;
    case 4: return 3;
    case 5: return 2;
    default: return 1;
    }
}

std::string dateText(const SimFix& fix, bool monthFirst)
{
    char text[16];
    const int yy = ((fix.year % 100) + 100) % 100;
    std::snprintf(text, sizeof text, "%02d%02d%02d", std::clamp(monthFirst ? fix.month : fix.day, 0, 99),
                  std::clamp(monthFirst ? fix.day : fix.month, 0, 99), yy);
    return text;
}

std::string twoDigits(int v) { return format("%02d", std::clamp(v, 0, 99)); }

std::string latLonFields(const SimFix& fix, int decimals)
{
    char ns = 'N';
    char ew = 'E';
    const std::string lat = nmeaLatitude(fix.position.latitude, ns, decimals);
    const std::string lon = nmeaLongitude(fix.position.longitude, ew, decimals);
    return lat + ',' + ns + ',' + lon + ',' + ew;
}

std::vector<std::string> ggaGsaEpoch(const SimFix& f, const NmeaStyle&) { return {ggaBody(f), gsaBody(f)}; }
std::vector<std::string> ggaEpoch(const SimFix& f, const NmeaStyle&) { return {ggaBody(f)}; }
std::vector<std::string> posEpoch(const SimFix& f, const NmeaStyle&) { return {posBody(f)}; }
std::vector<std::string> llkEpoch(const SimFix& f, const NmeaStyle&) { return {llkBody(f)}; }
std::vector<std::string> llqEpoch(const SimFix& f, const NmeaStyle&) { return {llqBody(f)}; }
std::vector<std::string> gllEpoch(const SimFix& f, const NmeaStyle&) { return {gllBody(f)}; }
std::vector<std::string> ggkEpoch(const SimFix& f, const NmeaStyle&) { return {ggkBody(f)}; }
std::vector<std::string> pseudoGgaEpoch(const SimFix& f, const NmeaStyle& s) { return {pseudoGgaBody(f, s)}; }
std::vector<std::string> pseudoGllEpoch(const SimFix& f, const NmeaStyle&) { return {pseudoGllBody(f)}; }

// One row per data kind of the program's GPS port dialog; the reader tells
// them apart by the sentence identifier and the field map of its own table.
constexpr std::array<NmeaKind, 9> KINDS{{
    {0, "GGA/GSA", ggaGsaEpoch, true},
    {1, "GGA", ggaEpoch, true},
    {2, "POS", posEpoch, true},
    {3, "LLK", llkEpoch, true},
    {4, "LLQ", llqEpoch, true},
    {5, "GLL", gllEpoch, true},
    {6, "GGK", ggkEpoch, true},
    // Plain total stations' checksums are not checked by the program, but
    // ours are right, as the SLAM variant needs them.
    {7, "RTS pseudo-GGA", pseudoGgaEpoch, true},
    {8, "pseudo-GLL", pseudoGllEpoch, false},
}};

} // namespace

void makePoorFix(SimFix& fix)
{
    fix.quality = 1;
    fix.satellites = 4;
    fix.hdop = 6.0;
    fix.pdop = 7.5;
    fix.vdop = 4.5;
}

SimFix receiverFix(const SimWalker& walker, const Geodetic& origin, double simSeconds, double utcStartSeconds,
                   const AntennaOffset& antenna)
{
    const WalkPoint p = antennaPoint(walker.at(simSeconds), antenna);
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
    // A prism pole sways a little as the operator walks; the SLAM unit loses
    // confidence where the receiver loses its fix.
    f.roll = 1.5 * std::sin(t / 5.0);
    f.pitch = 0.8 * std::sin(t / 7.0);
    f.slamConfidence = f.quality == 4   ? 92 + static_cast<int>(std::lround(4.0 * std::sin(t / 13.0)))
                       : f.quality == 5 ? 40
                                        : 0;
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

std::string nmeaSentenceWithoutChecksum(std::string_view body)
{
    std::string s;
    s.reserve(body.size() + 3);
    s += '$';
    s += body;
    s += "\r\n";
    return s;
}

std::string nmeaLatitude(double degrees, char& hemisphere, int decimals)
{
    hemisphere = degrees < 0.0 ? 'S' : 'N';
    return angleText(degrees, 2, decimals);
}

std::string nmeaLongitude(double degrees, char& hemisphere, int decimals)
{
    hemisphere = degrees < 0.0 ? 'W' : 'E';
    return angleText(degrees, 3, decimals);
}

GridPoint gridPosition(const SimFix& fix) { return {GRID_ORIGIN_NORTHING + fix.north, GRID_ORIGIN_EASTING + fix.east}; }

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

// $PASHR,POS,mode,sats,time,lat,N,lon,W,altitude,,course,speed knots,climb,PDOP,HDOP,VDOP,TDOP,firmware
std::string posBody(const SimFix& fix)
{
    std::string s = "PASHR,POS," + std::to_string(posMode(fix.quality)) + ',' + twoDigits(fix.satellites) + ',';
    s += nmeaTime(fix.utcSeconds) + ',' + latLonFields(fix, 5) + ',';
    s += format("%06.2f", fix.altitude) + ",," + format("%05.1f", fix.heading) + ',';
    s += format("%05.1f", fix.speed * 3600.0 / 1852.0) + ",+000.0,";
    s += format("%.1f", fix.pdop) + ',' + format("%.1f", fix.hdop) + ',' + format("%.1f", fix.vdop) + ",1.0,BQ00";
    return s;
}

// $GPLLK,time,mmddyy,easting,M,northing,M,quality,sats,GDOP,height,M
std::string llkBody(const SimFix& fix)
{
    const GridPoint g = gridPosition(fix);
    std::string s = "GPLLK," + nmeaTime(fix.utcSeconds) + ',' + dateText(fix, true) + ',';
    s += format("%.3f", g.easting) + ",M," + format("%.3f", g.northing) + ",M,";
    s += std::to_string(llkQuality(fix.quality)) + ',' + twoDigits(fix.satellites) + ',';
    s += format("%.1f", std::sqrt(fix.pdop * fix.pdop + 0.8)) + ',' + format("%.3f", fix.altitude) + ",M";
    return s;
}

// $GPLLQ,time,ddmmyy,easting,M,northing,M,quality,sats,coordinate quality (m),height,M
std::string llqBody(const SimFix& fix)
{
    const GridPoint g = gridPosition(fix);
    std::string s = "GPLLQ," + nmeaTime(fix.utcSeconds) + ',' + dateText(fix, false) + ',';
    s += format("%.3f", g.easting) + ",M," + format("%.3f", g.northing) + ",M,";
    s += std::to_string(llqQuality(fix.quality)) + ',' + twoDigits(fix.satellites) + ',';
    const double cq = fix.quality == 4 ? 0.012 : fix.quality == 5 ? 0.25 : 0.8;
    s += format("%.3f", cq * fix.hdop / 0.7) + ',' + format("%.3f", fix.altitude) + ",M";
    return s;
}

// $GPGLL,lat,N,lon,W,time,A,mode (A autonomous, D differential)
std::string gllBody(const SimFix& fix)
{
    return "GPGLL," + latLonFields(fix, 8) + ',' + nmeaTime(fix.utcSeconds) + ",A," + (fix.quality >= 2 ? "D" : "A");
}

// $PTNL,GGK,time,mmddyy,lat,N,lon,W,quality,sats,DOP,EHT height,M
std::string ggkBody(const SimFix& fix)
{
    std::string s = "PTNL,GGK," + nmeaTime(fix.utcSeconds) + ',' + dateText(fix, true) + ',';
    s += latLonFields(fix, 8) + ',' + std::to_string(ggkQuality(fix.quality)) + ',' + twoDigits(fix.satellites);
    s += ',' + format("%.1f", fix.pdop) + ",EHT" + format("%.3f", fix.altitude + fix.geoidSeparation) + ",M";
    return s;
}

// A robotic total station's GGA look-alike: grid northing and easting where
// GGA has latitude and longitude, their unit where GGA has the altitude's.
// With SLAM the confidence, roll, pitch and yaw take the satellites, HDOP,
// geoid separation and correction age places:
//   $GPGGA,time,northing,N,easting,E,4,sats,HDOP,height,unit,0.000,unit,,
//   $GPGGA,time,northing,N,easting,E,4,confidence,roll,height,unit,pitch,unit,yaw,
std::string pseudoGgaBody(const SimFix& fix, const NmeaStyle& style)
{
    const GridPoint g = gridPosition(fix);
    const double perMetre = style.rtsFeet ? 1.0 / 0.3048 : 1.0;
    const std::string unit = style.rtsFeet ? "F" : "M";
    std::string s = "GPGGA," + nmeaTime(fix.utcSeconds) + ',' + format("%.3f", g.northing * perMetre) + ",N,";
    s += format("%.3f", g.easting * perMetre) + ",E,4,";
    if (style.slam) {
        s += twoDigits(fix.slamConfidence) + ',' + format("%.3f", fix.roll) + ',';
        s += format("%.3f", fix.altitude * perMetre) + ',' + unit + ',' + format("%.3f", fix.pitch) + ',' + unit + ',';
        s += format("%.3f", fix.heading) + ',';
    } else {
        s += twoDigits(fix.satellites) + ',' + format("%.1f", fix.hdop) + ',';
        s += format("%.3f", fix.altitude * perMetre) + ',' + unit + ",0.000," + unit + ",,";
    }
    return s;
}

// $GPGLL,lat,N,lon,W,time,A: a total station's geographic output, sent
// without a checksum.
std::string pseudoGllBody(const SimFix& fix)
{
    return "GPGLL," + latLonFields(fix, 8) + ',' + nmeaTime(fix.utcSeconds) + ",A";
}

std::span<const NmeaKind> nmeaKinds() { return KINDS; }

std::string epochText(const NmeaKind& kind, const SimFix& fix, const NmeaStyle& style)
{
    std::string out;
    for (const std::string& body : kind.epochBodies(fix, style))
        out += kind.checksum ? nmeaSentence(body) : nmeaSentenceWithoutChecksum(body);
    return out;
}

const NmeaKind* findNmeaKind(int kind)
{
    for (const NmeaKind& k : KINDS)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace z31::sim
