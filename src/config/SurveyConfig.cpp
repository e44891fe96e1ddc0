#include "config/SurveyConfig.h"

#include "config/ConfigLists.h"
#include "platform/Paths.h"

#include <climits>
#include <cmath>

namespace z31 {

std::string defaultFolder() { return Paths::defaultDataFolder(); }

SurveyConfig& config()
{
    static SurveyConfig instance;
    return instance;
}

namespace {

// trunc(x) as an int for any double: NaN and values below lo give lo, values
// above INT_MAX give INT_MAX, so the conversion is always defined.
int truncClamped(double x, int lo)
{
    if (!(x >= static_cast<double>(lo)))
        return lo;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(x);
}

} // namespace

int framesPerReadingFor(double readingPeriodS)
{
    // Round to the nearest whole frame; a reading needs at least one frame.
    return truncClamped(readingPeriodS * 1000.0 / EM31_FRAME_PERIOD_MS + 0.5, 1);
}

int readingIntervalMsFor(double readingPeriodS) { return truncClamped(readingPeriodS * 1000.0, 0); }

double colourStepFor(double scaleMin, double scaleMax)
{
    const double width = scaleMax - scaleMin;
    if (width == 0.0)
        return 0.0;
    const double step = COLOUR_CLASSES / width;
    // A NaN or infinite step would poison every colour class computed from it.
    return std::isfinite(step) ? step : 0.0;
}

void updateColourSteps(SurveyConfig& cfg)
{
    cfg.conductivityStep = colourStepFor(cfg.conductivityMin, cfg.conductivityMax);
    cfg.inphaseStep = colourStepFor(cfg.inphaseMin, cfg.inphaseMax);
}

void updateReadingTiming(SurveyConfig& cfg)
{
    cfg.readingIntervalMs = readingIntervalMsFor(cfg.readingPeriod);
    cfg.framesPerReading = framesPerReadingFor(cfg.readingPeriod);
}

void updateCursorSizes(SurveyConfig& cfg)
{
    cfg.cursorOuterPixels = cursorOuterPixelsFor(cfg.cursorSize);
    cfg.cursorInnerPixels = cursorInnerPixelsFor(cfg.cursorSize);
}

void updateCursorBand(SurveyConfig& cfg) { cfg.cursorBandPercent = cursorBandPercentFor(cfg.cursorBandIndex); }

void updateSwath(SurveyConfig& cfg)
{
    // The antenna offset shifts the footprint across the track; both extents are
    // used in map units as they stand, whatever mapUnits is.
    const double width = mapSwathWidth(cfg.mapSwathIndex);
    cfg.swathLeft = 0.5 * width + cfg.gpsOffsetX;
    cfg.swathRight = width - cfg.swathLeft;
}

int cursorBandPixels(const SurveyConfig& cfg, int windowPixels)
{
    if (windowPixels <= 0)
        return 0;
    // Integer form of trunc(percent / 100 * size): exact, no rounding surprises.
    const long long px = static_cast<long long>(cursorBandPercentFor(cfg.cursorBandIndex)) * windowPixels / 100;
    return static_cast<int>(px);
}

void recomputeDerived(SurveyConfig& cfg)
{
    updateColourSteps(cfg);
    updateReadingTiming(cfg);
    updateCursorSizes(cfg);
    updateCursorBand(cfg);
    updateSwath(cfg);
}

void initRunValues(SurveyConfig& cfg)
{
    cfg.currentStation = cfg.startStation;
    cfg.setupStartStation = cfg.startStation;
    cfg.stationIncrement = cfg.stationIncrementAuto;
    cfg.runSurveyMode = cfg.surveyMode;
}

void setDefaults(SurveyConfig& cfg)
{
    cfg = SurveyConfig{};
    recomputeDerived(cfg);
    initRunValues(cfg);
}

} // namespace z31
