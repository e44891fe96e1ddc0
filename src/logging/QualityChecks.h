// The live quality checks of a run: too fast for the reading spacing, holes
// in the swath's coverage, GPS quality below the warning mask for too long,
// and a low battery. Each is fed on the road its datum already takes (a
// recorded reading, a fix, a battery frame, a swath bar) and gives a warning
// when its cause arises, and again while it persists each time its hold-off
// lets it sound. The caller shows the status line, writes each warning as an
// event record and plays the clip of a warning that may sound.
//
// Runs on the UI thread only.
#pragma once

#include "config/QualitySettings.h"
#include "gps/GpsPoorStretches.h"
#include "logging/HoldOff.h"
#include "logging/QualityTexts.h"
#include "map/BarTrack.h"
#include "map/CoverageGrid.h"
#include "map/FileSwathBars.h"
#include "map/GpsPoorTrack.h"
#include "panels/WarningLines.h"
#include "platform/Ticks.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

struct QualityWarning {
    QualityCause cause = QualityCause::TooFast;
    std::string statusText;     // the status panel's line for it
    std::string_view eventText; // the event record's text
    Tick tick = 0;              // the tick of the datum that raised it
    bool sound = false;         // the hold-off lets it sound
};

class QualityChecks {
public:
    // swathWidth in map units, as the map draws the bars.
    QualityChecks(const QualitySettings& settings, double swathWidth);

    // A recorded reading `alongTrack` map units along the track.
    std::optional<QualityWarning> onReading(Tick tick, double alongTrack);
    // The run's way of feeding it: each valid fix moves the track, and a
    // recorded reading sits at the track's length so far. Readings between
    // two fixes share a place, but the mean spacing over the window is the
    // distance walked in it over the spacings, which comes out the same.
    void onTrackPosition(double easting, double northing);
    std::optional<QualityWarning> onRecordedReading(Tick tick) { return onReading(tick, along_); }
    // A position fix and whether it met the warning mask.
    std::optional<QualityWarning> onFix(Tick tick, bool maskMet);
    // A battery frame's two levels, volts; the lower one counts.
    std::optional<QualityWarning> onBatteryFrame(Tick tick, double firstVolts, double secondVolts);
    // What a moving fix gave the swath bars: a new bar sequence starts a new
    // pass (and a new spacing window); bars are added to the coverage.
    std::vector<QualityWarning> onBarPlacement(Tick tick, const BarPlacement& placement);
    // The same from the bar records a fix writes (the map's own road).
    std::vector<QualityWarning> onBarRecord(Tick tick, BarTags tags, const BarEnds& ends);
    // A bar the data file already held (an appended file), before the run's
    // own: its ground counts and holes beside it are found, but it warns of
    // nothing (its own run wrote what it had to). The run's passes follow
    // the file's.
    void addEarlierBar(const SwathBar& bar);

    bool active(QualityCause cause) const;
    // The active causes' texts, the most recent cause first, for the
    // window's warnings field; and their full texts on one line.
    std::vector<WarningTexts> statusTexts() const;
    std::string statusLine() const;

    const std::vector<GpsPoorStretch>& gpsPoorStretches() const { return gpsPoor_.stretches(); }
    // After a fix and its bar records: the track segments of the latest poor
    // stretch not yet marked (each once); every one marked stays in poorTrack().
    std::vector<PoorSegment> markPoorTrack();
    const GpsPoorTrack& poorTrack() const { return poorTrack_; }
    // The poor stretches of the runs the data file already held (an appended
    // file), found again from its sentences: a replay draws them with this
    // run's own.
    void addEarlierPoorSegments(std::vector<PoorSegment> segments) { earlierPoor_ = std::move(segments); }
    const std::vector<PoorSegment>& earlierPoorSegments() const { return earlierPoor_; }
    const CoverageGrid& coverage() const { return coverage_; }

private:
    struct CauseState {
        HoldOff holdOff;
        bool active = false;
        WarningTexts texts;
        unsigned long order = 0; // when it last warned, for the status line
    };
    struct RecordedReading {
        Tick tick;
        double along;
    };

    // A warning when `active` rises or its hold-off lets it sound again.
    std::optional<QualityWarning> update(QualityCause cause, bool active, Tick tick, const WarningTexts& texts);
    QualityWarning warn(QualityCause cause, Tick tick, const WarningTexts& texts, bool sound);
    CauseState& state(QualityCause cause) { return causes_[static_cast<int>(cause)]; }
    const CauseState& state(QualityCause cause) const { return causes_[static_cast<int>(cause)]; }

    QualitySettings settings_;
    std::array<CauseState, 4> causes_;
    unsigned long order_ = 0;

    std::deque<RecordedReading> window_;
    GpsPoorStretches gpsPoor_;
    GpsPoorTrack poorTrack_;
    std::vector<PoorSegment> earlierPoor_;
    CoverageGrid coverage_;
    int pass_ = 0;
    bool hasPosition_ = false;
    double easting_ = 0.0; // the last fix, map units
    double northing_ = 0.0;
    double along_ = 0.0; // track length so far, map units
};

} // namespace z31
