// The ground the swath has covered, from the swath bars the map draws: each
// pair of successive bars of one pass is a quadrilateral of footprint, marked
// into a coarse grid of cells in map units. The grid is sparse (16 x 16 cell
// blocks made only where a bar falls), so its memory follows the length of
// track walked, not the survey's extent: a day of 28 800 positions at 0.5 m
// with a 0.25 m swath touches some 30 000 blocks (about 15 MB); wider swaths
// take less.
//
// Holes: after each bar, the strip beyond each bar end is probed across the
// track. An uncovered gap wider than the hole width that ends on ground of an
// earlier pass is a hole sample; samples of successive bars on one side form a
// hole, reported once it is as long along the track as it is allowed to be
// wide. A hole lies between two covered places, so it is inside the convex
// hull. Later bars that cover it narrow its samples; when none is wider than
// the hole width any more the hole is gone.
//
// Runs on the UI thread only.
#pragma once

#include "datafile/DataRecords.h"
#include "platform/Ticks.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace z31 {

struct CoveragePoint {
    double easting = 0.0; // map units
    double northing = 0.0;
};

// One probe across a gap: from the current pass's footprint edge `from` to the
// earlier pass's edge `to`.
struct HoleSample {
    CoveragePoint from;
    CoveragePoint to;
    Tick tick = 0;
};

struct CoverageHole {
    int id = 0;
    int pass = 0;       // the pass along which it was found
    Tick firstTick = 0; // the bars that found it
    Tick lastTick = 0;
    double width = 0.0;  // widest gap found, map units
    double length = 0.0; // along the track, map units
    std::vector<HoleSample> samples;
    // Around every sample it ever had, map units: where to draw it.
    CoveragePoint boxMin;
    CoveragePoint boxMax;
};

class CoverageGrid {
public:
    // Bars of a pass of this swath width (map units); a gap wider than
    // holeWidth is a hole.
    CoverageGrid(double swathWidth, double holeWidth);

    // A bar of pass `pass` (numbered from 1 by the caller, a new number for
    // every bar sequence: a new line or Go after Pause). The first bar of a
    // pass covers nothing yet. A pass that turns back on itself continues as
    // a new strip, and holes are looked for between strips. Gives the ids of
    // holes reported by this bar.
    std::vector<int> addBar(Tick tick, int pass, const BarEnds& bar);

    double cellSize() const { return cell_; }
    double holeWidth() const { return holeWidth_; }
    // Map units squared (square metres when map units are metres).
    double coveredArea() const;
    // The convex hull of every bar end so far: the footprint's own hull.
    const std::vector<CoveragePoint>& hull() const { return hull_; }
    double hullArea() const;
    // coveredArea / hullArea, 0..1; 0 before there is a hull.
    double coveredShare() const;
    bool covered(double easting, double northing) const;
    // Reported holes not yet covered.
    const std::vector<CoverageHole>& holes() const { return holes_; }

private:
    static constexpr int BLOCK = 16;
    struct Block {
        std::uint16_t pass[BLOCK * BLOCK]{};
    };

    std::uint16_t passAt(std::int64_t ix, std::int64_t iy) const;
    std::uint16_t passAtPoint(double e, double n) const;
    void mark(std::int64_t ix, std::int64_t iy, std::uint16_t pass);
    void fillTriangle(CoveragePoint a, CoveragePoint b, CoveragePoint c, std::uint16_t pass);
    void addToHull(CoveragePoint a, CoveragePoint b);
    // The uncovered gap beyond `end`, going along the unit vector (ux, uy).
    bool probe(CoveragePoint end, double ux, double uy, std::uint16_t pass, HoleSample& sample) const;
    // Widest run of uncovered ground along the sample, map units.
    double gapAlong(const HoleSample& sample) const;
    bool alreadyKnown(const HoleSample& sample) const;
    void recheckHoles(double minE, double minN, double maxE, double maxN);
    std::vector<int> addSample(int side, int pass, const HoleSample& sample, double gap);

    double swath_;
    double holeWidth_;
    double cell_;
    double reach_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Block>> blocks_;
    std::uint64_t coveredCells_ = 0;
    std::vector<CoveragePoint> hull_;

    int lastPass_ = 0; // the caller's
    bool hasLast_ = false;
    // Strips: a caller's pass, cut where it turns back on itself; cells keep
    // the strip that first covered them (numbers wrap after 65 535).
    int strip_ = 0;
    CoveragePoint stripAcross_; // unit vector along the strip's first bar
    BarEnds last_;

    // The hole being followed on each side of the current pass (left, right),
    // reported or not; -1 none.
    int following_[2] = {-1, -1};
    std::vector<CoverageHole> pending_; // holes still shorter than the hole width
    std::vector<CoverageHole> holes_;
    int nextId_ = 1;
};

} // namespace z31
