#include "grid/Gridding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace z31 {

namespace {

// Working memory per node besides the values (4 bytes): the block medians'
// index of readings per node cell, then the blanking's distances (4 each,
// one after the other); the spline solver's float lattice with its ghost
// rows and the coarser one it refines from (an allowance of 8); the inverse
// distance's buckets of at least a cell (4 at most). A full day gridded at
// 16.8 million nodes peaked at about 12 bytes a node over the program's own.
constexpr std::uint64_t VALUE_BYTES = sizeof(float);
constexpr std::uint64_t BLANK_BYTES_PER_NODE = 4;
constexpr std::uint64_t IDW_BYTES_PER_NODE = 4;
constexpr std::uint64_t SURFACE_BYTES_PER_NODE = 8;
// Per reading: its copy, its block median (at most one each) and two indices.
constexpr std::uint64_t BYTES_PER_POINT = 2 * sizeof(GridPoint) + 16;

// A line's own direction more than this far from the survey's is a tie line
// or a turn, not one of the parallel lines.
constexpr double LINE_DIRECTION_TOLERANCE_DEGREES = 30.0;
constexpr double PI = 3.14159265358979323846;

// Shares of the progress each stage takes.
constexpr double SHARE_BLOCKS = 0.05;
constexpr double SHARE_METHOD = 0.85;

// The median of `v` (reordered); the mean of the two middle values for an
// even count. `v` must not be empty.
double medianOf(std::vector<double>& v)
{
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double upper = v[mid];
    if (v.size() % 2 != 0)
        return upper;
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
    return 0.5 * (lower + upper);
}

// The node cell a place falls in (the node nearest it), or -1 outside the lattice.
long long cellOf(const GridNodes& nodes, double x, double y)
{
    const double c = std::floor((x - nodes.x0) / nodes.cell + 0.5);
    const double r = std::floor((y - nodes.y0) / nodes.cell + 0.5);
    if (!(c >= 0.0 && r >= 0.0 && c < nodes.columns && r < nodes.rows))
        return -1;
    return static_cast<long long>(nodes.index(static_cast<int>(c), static_cast<int>(r)));
}

// Tells `progress` a stage's share done, at most once per thousandth.
class Progress {
public:
    explicit Progress(const std::function<bool(double)>& progress) : progress_(progress) {}

    void stage(double start, double share)
    {
        start_ = start;
        share_ = share;
    }
    bool operator()(double done)
    {
        if (!progress_)
            return true;
        const double overall = start_ + share_ * std::clamp(done, 0.0, 1.0);
        if (overall < told_ + 0.001 && done < 1.0)
            return true;
        told_ = overall;
        return progress_(overall);
    }

private:
    const std::function<bool(double)>& progress_;
    double start_ = 0.0;
    double share_ = 1.0;
    double told_ = -1.0;
};

// The readings of each node cell, as offsets into one index list.
struct CellIndex {
    std::vector<std::uint32_t> start; // nodes.count() + 1
    std::vector<std::uint32_t> order; // into the points

    CellIndex(const GridNodes& nodes, const std::vector<GridPoint>& points)
    {
        const std::size_t n = nodes.count();
        start.assign(n + 1, 0);
        std::vector<long long> cells(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            cells[i] = cellOf(nodes, points[i].x, points[i].y);
            if (cells[i] >= 0)
                ++start[static_cast<std::size_t>(cells[i]) + 1];
        }
        for (std::size_t c = 0; c < n; ++c)
            start[c + 1] += start[c];
        order.resize(start[n]);
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (cells[i] >= 0)
                order[next[static_cast<std::size_t>(cells[i])]++] = static_cast<std::uint32_t>(i);
        }
    }
    bool empty(std::size_t cell) const { return start[cell] == start[cell + 1]; }
};

