/*
 * Computes what the simulated instrument measures at a spot and wraps it into EM31 frames.
 * walkFrame turns a frame index into a time, asks the walker for its position then, samples
 * fieldAt there, adds noise and hands the values to readingFrame; some indices give a battery
 * frame instead. Nothing is stored between calls except the state of the caller's random
 * generator.
 */
#include "SimField.h"

#include "SimEm31.h"

#include <algorithm>
#include <cmath>

namespace z31::sim {

namespace {

// Peaks at 1 in the centre, without normalising, so the factor in front is the body's full height
// in mS/m.
double gaussian(double dx, double dy, double sigma) { return std::exp(-(dx * dx + dy * dy) / (2.0 * sigma * sigma)); }

// Distance in metres from (x, y) to the segment (x0, y0)-(x1, y1).
double distanceToSegment(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    // Zero length would divide by zero, so t = 0 measures to the start point.
    double t = len2 > 0.0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (x0 + t * dx);
    const double ey = y - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

FieldValue fieldAt(double east, double north)
{
    const double background =
        22.0 + 5.0 * std::sin(east / 13.0) + 4.0 * std::cos(north / 9.0) + 0.2 * std::clamp(north, -10.0, 50.0);
    const double conductiveBody = 52.0 * gaussian(east - 12.0, north - 28.0, 4.0);
    const double resistiveLens = -22.0 * gaussian(east - 30.0, north - 12.0, 5.0);
    const double pipeDistance = distanceToSegment(east, north, 0.0, 5.0, 40.0, 35.0);
    const double pipe = std::exp(-(pipeDistance * pipeDistance) / (2.0 * 0.9 * 0.9));

    FieldValue v;
    // Over metal the apparent conductivity dips while the inphase rises sharply.
    v.conductivity = std::max(2.0, background + conductiveBody + resistiveLens - 6.0 * pipe);
    v.inphase = 0.4 + 0.15 * std::sin(north / 7.0) + 0.015 * conductiveBody + 9.0 * pipe;
    return v;
}

std::string walkFrame(const SimWalker& walker, std::uint64_t index, bool vertical, double fieldScale,
                      std::mt19937_64& rng)
{
    const double t = double(index) * EM31_FRAME_PERIOD_S;
    // The first battery frame is index 149, about 14.2 s into the walk; returning here leaves the
    // generator untouched.
    if (index % BATTERY_FRAME_EVERY == BATTERY_FRAME_EVERY - 1)
        return batteryFrame(12.6 - t * 2e-5, 12.2 - t * 2e-5, vertical); // a day's work drains them slowly
    const WalkPoint p = walker.at(t);
    const FieldValue v = fieldAt(p.east * fieldScale, p.north * fieldScale);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double conductivity = v.conductivity + 0.08 * noise(rng);
    const double inphase = v.inphase + 0.01 * noise(rng);
    // The operator presses the marker button as each line starts.
    const bool marker = !p.turning && p.alongLine < 0.6;
    return readingFrame(conductivity, inphase, vertical, marker);
}

} // namespace z31::sim
