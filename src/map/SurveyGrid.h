// The points of a whole survey file for the gridder (grid/Gridding): every
// reading placed on its GPS track (as the export places it) becomes a grid
// point of the channel shown. Battery frames and readings with no GPS place
// are left out.
//
// The gridder's line spacing is the spacing of the passes walked, and one
// survey line is often walked back and forth in many passes; so a line's
// readings start a new pass where the walk turns back (heading more than
// 90 degrees from the pass's own, measured over PASS_TURN_METRES of walk).
#pragma once

#include "grid/Gridding.h"

#include <filesystem>

namespace z31 {

inline constexpr double PASS_TURN_METRES = 2.0;

struct SurveyGridPoints {
    bool opened = false;
    std::string error;
    std::vector<GridPoint> points; // map units, the channel's value, the pass's number in file order
    long readings = 0;             // readings of the file, battery frames left out
};

// `inphase`: the inphase channel, else the conductivity.
SurveyGridPoints surveyGridPoints(const std::filesystem::path& file, bool inphase);

} // namespace z31
