#include "logging/QualityChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31 {

namespace {

Tick msOf(double seconds) { return static_cast<Tick>(std::lround(std::max(0.0, seconds) * 1000.0)); }

template <typename... Values>
std::string printed(std::string_view format, Values... values)
{
    char text[160];
    std::snprintf(text, sizeof text, format.data(), values...);
    return text;
}

// The status line's three forms of a cause: the brief one gives its first number only.
template <typename First, typename... Rest>
WarningTexts formatted(QualityCause cause, First first, Rest... rest)
{
    const QualityCauseTexts& t = qualityTexts(cause);
    return {printed(t.statusFormat, first, rest...), printed(t.briefFormat, first), std::string(t.tag)};
}

} // namespace

QualityChecks::QualityChecks(const QualitySettings& settings, double swathWidth)
    : settings_(settings),
      gpsPoor_(settings),
      poorTrack_(gpsPoorTrackKeepMs(settings)),
      coverage_(swathWidth, holeWidthFor(settings, swathWidth))
{
    state(QualityCause::TooFast).holdOff = HoldOff(msOf(settings.holdOffFast));
    state(QualityCause::CoverageHole).holdOff = HoldOff(msOf(settings.holdOffHole));
    state(QualityCause::GpsQuality).holdOff = HoldOff(msOf(settings.holdOffGps));
    state(QualityCause::BatteryLow).holdOff = HoldOff(msOf(settings.holdOffBattery));
}

QualityWarning QualityChecks::warn(QualityCause cause, Tick tick, const WarningTexts& texts, bool sound)
{
    CauseState& s = state(cause);
    s.texts = texts;
    s.order = ++order_;
    return QualityWarning{cause, texts.full, qualityTexts(cause).eventText, tick, sound};
}

std::optional<QualityWarning> QualityChecks::update(QualityCause cause, bool active, Tick tick,
                                                    const WarningTexts& texts)
{
    CauseState& s = state(cause);
    if (!active) {
        s.active = false;
        return std::nullopt;
    }
    s.active = true;
    // One warning a hold-off, written and sounded together: a cause that
    // flickers about its threshold (a walk just at the spacing target) comes
    // back within its hold-off as the same warning, shown on the status line
    // but neither written again nor sounded.
    if (!s.holdOff.due(tick))
        return std::nullopt;
    return warn(cause, tick, texts, true);
}

std::optional<QualityWarning> QualityChecks::onReading(Tick tick, double alongTrack)
{
    window_.push_back({tick, alongTrack});
    const Tick windowMs = msOf(settings_.fastWindow);
    while (ticksSince(tick, window_.front().tick) > windowMs)
        window_.pop_front();
    // The track moves at each fix and the readings between fixes share its
    // place, so the spacing is measured from the first reading the track
    // moved at to the last: the readings before the first move belong to a
    // fix interval only partly in the window, and counting their spacings
    // against none of its distance (or its distance against few of them)
    // would make the walk look faster than it is. Two moves at least, so one
    // odd position alone does not warn.
    std::size_t first = 0, last = 0, moves = 0;
    for (std::size_t i = 1; i < window_.size(); ++i)
        if (window_[i].along != window_[i - 1].along) {
            if (moves++ == 0)
                first = i;
            last = i;
        }
    double mean = 0.0;
    if (moves >= 2) {
        double walked = 0.0;
        for (std::size_t i = first + 1; i <= last; ++i)
            walked += std::abs(window_[i].along - window_[i - 1].along);
        mean = walked / static_cast<double>(last - first);
    }
    const bool fast = moves >= 2 && mean > settings_.readingSpacing;
    return update(QualityCause::TooFast, fast, tick,
                  fast ? formatted(QualityCause::TooFast, mean, settings_.readingSpacing) : WarningTexts());
}

std::optional<QualityWarning> QualityChecks::onFix(Tick tick, bool maskMet)
{
    const std::optional<Tick> poorFor = gpsPoor_.onFix(tick, maskMet);
    if (maskMet)
        return update(QualityCause::GpsQuality, false, tick, {});
    if (!poorFor)
        return std::nullopt;
    return update(QualityCause::GpsQuality, true, tick,
                  formatted(QualityCause::GpsQuality, std::floor(static_cast<double>(*poorFor) / 1000.0)));
}

