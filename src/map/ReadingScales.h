// The two readings scales as the Readings Scales dialog edits them: a typed
// limit that keeps its scale ordered is taken at once (the colour bar shows
// it), and OK repairs an inverted scale (maximum = minimum + 100).
#pragma once

#include "config/SurveyConfig.h"

#include <array>
#include <string>

namespace z31 {

// Conductivity minimum, maximum, inphase minimum, maximum.
using ReadingScaleLimits = std::array<double, 4>;

ReadingScaleLimits readingScaleLimits(const SurveyConfig& cfg);
// The record with these limits, for a preview.
SurveyConfig withReadingScaleLimits(SurveyConfig cfg, const ReadingScaleLimits& limits);

// A limit typed into `field` (0..3): taken when it differs from the limit and
// keeps its scale ordered. True when taken.
bool takeTypedLimit(ReadingScaleLimits& limits, int field, double typed);

// The four edit boxes' texts on OK.
struct ReadingScalesValues {
    std::array<std::string, 4> texts;
};

// The limits OK stores: each pair read as dialog numbers, an inverted or
// empty scale becoming minimum .. minimum + 100.
ReadingScaleLimits limitsOnOk(const ReadingScalesValues& values);

// Stores limitsOnOk and returns the change mask: CHANGED_READING_SCALES when
// any limit moved, CHANGED_COLOUR_SCALE when a limit of the colour map shown
// (colourMapView) moved.
int applyReadingScales(SurveyConfig& cfg, const ReadingScalesValues& values);

} // namespace z31