// The points in square buckets over the lattice, for "which points lie
// within r of here": a bucket half the search radius wide (never below a
// cell) keeps both the buckets looked at and the points tried few.
class Buckets {
public:
    Buckets(const GridNodes& nodes, const std::vector<GridPoint>& points, double radius)
        : points_(points),
          x0_(nodes.x0 - 0.5 * nodes.cell),
          y0_(nodes.y0 - 0.5 * nodes.cell),
          size_(std::max(nodes.cell, 0.5 * radius))
    {
        columns_ = std::max(1, static_cast<int>(std::ceil(nodes.columns * nodes.cell / size_)));
        rows_ = std::max(1, static_cast<int>(std::ceil(nodes.rows * nodes.cell / size_)));
        const std::size_t n = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
        start_.assign(n + 1, 0);
        std::vector<long long> at(points.size(), -1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double c = std::floor((points[i].x - x0_) / size_);
            const double r = std::floor((points[i].y - y0_) / size_);
            if (c >= 0.0 && r >= 0.0 && c < columns_ && r < rows_) {
                at[i] = static_cast<long long>(r) * columns_ + static_cast<long long>(c);
                ++start_[static_cast<std::size_t>(at[i]) + 1];
            }
        }
        for (std::size_t b = 0; b < n; ++b)
            start_[b + 1] += start_[b];
        order_.resize(start_[n]);
        std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (at[i] >= 0)
                order_[next[static_cast<std::size_t>(at[i])]++] = static_cast<std::uint32_t>(i);
    }

    // Calls `visit(point, squared distance)` for each point within `radius`
    // of (x, y) until it returns false; false when it was stopped.
    template <typename Visit>
    bool within(double x, double y, double radius, Visit&& visit) const
    {
        const int c0 = std::max(0, static_cast<int>(std::floor((x - radius - x0_) / size_)));
        const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((x + radius - x0_) / size_)));
        const int r0 = std::max(0, static_cast<int>(std::floor((y - radius - y0_) / size_)));
        const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((y + radius - y0_) / size_)));
        const double radius2 = radius * radius;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t b =
                    static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
                for (std::uint32_t k = start_[b]; k < start_[b + 1]; ++k) {
                    const GridPoint& p = points_[order_[k]];
                    const double d2 = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
                    if (d2 <= radius2 && !visit(p, d2))
                        return false;
                }
            }
        }
        return true;
    }

private:
    const std::vector<GridPoint>& points_;
    double x0_, y0_, size_;
    int columns_ = 1, rows_ = 1;
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> order_;
};

// Squared distance transform of one line of samples (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas), in place; `f` holds 0 at the
// seeds and a large value elsewhere.
void distanceTransform1d(std::vector<double>& f, std::vector<int>& v, std::vector<double>& z, std::vector<double>& d)
{
    const std::size_t n = f.size();
    v.resize(n);
    z.resize(n + 1);
    d.resize(n);
    // Where the parabolas from seeds q and p cross.
    const auto cross = [&](std::size_t q, std::size_t p) {
        const double dq = static_cast<double>(q);
        const double dp = static_cast<double>(p);
        return ((f[q] + dq * dq) - (f[p] + dp * dp)) / (2.0 * (dq - dp));
    };
    const double inf = std::numeric_limits<double>::infinity();
    std::size_t k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (std::size_t q = 1; q < n; ++q) {
        double s = cross(q, static_cast<std::size_t>(v[k]));
        while (s <= z[k]) {
            --k;
            s = cross(q, static_cast<std::size_t>(v[k]));
        }
        ++k;
        v[k] = static_cast<int>(q);
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (std::size_t q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<double>(q))
            ++k;
        const double p = v[k];
        d[q] = (static_cast<double>(q) - p) * (static_cast<double>(q) - p) + f[static_cast<std::size_t>(v[k])];
    }
    f.swap(d);
}

