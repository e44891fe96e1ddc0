// The stretches of the track walked while the GPS was below the warning mask
// for longer than the quality checks allow, marked on the map: a dashed black
// line along the instrument's track (the middles of the swath bars) over the
// colour band. Black is no class of the colour scale, the band shows through
// the gaps, and the dashes set it apart from the position pen's lines.
//
// The run feeds it every bar it places with the fix's tick, and each time the
// quality checks hold a poor stretch, the stretch's ticks: a segment between
// two bars of one sequence is poor when either bar was placed by a fix of the
// stretch. The marked segments are kept in map units for the rest of the run,
// so a redraw at another scale (review, a map size, a display option) draws
// them again. Runs on the UI thread.
#pragma once

#include "config/QualitySettings.h"
#include "datafile/DataRecords.h"
#include "map/MapView.h"
#include "map/TrackDrawing.h"
#include "platform/Colour.h"
#include "platform/Ticks.h"

#include <deque>
#include <vector>

namespace z31 {

inline constexpr Colour GPS_POOR_COLOUR = rgb(0, 0, 0);
// Dashes along a poor segment, pixels: drawn, then left open.
inline constexpr int GPS_POOR_DASH = 6;
inline constexpr int GPS_POOR_GAP = 4;

// One poor segment of the track: from one bar's middle to the next, map units.
struct PoorSegment {
    double fromEasting = 0.0, fromNorthing = 0.0;
    double toEasting = 0.0, toNorthing = 0.0;
    friend bool operator==(const PoorSegment&, const PoorSegment&) = default;
};

// A stretch is first marked when it has lasted the poor time: its bars from
// then back are kept, with a margin for a late fix.
Tick gpsPoorTrackKeepMs(const QualitySettings& settings);

class GpsPoorTrack {
public:
    // `keepMs`: how far back a stretch may begin when it is first marked
    // (the checks' poor time and a margin); older bars not marked are dropped.
    explicit GpsPoorTrack(Tick keepMs) : keepMs_(keepMs) {}

    // A bar record the run wrote at `tick`; a sequence start breaks the line.
    void addBar(Tick tick, BarTags tags, const BarEnds& ends);
    // The fixes from `start` up to `lastPoor` (inclusive) were below the
    // mask: the segments they touch that are not yet marked. Asking again
    // for the same stretch gives only what is new.
    std::vector<PoorSegment> mark(Tick start, Tick lastPoor);

    // Every segment marked in this run.
    const std::vector<PoorSegment>& segments() const { return segments_; }

private:
    struct Bar {
        Tick tick = 0;
        double easting = 0.0, northing = 0.0; // the bar's middle
        bool joined = false;                  // a segment from the bar before leads here
        bool marked = false;                  // that segment is marked
    };

    Tick keepMs_;
    std::deque<Bar> recent_;
    bool sequenceOpen_ = false;
    std::vector<PoorSegment> segments_;
};

// A poor segment's dashes on the map, with the poor pen.
void poorSegmentMarks(MarkBuilder& builder, const MapView& map, const PoorSegment& segment);
// The same for a segment already in map pixels (x1, y1, x2, y2).
void poorSegmentMarks(MarkBuilder& builder, const PixelBar& pixels);

} // namespace z31
