// The vertical scales of the profile windows (the curve and the two bar
// windows), their grid tables, and the pixel rows of one reading on them.
#pragma once

#include "config/SurveyConfig.h"
#include "instrument/Em31Reading.h"
#include "profiles/GridTable.h"

#include <array>

namespace z31 {

// The curve entries of this instrument: 0 conductivity (vertical dipole),
// 1 conductivity (horizontal), 2 inphase (vertical), 3 inphase (horizontal).
inline constexpr int CURVE_ENTRIES = 4;
// The two bar slots of a bar window: 0 vertical, 1 horizontal dipole.
inline constexpr int BAR_SLOTS = 2;

// A grid table with the sign flag of its scale.
struct ProfileGrid {
    GridTable table{};
    int sign = SCALE_POSITIVE;
};

struct ProfileScales {
    int curveHeight = 0; // pixels of the curve's drawing area
    int barHeight = 0;   // pixels of each bar window's drawing area
    // Pixels per unit (mS/m or ppt); 0 for a scale whose minimum equals its
    // maximum (or is not finite), so its values all land on the top row.
    double curveScaleConductivity = 0.0;
    double curveScaleInphase = 0.0;
    double barScaleConductivity = 0.0;
    double barScaleInphase = 0.0;
    // For the quantity chosen by "Display Grid Lines for:".
    ProfileGrid curveGrid;
    ProfileGrid barGridConductivity;
    ProfileGrid barGridInphase;
    // The short zero segment the live curve draws with every reading: on the
    // scale of the component shown (inphase for component Inphase, else
    // conductivity); the zero-line pen only when that scale spans zero.
    int curveZeroRow = 0;
    bool curveZeroIsZeroLine = false;
};

// Pixels per unit of a scale on a window `pixels` high: pixels / (max - min),
// or 0 when that is not a finite number.
double profileScaleFactor(int pixels, double scaleMin, double scaleMax);

// The scale factors and the three grid tables for the current settings and
// window heights. Run at start-up and whenever the scales, the layout or the
// grid choice change.
ProfileScales profileScalesFor(const SurveyConfig& config, int curveHeight, int barHeight);

// One reading on the profile windows: pixel rows, 0 at the top, truncated.
// An entry whose slot is not valid is not drawn.
struct ProfilePoints {
    std::array<int, CURVE_ENTRIES> curveRow{};
    std::array<bool, CURVE_ENTRIES> curveValid{};
    std::array<int, BAR_SLOTS> conductivityBarTop{};
    std::array<bool, BAR_SLOTS> conductivityBarValid{};
    std::array<int, BAR_SLOTS> inphaseBarTop{};
    std::array<bool, BAR_SLOTS> inphaseBarValid{};
    // The frame carried battery levels: nothing of it is a profile value, the
    // bars keep what they show and the curve starts new lines after it.
    bool batteryFrame = false;
};

// The rows of the profile slots as they stand (the values of a battery frame
// would be taken for readings: use readingProfilePoints for a decoded frame).
ProfilePoints profilePoints(const ProfileSlots& slots, const ProfileScales& scales, const SurveyConfig& config);

// The rows of a decoded reading; a battery frame gives no valid entry.
ProfilePoints readingProfilePoints(const Em31Reading& reading, const ProfileSlots& slots, const ProfileScales& scales,
                                   const SurveyConfig& config);

} // namespace z31
