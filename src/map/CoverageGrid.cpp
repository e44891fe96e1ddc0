#include "map/CoverageGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace z31 {

namespace {

// Cells an eighth of the swath wide resolve a gap to about a tenth of the
// hole width's default; below 5 cm the grid would only cost memory.
constexpr double CELLS_PER_SWATH = 8.0;
constexpr double MIN_CELL = 0.05;
// Beyond this many swath widths from the bar end an earlier pass is not a
// neighbour but another block of the survey: no hole is looked for there.
// Lines walked at several swaths apart (a hurried crew, a spacing typed
// wrong) are the holes most worth telling, so the reach goes well past the
// usual spacing of one swath.
constexpr double REACH_SWATHS = 10.0;
// A quadrilateral spanning more cells than this is a jump of the position,
// not walking; it is left out rather than filling a field.
constexpr std::int64_t MAX_TRIANGLE_CELLS = std::int64_t{1} << 22;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

double cross(CoveragePoint o, CoveragePoint a, CoveragePoint b)
{
    return (a.easting - o.easting) * (b.northing - o.northing) - (a.northing - o.northing) * (b.easting - o.easting);
}

double distance(CoveragePoint a, CoveragePoint b) { return std::hypot(a.easting - b.easting, a.northing - b.northing); }

double distanceToSegment(CoveragePoint p, CoveragePoint a, CoveragePoint b)
{
    const double dx = b.easting - a.easting;
    const double dy = b.northing - a.northing;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.easting - a.easting) * dx + (p.northing - a.northing) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, {a.easting + t * dx, a.northing + t * dy});
}

} // namespace

CoverageGrid::CoverageGrid(double swathWidth, double holeWidth)
    : swath_(swathWidth > 0.0 ? swathWidth : 1.0),
      holeWidth_(holeWidth > 0.0 ? holeWidth : 0.5 * swath_),
      cell_(std::max(MIN_CELL, swath_ / CELLS_PER_SWATH)),
      reach_(REACH_SWATHS * swath_ + holeWidth_)
{
}

std::uint16_t CoverageGrid::passAt(std::int64_t ix, std::int64_t iy) const
{
    const std::int64_t bx = floorDiv(ix, BLOCK);
    const std::int64_t by = floorDiv(iy, BLOCK);
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(bx)) << 32) | static_cast<std::uint32_t>(by);
    const auto it = blocks_.find(key);
    if (it == blocks_.end())
        return 0;
    return it->second->pass[(iy - by * BLOCK) * BLOCK + (ix - bx * BLOCK)];
}

std::uint16_t CoverageGrid::passAtPoint(double e, double n) const
{
    return passAt(static_cast<std::int64_t>(std::floor(e / cell_)), static_cast<std::int64_t>(std::floor(n / cell_)));
}

bool CoverageGrid::covered(double easting, double northing) const { return passAtPoint(easting, northing) != 0; }

void CoverageGrid::mark(std::int64_t ix, std::int64_t iy, std::uint16_t pass)
{
    const std::int64_t bx = floorDiv(ix, BLOCK);
    const std::int64_t by = floorDiv(iy, BLOCK);
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(bx)) << 32) | static_cast<std::uint32_t>(by);
    auto& block = blocks_[key];
    if (!block)
        block = std::make_unique<Block>();
    std::uint16_t& cell = block->pass[(iy - by * BLOCK) * BLOCK + (ix - bx * BLOCK)];
    // The first pass over a cell keeps it: a later pass crossing it sees it as
    // earlier ground, which is what the hole probe asks.
    if (cell == 0) {
        cell = pass;
        ++coveredCells_;
    }
}

