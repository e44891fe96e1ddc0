#include "SimWalker.h"

#include <algorithm>
#include <cmath>

namespace z31::sim {

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_E2 = 0.00669437999014; // first eccentricity squared
} // namespace

double SimWalker::columnEast(long line) const
{
    const long count = std::max(1, pattern_.lineCount);
    if (count == 1)
        return 0.0;
    // Columns 0..count-1 then back count-2..1: the block is swept east, then
    // west, every turn a step to the neighbouring column.
    const long period = 2 * (count - 1);
    long c = line % period;
    if (c >= count)
        c = period - c;
    return static_cast<double>(c) * pattern_.lineSpacing;
}

SimWalker::Pattern SimWalker::squarePattern(double side, double seconds)
{
    constexpr double TOWED_SPEED = 5.0; // metres per second
    constexpr double WANTED_LINES = 11.0;
    Pattern p;
    p.lineLength = std::max(0.1, side);
    seconds = std::max(1.0, seconds);
    // n lines and the n - 1 half circles between them, each of diameter
    // side / (n - 1), add up to n + pi / 2 sides of walking.
    const auto speedFor = [&](double lines) { return (lines + PI / 2.0) * p.lineLength / seconds; };
    if (speedFor(WANTED_LINES) > p.speed)
        p.speed = std::min(speedFor(WANTED_LINES), TOWED_SPEED);
    p.speed = std::max(p.speed, speedFor(2.0));
    const double lines = std::floor(p.speed * seconds / p.lineLength - PI / 2.0 + 1e-9);
    p.lineCount = static_cast<int>(std::clamp(lines, 2.0, 1e6));
    p.lineSpacing = p.lineLength / (p.lineCount - 1);
    return p;
}

WalkPoint SimWalker::at(double seconds) const
{
    const double length = std::max(0.1, pattern_.lineLength);
    const double spacing = std::max(0.0, pattern_.lineSpacing);
    const double distance = std::max(0.0, seconds) * std::max(0.0, pattern_.speed);
    // A single column, or lines on top of each other, leave nothing to turn round.
    const bool turns = spacing > 0.0 && pattern_.lineCount > 1;
    const double radius = spacing / 2.0;
    // One line plus the half circle onto the next is one segment of the walk.
    const double segment = length + (turns ? PI * radius : 0.0);
    const double k = std::floor(distance / segment);
    const long line = static_cast<long>(k);
    const double r = distance - k * segment;
    const bool northbound = (line % 2) == 0;

    WalkPoint p;
    p.line = line;
    const double east0 = columnEast(line);
    if (r < length || !turns) {
        p.alongLine = std::min(r, length);
        p.north = northbound ? p.alongLine : length - p.alongLine;
        p.east = east0;
        p.heading = northbound ? 0.0 : 180.0;
    } else {
        const double east1 = columnEast(line + 1);
        const double sideways = east1 > east0 ? 1.0 : -1.0;
        const double outwards = northbound ? 1.0 : -1.0; // beyond the line's end
        const double angle = (r - length) / radius;      // 0 .. pi round the circle
        p.turning = true;
        p.alongLine = r - length;
        p.east = (east0 + east1) / 2.0 - sideways * radius * std::cos(angle);
        p.north = (northbound ? length : 0.0) + outwards * radius * std::sin(angle);
        // Along the tangent: d(east, north)/d(angle).
        double heading = std::atan2(sideways * std::sin(angle), outwards * std::cos(angle)) * 180.0 / PI;
        if (heading < 0.0)
            heading += 360.0;
        p.heading = heading >= 360.0 ? 0.0 : heading;
    }
    return p;
}

WalkPoint antennaPoint(const WalkPoint& p, const AntennaOffset& offset)
{
    const double h = p.heading * PI / 180.0;
    // Ahead is (sin h, cos h) in (east, north); right is ahead turned 90 degrees clockwise.
    WalkPoint a = p;
    a.east = p.east + offset.ahead * std::sin(h) + offset.right * std::cos(h);
    a.north = p.north + offset.ahead * std::cos(h) - offset.right * std::sin(h);
    return a;
}

Geodetic localToGeodetic(const Geodetic& origin, double east, double north)
{
    const double phi = origin.latitude * PI / 180.0;
    const double s = std::sin(phi);
    const double w = std::sqrt(1.0 - WGS84_E2 * s * s);
    const double meridianRadius = WGS84_A * (1.0 - WGS84_E2) / (w * w * w);
    const double primeRadius = WGS84_A / w;
    const double c = std::max(1e-9, std::cos(phi));
    Geodetic g;
    g.latitude = origin.latitude + north / meridianRadius * 180.0 / PI;
    g.longitude = origin.longitude + east / (primeRadius * c) * 180.0 / PI;
    if (g.longitude > 180.0)
        g.longitude -= 360.0;
    else if (g.longitude < -180.0)
        g.longitude += 360.0;
    return g;
}

} // namespace z31::sim
