// Where the instrument was when a reading arrived: the antenna track of one
// survey line, interpolated in arrival time, with the antenna offsets taken
// back off it.
//
// Readings carry no position; the file holds them beside the GPS sentences,
// each with the millisecond tick it arrived. A reading between two fixes lies
// on the straight segment between them in proportion to the ticks (the fix's
// arrival tick, not the time of day it carries: that is the clock the
// readings have). The instrument is then placed from the antenna with the
// geometry of the map's swath bars: the antenna lies `across` to the right of
// the direction of travel and `along` ahead of the instrument. An antenna
// behind the instrument (along <= 0) is moved forward along the segment the
// reading lies on; an antenna ahead of it (along > 0) is followed back along
// the track actually travelled, extrapolated back from the first segment
// while the line is still shorter than the offset.
//
// Nothing is guessed: a reading before the line's first fix, after its last,
// or between two fixes further apart than the gap limit has no position.
#pragma once

#include "platform/Ticks.h"

#include <cstdint>
#include <vector>

namespace z31 {

// The logger's own rule for a lost GPS: no sentence for this long is a break
// (the GPS link's no-data period).
constexpr Tick DEFAULT_MAX_FIX_GAP_MS = 3000;

struct TrackFix {
    Tick tick = 0;        // arrival of the sentence
    double easting = 0.0; // metres (or local grid units)
    double northing = 0.0;
};

struct AntennaOffsets {
    double across = 0.0; // to the right of the direction of travel
    double along = 0.0;  // ahead of the instrument
};

enum class PlaceOutcome {
    Positioned,
    NoFixes,        // the line has no fix at all
    BeforeFirstFix, // arrived before the line's first fix
    AfterLastFix,   // arrived after its last fix
    InGpsGap,       // the fixes around it are further apart than the limit
    NoDirection,    // the antenna never moved on this line, so the offsets have no direction
};

struct ReadingPlace {
    PlaceOutcome outcome = PlaceOutcome::NoFixes;
    double easting = 0.0;
    double northing = 0.0;
    bool positioned() const { return outcome == PlaceOutcome::Positioned; }
};

// The antenna track of one line. Fixes may be given in any order (the file
// holds sentences and readings as their threads wrote them); ticks are read
// relative to the first fix given, so a wrap of the 32-bit counter inside the
// line is harmless.
class LineTrack {
public:
    LineTrack(std::vector<TrackFix> fixes, AntennaOffsets offsets, Tick maxGapMs = DEFAULT_MAX_FIX_GAP_MS);

    ReadingPlace place(Tick readingTick) const;

    std::size_t fixCount() const { return fixes_.size(); }
    // The longest time between two consecutive fixes of the line, ms (0 for
    // fewer than two fixes), and the tick of the fix that began it.
    Tick longestGapMs() const { return longestGap_; }
    Tick longestGapStart() const { return longestGapStart_; }

private:
    struct Fix {
        std::int64_t time = 0; // ms after the first fix given
        double easting = 0.0;
        double northing = 0.0;
        double distance = 0.0; // along the track from the first fix
    };
    struct Direction {
        bool known = false;
        double x = 0.0;
        double y = 0.0;
    };

    std::int64_t relative(Tick tick) const;
    // The unit direction of segment i (fix i to fix i + 1); a segment the
    // antenna did not move on takes the nearest moving one, earlier first.
    Direction directionOf(std::size_t segment) const;
    Direction ownDirection(std::size_t segment) const;

    std::vector<Fix> fixes_;
    AntennaOffsets offsets_;
    Tick maxGap_ = DEFAULT_MAX_FIX_GAP_MS;
    Tick base_ = 0;
    Tick longestGap_ = 0;
    Tick longestGapStart_ = 0;
};

} // namespace z31