void CoverageGrid::fillTriangle(CoveragePoint a, CoveragePoint b, CoveragePoint c, std::uint16_t pass)
{
    double area = cross(a, b, c);
    if (std::abs(area) < 1e-12)
        return;
    if (area < 0.0)
        std::swap(b, c);
    const double minE = std::min({a.easting, b.easting, c.easting});
    const double maxE = std::max({a.easting, b.easting, c.easting});
    const double minN = std::min({a.northing, b.northing, c.northing});
    const double maxN = std::max({a.northing, b.northing, c.northing});
    const auto x0 = static_cast<std::int64_t>(std::floor(minE / cell_));
    const auto x1 = static_cast<std::int64_t>(std::floor(maxE / cell_));
    const auto y0 = static_cast<std::int64_t>(std::floor(minN / cell_));
    const auto y1 = static_cast<std::int64_t>(std::floor(maxN / cell_));
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MAX_TRIANGLE_CELLS)
        return;
    // A centre exactly on an edge belongs to one side only (the top-left rule
    // of raster fills: left edges and top edges count), so two triangles
    // sharing an edge never both take it and a swath whose ends fall on cell
    // centres is not a cell too wide.
    const auto inside = [](CoveragePoint from, CoveragePoint to, CoveragePoint p) {
        const double w = cross(from, to, p);
        if (w != 0.0)
            return w > 0.0;
        const double dx = to.easting - from.easting;
        const double dy = to.northing - from.northing;
        return dy < 0.0 || (dy == 0.0 && dx < 0.0);
    };
    for (std::int64_t iy = y0; iy <= y1; ++iy) {
        for (std::int64_t ix = x0; ix <= x1; ++ix) {
            const CoveragePoint p{(static_cast<double>(ix) + 0.5) * cell_, (static_cast<double>(iy) + 0.5) * cell_};
            if (inside(a, b, p) && inside(b, c, p) && inside(c, a, p))
                mark(ix, iy, pass);
        }
    }
}

void CoverageGrid::addToHull(CoveragePoint a, CoveragePoint b)
{
    // Andrew's monotone chain over the old hull and the two new ends.
    std::vector<CoveragePoint> pts = hull_;
    pts.push_back(a);
    pts.push_back(b);
    std::sort(pts.begin(), pts.end(), [](CoveragePoint p, CoveragePoint q) {
        return p.easting < q.easting || (p.easting == q.easting && p.northing < q.northing);
    });
    if (pts.size() < 3) {
        hull_ = pts;
        return;
    }
    std::vector<CoveragePoint> h(2 * pts.size());
    std::size_t k = 0;
    for (const CoveragePoint& p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0.0)
            --k;
        h[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], pts[i]) <= 0.0)
            --k;
        h[k++] = pts[i];
    }
    h.resize(k - 1);
    hull_ = std::move(h);
}

double CoverageGrid::hullArea() const
{
    if (hull_.size() < 3)
        return 0.0;
    double twice = 0.0;
    for (std::size_t i = 0; i < hull_.size(); ++i) {
        const CoveragePoint& p = hull_[i];
        const CoveragePoint& q = hull_[(i + 1) % hull_.size()];
        twice += p.easting * q.northing - q.easting * p.northing;
    }
    return std::abs(twice) / 2.0;
}

double CoverageGrid::coveredArea() const { return static_cast<double>(coveredCells_) * cell_ * cell_; }

double CoverageGrid::coveredShare() const
{
    const double hull = hullArea();
    return hull > 0.0 ? std::min(1.0, coveredArea() / hull) : 0.0;
}

bool CoverageGrid::probe(CoveragePoint end, double ux, double uy, std::uint16_t pass, HoleSample& sample) const
{
    const double step = cell_ / 2.0;
    double t = step / 2.0;
    // Past this pass's own footprint; earlier ground right there: no gap.
    for (; t <= reach_; t += step) {
        const std::uint16_t p = passAtPoint(end.easting + ux * t, end.northing + uy * t);
        if (p == 0)
            break;
        if (p != pass)
            return false;
    }
    const double gapStart = t;
    for (; t <= reach_; t += step) {
        const std::uint16_t p = passAtPoint(end.easting + ux * t, end.northing + uy * t);
        if (p == 0)
            continue;
        if (p == pass)
            return false; // the pass curving back onto itself
        sample.from = {end.easting + ux * gapStart, end.northing + uy * gapStart};
        sample.to = {end.easting + ux * t, end.northing + uy * t};
        return true;
    }
    return false;
}