// Sets every node farther than `distance` from all the readings to NaN. A distance transform over the node cells that
// hold readings settles most nodes at once (a reading lies within half a
// cell's diagonal of its node); the nodes in the band where that leaves it
// open are decided against the readings themselves.
bool blankFarNodes(Grid& grid, const std::vector<GridPoint>& points, double distance, Progress& progress)
{
    const GridNodes& nodes = grid.nodes;
    const double big = 1e30;
    // Squared distance from each node to the nearest node cell holding a reading, in cells.
    std::vector<float> far(nodes.count(), static_cast<float>(big));
    for (const GridPoint& p : points)
        if (const long long cell = cellOf(nodes, p.x, p.y); cell >= 0)
            far[static_cast<std::size_t>(cell)] = 0.0f;
    std::vector<double> f, d, z;
    std::vector<int> v;
    const double passes = double(nodes.columns) + nodes.rows + nodes.rows;
    f.resize(static_cast<std::size_t>(nodes.rows));
    for (int c = 0; c < nodes.columns; ++c) {
        for (int r = 0; r < nodes.rows; ++r)
            f[static_cast<std::size_t>(r)] = far[nodes.index(c, r)];
        distanceTransform1d(f, v, z, d);
        for (int r = 0; r < nodes.rows; ++r)
            far[nodes.index(c, r)] = static_cast<float>(std::min(f[static_cast<std::size_t>(r)], big));
        if (c % 64 == 0 && !progress(c / passes))
            return false;
    }
    f.resize(static_cast<std::size_t>(nodes.columns));
    for (int r = 0; r < nodes.rows; ++r) {
        for (int c = 0; c < nodes.columns; ++c)
            f[static_cast<std::size_t>(c)] = far[nodes.index(c, r)];
        distanceTransform1d(f, v, z, d);
        for (int c = 0; c < nodes.columns; ++c)
            far[nodes.index(c, r)] = static_cast<float>(std::min(f[static_cast<std::size_t>(c)], big));
        if (r % 64 == 0 && !progress((nodes.columns + r) / passes))
            return false;
    }

    const Buckets buckets(nodes, points, distance);
    const double half = std::sqrt(0.5); // a reading's farthest from its node, in cells
    const double limit = distance / nodes.cell;
    for (int r = 0; r < nodes.rows; ++r) {
        for (int c = 0; c < nodes.columns; ++c) {
            const std::size_t i = nodes.index(c, r);
            const double cells = std::sqrt(static_cast<double>(far[i]));
            bool keep = cells + half <= limit;
            if (!keep && cells - half <= limit)
                keep =
                    !buckets.within(nodes.x(c), nodes.y(r), distance, [](const GridPoint&, double) { return false; });
            if (!keep)
                grid.values[i] = NO_GRID_DATA;
        }
        if (r % 64 == 0 && !progress((double(nodes.columns) + nodes.rows + r) / passes))
            return false;
    }
    return true;
}

// Inverse-distance weighting of the block medians within `radius` of each
// node; a block median on a node gives its value there. Nodes with none in
// reach are NaN.
bool inverseDistance(Grid& grid, const std::vector<GridPoint>& blocks, double radius, double power, Progress& progress)
{
    const GridNodes& nodes = grid.nodes;
    const Buckets buckets(nodes, blocks, radius);
    const double onNode2 = 1e-12 * nodes.cell * nodes.cell;
    const bool squared = power == 2.0;
    for (int r = 0; r < nodes.rows; ++r) {
        const double y = nodes.y(r);
        for (int c = 0; c < nodes.columns; ++c) {
            const double x = nodes.x(c);
            double sumW = 0.0;
            double sumWV = 0.0;
            double own = 0.0;
            const bool onNode = !buckets.within(x, y, radius, [&](const GridPoint& p, double d2) {
                if (d2 <= onNode2) {
                    own = p.value;
                    return false;
                }
                const double w = squared ? 1.0 / d2 : std::pow(d2, -0.5 * power);
                sumW += w;
                sumWV += w * p.value;
                return true;
            });
            grid.values[nodes.index(c, r)] = onNode       ? static_cast<float>(own)
                                             : sumW > 0.0 ? static_cast<float>(sumWV / sumW)
                                                          : NO_GRID_DATA;
        }
        if (r % 16 == 0 && !progress(double(r) / nodes.rows))
            return false;
    }
    return true;
}

// An iteration that never settled can also have run away; a spline's
// overshoot near the readings stays far within ten times their range.
bool ranAway(const std::vector<float>& values, const std::vector<GridPoint>& blocks)
{
    const auto [low, high] =
        std::minmax_element(blocks.begin(), blocks.end(),
                            [](const GridPoint& a, const GridPoint& b) { return a.value < b.value; });
    const double range = std::max({high->value - low->value, 1e-6 * std::fabs(high->value), 1e-12});
    const double below = low->value - 10.0 * range;
    const double above = high->value + 10.0 * range;
    for (const float v : values) {
        if (std::isnan(v))
            continue; // blanked
        if (!std::isfinite(v) || v < below || v > above)
            return true;
    }
    return false;
}

