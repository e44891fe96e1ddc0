// A survey for comparing two ways of replaying a file: lines back and forth
// joined by half-circle turns, readings of changing colour classes between
// the fixes, a GPS gap after which the receiver is found further on, an event
// mark while logging, a pause with a station record and a line change, and a
// last line slanting across the tiles. Positions are map units from the
// origin; the run that walks it supplies each step.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>

namespace z31::test {

struct SurveySteps {
    std::function<void(double de, double dn)> fix;
    std::function<void(int colourClass)> reading; // 0..24
    std::function<void()> go;
    std::function<void()> pause;        // Stand By: the "PAUSED" event
    std::function<void()> standByMarks; // records of Stand By: a station, a new line header
    std::function<void()> eventMark;    // an event recorded while logging
    std::function<void(double seconds)> wait;
};

inline void walkReviewSurvey(const SurveySteps& s)
{
    int k = 0;
    const auto to = [&](double e, double n) {
        for (int r = 0; r < 1 + k % 3; ++r)
            s.reading((k * 7 + r * 3) % 25);
        ++k;
        s.fix(e, n);
    };
    const auto line = [&](double e, double from, double until, double step) {
        for (double n = from; step > 0 ? n <= until : n >= until; n += step)
            to(e, n);
    };
    // A half circle of radius 3 from (e0, n) to (e0 + 6, n), over the north
    // (up) or the south.
    const auto turn = [&](double e0, double n, bool up) {
        for (int d = 30; d < 180; d += 30) {
            const double a = d * std::numbers::pi / 180.0;
            to(e0 + 3.0 - 3.0 * std::cos(a), n + (up ? 3.0 : -3.0) * std::sin(a));
        }
    };

    s.fix(0.0, 0.0);
    s.go();
    line(0.0, 1.5, 30.0, 1.5);
    turn(0.0, 30.0, true);
    line(6.0, 30.0, 13.5, -1.5);
    s.eventMark();
    line(6.0, 12.0, 10.5, -1.5);
    s.wait(8.0); // no fix for 8 s; the receiver comes back 4.5 units on
    line(6.0, 6.0, 0.0, -1.5);
    turn(6.0, 0.0, false);
    line(12.0, 0.0, 15.0, 1.5);
    s.pause();
    s.fix(12.0, 16.0);
    s.standByMarks();
    s.fix(12.0, 16.5);
    s.go();
    line(12.0, 17.0, 30.0, 1.5);
    turn(12.0, 30.0, true);
    for (int i = 0; i <= 20; ++i)
        to(18.0 + 0.4 * i, 30.0 - 1.5 * i); // slanting south-east
}

} // namespace z31::test