double CoverageGrid::gapAlong(const HoleSample& sample) const
{
    const double length = distance(sample.from, sample.to);
    if (length <= 0.0)
        return 0.0;
    const double step = cell_ / 2.0;
    const double ux = (sample.to.easting - sample.from.easting) / length;
    const double uy = (sample.to.northing - sample.from.northing) / length;
    double run = 0.0;
    double widest = 0.0;
    double runStart = 0.0;
    bool inRun = false;
    for (double t = 0.0; t < length; t += step) {
        const bool open = passAtPoint(sample.from.easting + ux * t, sample.from.northing + uy * t) == 0;
        if (open && !inRun) {
            inRun = true;
            runStart = t;
        }
        if (!open && inRun) {
            inRun = false;
            run = t - runStart;
            widest = std::max(widest, run);
        }
    }
    if (inRun)
        widest = std::max(widest, length - runStart);
    return widest;
}

bool CoverageGrid::alreadyKnown(const HoleSample& sample) const
{
    // A later pass beside a hole that is still open finds the same gap from
    // its other side; it is the same hole, reported once.
    const CoveragePoint middle{(sample.from.easting + sample.to.easting) / 2.0,
                               (sample.from.northing + sample.to.northing) / 2.0};
    for (const CoverageHole& hole : holes_) {
        if (hole.pass == strip_ || middle.easting < hole.boxMin.easting - 2.0 * cell_ ||
            middle.easting > hole.boxMax.easting + 2.0 * cell_ ||
            middle.northing < hole.boxMin.northing - 2.0 * cell_ ||
            middle.northing > hole.boxMax.northing + 2.0 * cell_)
            continue;
        for (const HoleSample& s : hole.samples)
            if (distanceToSegment(middle, s.from, s.to) <= 2.0 * cell_)
                return true;
    }
    return false;
}

void CoverageGrid::recheckHoles(double minE, double minN, double maxE, double maxN)
{
    // Only the samples under the new footprint can have narrowed.
    const auto under = [&](const HoleSample& s) {
        return std::max(s.from.easting, s.to.easting) >= minE && std::min(s.from.easting, s.to.easting) <= maxE &&
               std::max(s.from.northing, s.to.northing) >= minN && std::min(s.from.northing, s.to.northing) <= maxN;
    };
    for (auto hole = holes_.begin(); hole != holes_.end();) {
        if (hole->boxMax.easting < minE || hole->boxMin.easting > maxE || hole->boxMax.northing < minN ||
            hole->boxMin.northing > maxN) {
            ++hole;
            continue;
        }
        std::erase_if(hole->samples, [&](const HoleSample& s) { return under(s) && gapAlong(s) <= holeWidth_; });
        if (hole->samples.empty())
            hole = holes_.erase(hole);
        else
            ++hole;
    }
}

std::vector<int> CoverageGrid::addSample(int side, int pass, const HoleSample& sample, double gap)
{
    const auto extend = [&](CoverageHole& hole) {
        if (!hole.samples.empty())
            hole.length += distance(hole.samples.back().from, sample.from);
        if (hole.samples.empty())
            hole.boxMin = hole.boxMax = sample.from;
        for (const CoveragePoint& p : {sample.from, sample.to}) {
            hole.boxMin = {std::min(hole.boxMin.easting, p.easting), std::min(hole.boxMin.northing, p.northing)};
            hole.boxMax = {std::max(hole.boxMax.easting, p.easting), std::max(hole.boxMax.northing, p.northing)};
        }
        hole.samples.push_back(sample);
        hole.lastTick = sample.tick;
        hole.width = std::max(hole.width, gap);
    };
    const int id = following_[side];
    const auto sameId = [id](const CoverageHole& h) { return h.id == id; };
    if (auto open = std::find_if(holes_.begin(), holes_.end(), sameId); open != holes_.end()) {
        extend(*open);
        return {};
    }
    auto pending = std::find_if(pending_.begin(), pending_.end(), sameId);
    if (pending == pending_.end()) {
        CoverageHole fresh;
        fresh.id = nextId_++;
        fresh.pass = pass;
        fresh.firstTick = sample.tick;
        following_[side] = fresh.id;
        pending_.push_back(std::move(fresh));
        pending = std::prev(pending_.end());
    }
    extend(*pending);
    if (pending->length < holeWidth_)
        return {};
    const int reported = pending->id;
    holes_.push_back(std::move(*pending));
    pending_.erase(pending);
    return {reported};
}