std::string sizeText(std::uint64_t bytes)
{
    char text[64];
    const double b = static_cast<double>(bytes);
    if (b >= 1024.0 * 1024.0 * 1024.0)
        std::snprintf(text, sizeof text, "%.1f GB", b / (1024.0 * 1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.0f MB", std::max(1.0, b / (1024.0 * 1024.0)));
    return text;
}

std::uint64_t bytesFor(double nodes, GridMethod method, double points)
{
    const double perNode = double(VALUE_BYTES + BLANK_BYTES_PER_NODE) +
                           double(method == GridMethod::Surface ? SURFACE_BYTES_PER_NODE : IDW_BYTES_PER_NODE);
    const double bytes = nodes * perNode + points * double(BYTES_PER_POINT);
    if (!(bytes < 1.8e19))
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

// The largest of 1, 2, 2.5 and 5 times a power of ten not above `value`:
// round node coordinates, and never below half of `value`.
double niceBelow(double value)
{
    // A line spacing measured from walked lines is a little off its nominal
    // value (0.998 m for 1 m lines): 2 % over still rounds down to it.
    const double slack = 1.02;
    const double power = std::pow(10.0, std::floor(std::log10(value * slack)));
    double nice = power;
    for (double step : {2.0, 2.5, 5.0, 10.0})
        if (step * power <= value * slack)
            nice = step * power;
    return nice;
}

GridOutcome refused(GridOutcome outcome, std::string error)
{
    outcome.made = false;
    outcome.error = std::move(error);
    outcome.grid.values.clear();
    return outcome;
}

} // namespace

double medianLineSpacing(const std::vector<GridPoint>& points)
{
    if (points.empty())
        return 0.0;
    // Relative to one reading, so UTM coordinates keep their precision.
    const double ox = points.front().x;
    const double oy = points.front().y;
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].line < points[b].line; });

    struct Line {
        std::size_t begin = 0, end = 0; // into `order`
        double ax = 0.0, ay = 0.0;      // doubled-angle direction, weighted by the spread along the line
    };
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin;
        while (end < order.size() && points[order[end]].line == points[order[begin]].line)
            ++end;
        if (end - begin >= 2) {
            double mx = 0.0, my = 0.0;
            for (std::size_t k = begin; k < end; ++k) {
                mx += points[order[k]].x - ox;
                my += points[order[k]].y - oy;
            }
            const double n = double(end - begin);
            mx /= n;
            my /= n;
            double sxx = 0.0, syy = 0.0, sxy = 0.0;
            for (std::size_t k = begin; k < end; ++k) {
                const double dx = points[order[k]].x - ox - mx;
                const double dy = points[order[k]].y - oy - my;
                sxx += dx * dx;
                syy += dy * dy;
                sxy += dx * dy;
            }
            lines.push_back({begin, end, (sxx - syy) / n, 2.0 * sxy / n});
        }
        begin = end;
    }
    double ax = 0.0, ay = 0.0;
    for (const Line& l : lines) {
        ax += l.ax;
        ay += l.ay;
    }
    if (lines.size() < 2 || std::hypot(ax, ay) <= 0.0)
        return 0.0;
    const double angle = 0.5 * std::atan2(ay, ax);
    const double nx = -std::sin(angle);
    const double ny = std::cos(angle);

    // Each line's place across the lines: the median of its readings', which
    // the turns at its ends and the wander of the walk hardly move.
    std::vector<double> across;
    std::vector<double> values;
    for (const Line& l : lines) {
        const double own = 0.5 * std::atan2(l.ay, l.ax);
        const double off = std::fabs(std::remainder(own - angle, PI)) * 180.0 / PI;
        if (off > LINE_DIRECTION_TOLERANCE_DEGREES && std::hypot(l.ax, l.ay) > 0.0)
            continue;
        values.clear();
        for (std::size_t k = l.begin; k < l.end; ++k)
            values.push_back((points[order[k]].x - ox) * nx + (points[order[k]].y - oy) * ny);
        across.push_back(medianOf(values));
    }
    if (across.size() < 2)
        return 0.0;
    std::sort(across.begin(), across.end());

    // Lines walked again (a block swept back and forth, a line repeated) are
    // one line. Their gaps are far smaller than the spacing: the gaps split
    // in two classes on a log scale where the split is best (Otsu's rule),
    // and when the larger class lies at least four times above the smaller
    // and holds three gaps or more (not a hole or two in the survey), the
    // smaller gaps join their lines.
    const double extent = across.back() - across.front();
    const double floor = std::max(1e-9 * extent, 1e-12);
    std::vector<double> logs;
    for (std::size_t i = 1; i < across.size(); ++i)
        logs.push_back(std::log(std::max(across[i] - across[i - 1], floor)));
    std::sort(logs.begin(), logs.end());
    double merge = floor * 1.5;
    {
        const std::size_t n = logs.size();
        std::vector<double> prefix(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            prefix[i + 1] = prefix[i] + logs[i];
        double best = -1.0;
        std::size_t split = 0;
        for (std::size_t k = 1; k < n; ++k) {
            if (logs[k] == logs[k - 1])
                continue;
            const double m0 = prefix[k] / double(k);
            const double m1 = (prefix[n] - prefix[k]) / double(n - k);
            const double between = double(k) * double(n - k) * (m1 - m0) * (m1 - m0);
            if (between > best) {
                best = between;
                split = k;
            }
        }
        if (split > 0) {
            const double m0 = prefix[split] / double(split);
            const double m1 = (prefix[n] - prefix[split]) / double(n - split);
            if (m1 - m0 >= std::log(4.0) && n - split >= 3)
                merge = std::exp(0.5 * (logs[split - 1] + logs[split])); // between the two classes
        }
    }
    std::vector<double> places;
    double sum = across.front();
    int count = 1;
    for (std::size_t i = 1; i < across.size(); ++i) {
        if (across[i] - across[i - 1] < merge) {
            sum += across[i];
            ++count;
        } else {
            places.push_back(sum / count);
            sum = across[i];
            count = 1;
        }
    }
    places.push_back(sum / count);
    if (places.size() < 2)
        return 0.0;
    // Neighbouring gaps taken in pairs: an antenna offset across the track
    // changes side at every turn, so lines walked there and back lie
    // alternately nearer and farther (0.4 and 1.6 m for 1 m lines and a
    // 0.3 m offset), and a pair of gaps is twice the spacing walked.
    std::vector<double> gaps;
    for (std::size_t i = 1; i < places.size(); ++i)
        gaps.push_back(places[i] - places[i - 1]);
    if (gaps.size() < 2)
        return gaps.front();
    std::vector<double> pairs;
    for (std::size_t i = 1; i < gaps.size(); ++i)
        pairs.push_back(0.5 * (gaps[i - 1] + gaps[i]));
    return medianOf(pairs);
}