std::optional<QualityWarning> QualityChecks::onBatteryFrame(Tick tick, double firstVolts, double secondVolts)
{
    const double volts = std::min(firstVolts, secondVolts);
    const bool low = volts < settings_.batteryLow;
    return update(QualityCause::BatteryLow, low, tick,
                  low ? formatted(QualityCause::BatteryLow, volts, settings_.batteryLow) : WarningTexts());
}

void QualityChecks::onTrackPosition(double easting, double northing)
{
    if (hasPosition_)
        along_ += std::hypot(easting - easting_, northing - northing_);
    hasPosition_ = true;
    easting_ = easting;
    northing_ = northing;
}

std::vector<QualityWarning> QualityChecks::onBarPlacement(Tick tick, const BarPlacement& placement)
{
    switch (placement.kind) {
    case BarPlacement::Kind::SequenceStart: return onBarRecord(tick, BarTags::SequenceStart, {});
    case BarPlacement::Kind::FirstBars: {
        std::vector<QualityWarning> warnings = onBarRecord(tick, BarTags::FirstBar, placement.firstBar);
        for (QualityWarning& w : onBarRecord(tick, BarTags::NextBar, placement.bar))
            warnings.push_back(std::move(w));
        return warnings;
    }
    case BarPlacement::Kind::NextBar: return onBarRecord(tick, BarTags::NextBar, placement.bar);
    }
    return {};
}

std::vector<QualityWarning> QualityChecks::onBarRecord(Tick tick, BarTags tags, const BarEnds& ends)
{
    if (tags == BarTags::SequenceStart) {
        poorTrack_.addBar(tick, tags, ends);
        ++pass_;
        window_.clear(); // the spacing across a pause or a change of line is no walking speed
        return {};
    }
    poorTrack_.addBar(tick, tags, ends);
    const std::vector<int> reported = coverage_.addBar(tick, pass_, ends);
    std::vector<QualityWarning> warnings;
    CauseState& s = state(QualityCause::CoverageHole);
    for (int id : reported) {
        const auto hole = std::find_if(coverage_.holes().begin(), coverage_.holes().end(),
                                       [id](const CoverageHole& h) { return h.id == id; });
        if (hole == coverage_.holes().end())
            continue;
        // Each hole warns once; the hold-off keeps a row of them from
        // sounding at every bar.
        warnings.push_back(warn(QualityCause::CoverageHole, tick,
                                formatted(QualityCause::CoverageHole, hole->width, coverage_.holeWidth()),
                                s.holdOff.due(tick)));
    }
    s.active = !coverage_.holes().empty();
    return warnings;
}

std::vector<PoorSegment> QualityChecks::markPoorTrack()
{
    const std::optional<GpsPoorTicks> poor = gpsPoor_.latestPoorFixes();
    return poor ? poorTrack_.mark(poor->first, poor->last) : std::vector<PoorSegment>{};
}

void QualityChecks::addEarlierBar(const SwathBar& bar)
{
    pass_ = std::max(pass_, bar.pass);
    coverage_.addBar(0, bar.pass, bar.ends);
}

bool QualityChecks::active(QualityCause cause) const
{
    if (cause == QualityCause::CoverageHole)
        return !coverage_.holes().empty();
    return state(cause).active;
}

std::vector<WarningTexts> QualityChecks::statusTexts() const
{
    std::vector<const CauseState*> shown;
    for (const QualityCauseTexts& t : QUALITY_TEXTS)
        if (active(t.cause) && !state(t.cause).texts.full.empty())
            shown.push_back(&state(t.cause));
    std::sort(shown.begin(), shown.end(), [](const CauseState* a, const CauseState* b) { return a->order > b->order; });
    std::vector<WarningTexts> texts;
    for (const CauseState* s : shown)
        texts.push_back(s->texts);
    return texts;
}

std::string QualityChecks::statusLine() const
{
    std::string line;
    for (const WarningTexts& t : statusTexts())
        line += (line.empty() ? "" : "; ") + t.full;
    return line;
}

} // namespace z31
