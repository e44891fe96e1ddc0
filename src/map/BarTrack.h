// The swath-bar state of a recording period: where the instrument's footprint
// lies across the track at each moving fix, in map units.
//
// The bar is placed where the instrument was, not where the antenna is: the
// antenna's offset across the track shifts the bar sideways, and an antenna
// carried ahead of the instrument is either extrapolated (offset <= 0, the bar
// lies ahead of or at the antenna along the last step) or followed back along
// the recorded track (offset > 0). Runs on the UI thread only.
#pragma once

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"

#include <array>

namespace z31 {

// The footprint's extents around the antenna track. gpsOffsetX/Y are stored in
// metres and used as map units as they stand, like the swath width itself.
struct BarGeometry {
    double halfWidthLeft = 0.2;  // map units from the antenna track to the bar's left end
    double halfWidthRight = 0.8; // map units to the bar's right end
    double alongOffset = 0.0;    // antenna ahead of the instrument along the track

    // swathLeft / swathRight (derived from mapSwathIndex and gpsOffsetX) and gpsOffsetY.
    static BarGeometry fromConfig(const SurveyConfig& config);
};

enum class BarPlacementMode {
    Extrapolating,  // alongOffset <= 0: shift along the last step
    TrackFollowing, // alongOffset > 0: walk back along the recorded fixes
};

// The mode is chosen once per run from the sign of the along-track offset.
BarPlacementMode barPlacementModeFor(double alongOffset);

// What one moving fix of a recording period gives.
struct BarPlacement {
    enum class Kind {
        SequenceStart, // "{0": the first moving fix; nothing is drawn
        FirstBars,     // "{a".."{d" for firstBar, then "{e".."{h" for bar
        NextBar,       // "{e".."{h" for bar
    };
    Kind kind = Kind::SequenceStart;
    BarEnds firstBar; // FirstBars only: the bar at the previous fix
    BarEnds bar;      // the bar of this fix (FirstBars and NextBar)
};

class BarTrack {
public:
    static constexpr int HISTORY_SLOTS = 200;
    // The history is cut back after every step so the walk back stays short:
    // above HISTORY_LIMIT entries the HISTORY_DROP oldest go, and once the bar
    // falls on segment HISTORY_KEEP_FROM or later, the fixes before it go.
    static constexpr int HISTORY_LIMIT = 40;
    static constexpr int HISTORY_DROP = 11;
    static constexpr int HISTORY_KEEP_FROM = 12;

    // resetBarTrack: the next moving fix starts a new bar sequence.
    void reset();

    // A moving fix of a recording period (map units). The caller keeps the
    // mode for the whole run.
    BarPlacement place(double easting, double northing, const BarGeometry& geometry, BarPlacementMode mode);

    int barState = 0;        // 0 no bar yet, 1 one moving fix seen, 2 first bars drawn, 3 bars following
    double refEasting = 0.0; // the previous fix used for drawing
    double refNorthing = 0.0;
    // Map pixels of the last bar drawn: left x, left y, right x, right y. Set
    // by the renderer, which owns the transform.
    std::array<int, 4> prevBar{};

    // Track-following history, oldest first; histDistance[0] is 0.
    std::array<double, HISTORY_SLOTS> histEasting{};
    std::array<double, HISTORY_SLOTS> histNorthing{};
    std::array<double, HISTORY_SLOTS> histDistance{};
    int histCount = 0;
    double trackLength = 0.0; // histDistance of the newest entry

private:
    BarPlacement placeExtrapolating(double easting, double northing, const BarGeometry& geometry);
    BarPlacement placeFollowing(double easting, double northing, const BarGeometry& geometry);
    void append(double easting, double northing);
    // Entry `first` becomes entry 0.
    void dropBefore(int first);
};

} // namespace z31
