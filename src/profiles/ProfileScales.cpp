/*
 * Converts readings to pixel rows for the curve and bar windows. profileScalesFor() prepares
 * factors, grids and the zero segment; profilePoints() then applies the factors to a reading,
 * taking the scale maxima from the configuration again. The scales must therefore be rebuilt
 * whenever those limits change, or rows and grid lines disagree.
 */
#include "profiles/ProfileScales.h"

#include "config/SettingValues.h"

#include <cmath>

namespace z31 {

namespace {

} // namespace

double profileScaleFactor(int pixels, double scaleMin, double scaleMax)
{
    // Equal limits divide by zero, giving infinity or NaN, and both become 0. A scale of -50..150
    // on 200 pixels gives 1 pixel per unit.
    const double f = pixels / (scaleMax - scaleMin);
    return std::isfinite(f) ? f : 0.0;
}

ProfileScales profileScalesFor(const SurveyConfig& cfg, int curveHeight, int barHeight)
{
    ProfileScales s;
    s.curveHeight = curveHeight;
    s.barHeight = barHeight;
    s.curveScaleConductivity = profileScaleFactor(curveHeight, cfg.conductivityMin, cfg.conductivityMax);
    s.curveScaleInphase = profileScaleFactor(curveHeight, cfg.inphaseMin, cfg.inphaseMax);
    s.barScaleConductivity = profileScaleFactor(barHeight, cfg.conductivityMin, cfg.conductivityMax);
    s.barScaleInphase = profileScaleFactor(barHeight, cfg.inphaseMin, cfg.inphaseMax);

    // The grid follows the grid-line setting, while the zero segment below follows the component
    // shown, so the two can be on different scales. The factors above must be ready first.
    if (cfg.gridLinesFor == GRID_LINES_FOR_INPHASE)
        s.curveGrid.sign =
            computeGridTable(s.curveGrid.table, curveHeight, cfg.inphaseMin, cfg.inphaseMax, s.curveScaleInphase);
    else
        s.curveGrid.sign = computeGridTable(s.curveGrid.table, curveHeight, cfg.conductivityMin, cfg.conductivityMax,
                                            s.curveScaleConductivity);
    s.barGridConductivity.sign = computeGridTable(s.barGridConductivity.table, barHeight, cfg.conductivityMin,
                                                  cfg.conductivityMax, s.barScaleConductivity);
    s.barGridInphase.sign =
        computeGridTable(s.barGridInphase.table, barHeight, cfg.inphaseMin, cfg.inphaseMax, s.barScaleInphase);

    const bool inphase = cfg.component == COMPONENT_INPHASE;
    const double zeroMin = inphase ? cfg.inphaseMin : cfg.conductivityMin;
    const double zeroMax = inphase ? cfg.inphaseMax : cfg.conductivityMax;
    // The row may lie outside the window: 50..150 on 200 pixels has factor 2, which puts zero at
    // row 300.
    s.curveZeroRow = profileRow(zeroMax, 0.0, inphase ? s.curveScaleInphase : s.curveScaleConductivity);
    s.curveZeroIsZeroLine = zeroMin < 0 && zeroMax > 0;
    return s;
}

ProfilePoints profilePoints(const ProfileSlots& slots, const ProfileScales& s, const SurveyConfig& cfg)
{
    ProfilePoints p;
    for (std::size_t e = 0; e < CURVE_ENTRIES; ++e) {
        // Entries 0 and 1 are conductivity, 2 and 3 inphase; subtracting BAR_SLOTS turns the
        // latter into bar slots 0 and 1.
        const bool conductivity = e < BAR_SLOTS;
        // An invalid slot is computed from the cleared value, as the decoder leaves it.
        const double v = slots.valid[e] ? slots.value[e] : 0.0;
        p.curveValid[e] = slots.valid[e];
        p.curveRow[e] = conductivity ? profileRow(cfg.conductivityMax, v, s.curveScaleConductivity)
                                     : profileRow(cfg.inphaseMax, v, s.curveScaleInphase);
        // The value is scaled a second time because the bar windows have their own height and
        // factor.
        if (conductivity) {
            p.conductivityBarTop[e] = profileRow(cfg.conductivityMax, v, s.barScaleConductivity);
            p.conductivityBarValid[e] = slots.valid[e];
        } else {
            p.inphaseBarTop[e - BAR_SLOTS] = profileRow(cfg.inphaseMax, v, s.barScaleInphase);
            p.inphaseBarValid[e - BAR_SLOTS] = slots.valid[e];
        }
    }
    return p;
}

ProfilePoints readingProfilePoints(const Em31Reading& reading, const ProfileSlots& slots, const ProfileScales& scales,
                                   const SurveyConfig& config)
{
    if (!reading.batteryFrame)
        return profilePoints(slots, scales, config);
    // Fresh slots replace the frame's own, so battery levels are not turned into rows. The flag is
    // what BarDisplay::show() and CurveTrace::advance() test to keep the bars and break the lines.
    ProfilePoints p = profilePoints(ProfileSlots{}, scales, config);
    p.batteryFrame = true;
    return p;
}

} // namespace z31