std::vector<GridPoint> blockMedians(const GridNodes& nodes, const std::vector<GridPoint>& points)
{
    const CellIndex index(nodes, points);
    std::vector<GridPoint> out;
    std::vector<double> xs, ys, vs;
    for (std::size_t cell = 0; cell < nodes.count(); ++cell) {
        const std::uint32_t begin = index.start[cell];
        const std::uint32_t end = index.start[cell + 1];
        if (begin == end)
            continue;
        if (end - begin == 1) {
            out.push_back(points[index.order[begin]]);
            continue;
        }
        xs.clear();
        ys.clear();
        vs.clear();
        for (std::uint32_t k = begin; k < end; ++k) {
            const GridPoint& p = points[index.order[k]];
            xs.push_back(p.x);
            ys.push_back(p.y);
            vs.push_back(p.value);
        }
        out.push_back({medianOf(xs), medianOf(ys), medianOf(vs), points[index.order[begin]].line});
    }
    return out;
}

std::uint64_t gridMemoryNeeded(const GridNodes& nodes, GridMethod method, std::size_t points)
{
    return bytesFor(double(nodes.columns) * double(nodes.rows), method, double(points));
}

GridOutcome makeGrid(const std::vector<GridPoint>& given, const GridOptions& options,
                     const std::function<bool(double)>& progress)
{
    GridOutcome outcome;
    std::vector<GridPoint> points;
    points.reserve(given.size());
    for (const GridPoint& p : given)
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.value))
            points.push_back(p);
    outcome.points = static_cast<long>(points.size());
    if (points.empty())
        return refused(outcome, "there are no positioned readings to grid");
    if (points.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        return refused(outcome, "too many readings for one grid");

    outcome.lineSpacing = medianLineSpacing(points);
    double cell = options.cell;
    if (!(cell > 0.0)) {
        if (!(outcome.lineSpacing > 0.0))
            return refused(outcome,
                           "the cell size cannot be chosen: the readings do not lie on two or more parallel "
                           "lines, so there is no line spacing to take a quarter of; give the cell size");
        cell = niceBelow(0.25 * outcome.lineSpacing);
    }
    if (!std::isfinite(cell))
        return refused(outcome, "the cell size is not a number");
    outcome.blank = options.blank > 0.0         ? options.blank
                    : options.blank < 0.0       ? std::numeric_limits<double>::infinity()
                    : outcome.lineSpacing > 0.0 ? outcome.lineSpacing
                                                : 2.0 * cell;

    GridRegion region;
    if (options.region) {
        region = *options.region;
        if (!(std::isfinite(region.west) && std::isfinite(region.east) && std::isfinite(region.south) &&
              std::isfinite(region.north) && region.east > region.west && region.north > region.south))
            return refused(outcome, "the region must have its east beyond its west and its north beyond its south");
    } else {
        auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                [](const GridPoint& a, const GridPoint& b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                [](const GridPoint& a, const GridPoint& b) { return a.y < b.y; });
        region.west = std::floor(minX->x / cell) * cell;
        region.east = std::ceil(maxX->x / cell) * cell;
        region.south = std::floor(minY->y / cell) * cell;
        region.north = std::ceil(maxY->y / cell) * cell;
    }
    // Whole cells from the west and south; east and north move out to the next node.
    const double columns = std::ceil((region.east - region.west) / cell - 1e-9) + 1.0;
    const double rows = std::ceil((region.north - region.south) / cell - 1e-9) + 1.0;
    outcome.memoryNeeded = bytesFor(columns * rows, options.method, double(points.size()));
    char size[160];
    std::snprintf(size, sizeof size, "%.0f x %.0f nodes of %g m", columns, rows, cell);
    if (outcome.memoryNeeded > options.memoryLimit || columns > std::numeric_limits<int>::max() ||
        rows > std::numeric_limits<int>::max())
        return refused(outcome, std::string("the grid of ") + size + " would take " + sizeText(outcome.memoryNeeded) +
                                    ", more than the " + sizeText(options.memoryLimit) +
                                    " allowed: choose a larger cell or a smaller region");

    Grid& grid = outcome.grid;
    grid.nodes.x0 = region.west;
    grid.nodes.y0 = region.south;
    grid.nodes.cell = cell;
    grid.nodes.columns = static_cast<int>(columns);
    grid.nodes.rows = static_cast<int>(rows);

    Progress told(progress);
    told.stage(0.0, SHARE_BLOCKS);
    const std::vector<GridPoint> blocks = blockMedians(grid.nodes, points);
    outcome.blocks = static_cast<long>(blocks.size());
    if (blocks.empty())
        return refused(outcome, "no reading lies inside the region");
    if (!told(1.0))
        return refused(outcome, "stopped");

    told.stage(SHARE_BLOCKS, SHARE_METHOD);
    if (options.method == GridMethod::Surface) {
        outcome.surface =
            solveSurface(grid.nodes, blocks, options.surface, grid.values, [&](double share) { return told(share); });
        if (grid.values.size() != grid.nodes.count())
            return refused(outcome, "the surface solver gave no values");
    } else {
        grid.values.assign(grid.nodes.count(), NO_GRID_DATA);
        outcome.idwRadius = options.idwRadius > 0.0        ? options.idwRadius
                            : std::isfinite(outcome.blank) ? outcome.blank
                            : outcome.lineSpacing > 0.0    ? outcome.lineSpacing
                                                           : 2.0 * cell;
        if (!inverseDistance(grid, blocks, outcome.idwRadius, options.idwPower, told))
            return refused(outcome, "stopped");
    }
    if (!told(1.0))
        return refused(outcome, "stopped");

    told.stage(SHARE_BLOCKS + SHARE_METHOD, 1.0 - SHARE_BLOCKS - SHARE_METHOD);
    if (std::isfinite(outcome.blank)) {
        if (!blankFarNodes(grid, points, outcome.blank, told))
            return refused(outcome, "stopped");
    }
    outcome.blankNodes = static_cast<long>(std::count_if(grid.values.begin(), grid.values.end(),
                                                         [](float v) { return !Grid::hasData(v); }));
    if (options.method == GridMethod::Surface &&
        (outcome.surface.ranAway || (!outcome.surface.converged && ranAway(grid.values, blocks)))) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the surface did not settle: after %d iterations its values ran far beyond the readings' "
                      "(last change %.3g); try another cell or tension, or the inverse distance",
                      outcome.surface.iterations, outcome.surface.lastChange);
        return refused(outcome, text);
    }
    if (!told(1.0))
        return refused(outcome, "stopped");
    outcome.made = true;
    return outcome;
}

} // namespace z31
