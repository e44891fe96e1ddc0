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
    // Columns 0..count-1 then back count-1..0: the block is swept east, then west.
    const long period = 2 * count;
    long c = line % period;
    if (c >= count)
        c = period - 1 - c;
    return static_cast<double>(c) * pattern_.lineSpacing;
}

SimWalker::Pattern SimWalker::squarePattern(double side, double seconds)
{
    constexpr double TOWED_SPEED = 5.0; // metres per second
    constexpr double WANTED_LINES = 11.0;
    Pattern p;
    p.lineLength = std::max(0.1, side);
    seconds = std::max(1.0, seconds);
    // n lines and the n - 1 turns between them, each side / (n - 1) long,
    // add up to (n + 1) sides of walking.
    const auto speedFor = [&](double lines) { return (lines + 1.0) * p.lineLength / seconds; };
    if (speedFor(WANTED_LINES) > p.speed)
        p.speed = std::min(speedFor(WANTED_LINES), TOWED_SPEED);
    p.speed = std::max(p.speed, speedFor(2.0));
    const double lines = std::floor(p.speed * seconds / p.lineLength + 1e-9) - 1.0;
    p.lineCount = static_cast<int>(std::clamp(lines, 2.0, 1e6));
    p.lineSpacing = p.lineLength / (p.lineCount - 1);
    return p;
}

WalkPoint SimWalker::at(double seconds) const
{
    const double length = std::max(0.1, pattern_.lineLength);
    const double spacing = std::max(0.0, pattern_.lineSpacing);
    const double distance = std::max(0.0, seconds) * std::max(0.0, pattern_.speed);
    // One line plus the turn onto the next is one segment of the walk.
    const double segment = length + spacing;
    const double k = std::floor(distance / segment);
    const long line = static_cast<long>(k);
    const double r = distance - k * segment;
    const bool northbound = (line % 2) == 0;

    WalkPoint p;
    p.line = line;
    const double east0 = columnEast(line);
    if (r < length || spacing <= 0.0) {
        p.alongLine = std::min(r, length);
        p.north = northbound ? p.alongLine : length - p.alongLine;
        p.east = east0;
        p.heading = northbound ? 0.0 : 180.0;
    } else {
        const double east1 = columnEast(line + 1);
        const double f = (r - length) / spacing;
        p.turning = true;
        p.alongLine = r - length;
        p.north = northbound ? length : 0.0;
        p.east = east0 + (east1 - east0) * f;
        p.heading = east1 > east0 ? 90.0 : east1 < east0 ? 270.0 : (northbound ? 0.0 : 180.0);
    }
    return p;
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