std::vector<int> CoverageGrid::addBar(Tick tick, int pass, const BarEnds& bar)
{
    const double barWidth = std::hypot(bar.rightEasting - bar.leftEasting, bar.rightNorthing - bar.leftNorthing);
    const CoveragePoint across = barWidth > 0.0 ? CoveragePoint{(bar.rightEasting - bar.leftEasting) / barWidth,
                                                                (bar.rightNorthing - bar.leftNorthing) / barWidth}
                                                : CoveragePoint{};
    const auto startStrip = [&] {
        ++strip_;
        stripAcross_ = across;
        following_[0] = following_[1] = -1;
        pending_.clear();
    };
    if (!hasLast_ || pass != lastPass_) {
        hasLast_ = true;
        lastPass_ = pass;
        last_ = bar;
        startStrip();
        addToHull({bar.leftEasting, bar.leftNorthing}, {bar.rightEasting, bar.rightNorthing});
        return {};
    }
    // A pass that has turned back on itself (more than 120 degrees from the
    // heading its strip began with) goes on as a new strip, so a line walked
    // back and forth without a new line is checked against its own first leg.
    if (across.easting * stripAcross_.easting + across.northing * stripAcross_.northing < -0.5)
        startStrip();
    const auto id = static_cast<std::uint16_t>((static_cast<unsigned>(strip_) - 1u) % 65535u + 1u);
    const CoveragePoint l1{last_.leftEasting, last_.leftNorthing};
    const CoveragePoint r1{last_.rightEasting, last_.rightNorthing};
    const CoveragePoint l2{bar.leftEasting, bar.leftNorthing};
    const CoveragePoint r2{bar.rightEasting, bar.rightNorthing};
    fillTriangle(l1, r1, r2, id);
    fillTriangle(l1, r2, l2, id);
    addToHull(l2, r2);
    last_ = bar;

    const double pad = cell_;
    recheckHoles(std::min({l1.easting, r1.easting, l2.easting, r2.easting}) - pad,
                 std::min({l1.northing, r1.northing, l2.northing, r2.northing}) - pad,
                 std::max({l1.easting, r1.easting, l2.easting, r2.easting}) + pad,
                 std::max({l1.northing, r1.northing, l2.northing, r2.northing}) + pad);

    std::vector<int> reported;
    const double width = distance(l2, r2);
    if (width <= 0.0)
        return reported;
    const double ux = (r2.easting - l2.easting) / width;
    const double uy = (r2.northing - l2.northing) / width;
    for (int side = 0; side < 2; ++side) {
        const CoveragePoint end = side == 0 ? l2 : r2;
        const double sx = side == 0 ? -ux : ux;
        const double sy = side == 0 ? -uy : uy;
        HoleSample sample;
        sample.tick = tick;
        double gap = 0.0;
        if (probe(end, sx, sy, id, sample))
            gap = gapAlong(sample);
        if (gap > holeWidth_ && !alreadyKnown(sample)) {
            for (int r : addSample(side, strip_, sample, gap))
                reported.push_back(r);
        } else {
            std::erase_if(pending_, [&](const CoverageHole& h) { return h.id == following_[side]; });
            following_[side] = -1;
        }
    }
    return reported;
}

} // namespace z31
