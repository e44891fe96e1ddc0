// Splines in tension on the node lattice (Smith and Wessel, Geophysics 1990).
//
// The data less their best-fit plane, scaled to unit RMS, are the residuals
// solved for; the plane is added back at the end, so a plane through the data
// comes out exactly and the edge conditions act on what is left.
//
// Equation, in grid units of each lattice so that T means the same at every
// level and every cell size: (1 - T) D4 u - T D2 u = 0, with the 13-point
// biharmonic and the 5-point Laplacian. At an interior node that gives
//   u0 = (cN * near - cD * diagonal - cF * far) / c0
//   c0 = 20 (1 - T) + 4 T, cN = 8 (1 - T) + T, cD = 2 (1 - T), cF = 1 - T.
// Edges, through two rows of ghost nodes refreshed before each iteration:
// zero curvature across the edge (d2u/dn2 = 0), (1 - T) d(D2 u)/dn = T du/dn,
// and d2u/dxdy = 0 at the corners. T = 1 is plain Laplace, whose own natural
// edge is du/dn = 0.
//
// A node with a point nearer to it than to any other node (the nearest of
// them, if several) takes the point's value through the Taylor expansion
// about the node, with the point's offset (dx, dy) in grid units (|dx|, |dy|
// <= 1/2) and central differences of the neighbours for the slopes:
//   z = u0 + dx (uE - uW) / 2 + dy (uN - uS) / 2,
// on the lattice's edges the slope across the edge from the two nodes inside
// (at the west edge uEE - uE), not through the ghost nodes.
// The expansion stops at the slope on purpose. With the second-order terms
// (weight of u0: 1 - dx2 - dy2) the constrained nodes along a densely read
// line are far from diagonally dominant: the over-relaxed iteration ran away
// on simulated surveys, and without over-relaxation it took three to four
// times the iterations and followed the noise of the readings more. The
// first-order form is exact for planes, costs at most h2 u''/8 for curved
// ground (h the cell) and keeps every constrained update a contraction.
//
// Iteration: Gauss-Seidel, over-relaxed at the free nodes, row by row from
// the south; a free node whose constrained neighbours follow it the other way
// through their slope terms has its step damped (placeConstraints), or the
// iteration runs away there. Each row is done in two passes: the part of every node's update
// that does not depend on the row's own new values (vectorisable), then the
// short recurrence along the row. Start: lattices 2^k cells apart embedded in
// the node lattice (each covering it, its east and north edges at most one of
// its cells beyond), coarsest first, each converged, then carried to the next
// finer one by cubic interpolation.
#include "grid/SurfaceSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

namespace z31 {

namespace {

// Over-relaxation of the free nodes: 1.6 took the fewest iterations on
// simulated surveys (1.4: a quarter more, 1.8: twice as many).
constexpr float OVER_RELAXATION = 1.6f;
// A free node's step is damped where the over-relaxed step would multiply
// its error by less than minus this (see placeConstraints): well short of -1,
// where it runs away, since a factor near -1 also settles slowly; nodes that
// fare better keep the cheaper plain update.
constexpr float WORST_FACTOR = 0.8f;
// A level has run away when its values pass this many times the largest
// residual, or its largest change has grown this many iterations in a row.
constexpr float RUN_AWAY_BOUND = 20.0f;
constexpr int RUN_AWAY_RISES = 50;
constexpr int MIN_LATTICE = 4;     // nodes along each side the stencil and edges need
constexpr int MIN_COARSE_SIDE = 6; // the coarsest lattice keeps at least this many

struct Plane {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0, a = 0.0, b = 0.0;
    double at(double x, double y) const { return z0 + a * (x - x0) + b * (y - y0); }
};

// Least squares; with the points on one line (or one place), the slope along
// it only (or none), so collinear and single points still give a plane.
Plane fitPlane(const std::vector<GridPoint>& points)
{
    Plane p;
    const double n = static_cast<double>(points.size());
    if (points.empty())
        return p;
    for (const GridPoint& g : points) {
        p.x0 += g.x;
        p.y0 += g.y;
        p.z0 += g.value;
    }
    p.x0 /= n;
    p.y0 /= n;
    p.z0 /= n;
    double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0;
    for (const GridPoint& g : points) {
        const double dx = g.x - p.x0, dy = g.y - p.y0, dz = g.value - p.z0;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
        sxz += dx * dz;
        syz += dy * dz;
    }
    const double trace = sxx + syy;
    if (trace <= 0.0)
        return p;
    const double det = sxx * syy - sxy * sxy;
    if (det > 1e-10 * trace * trace) {
        p.a = (syy * sxz - sxy * syz) / det;
        p.b = (sxx * syz - sxy * sxz) / det;
        return p;
    }
    // The principal direction of the positions and the slope along it.
    const double lambda = 0.5 * trace + std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    double ex = sxy, ey = lambda - sxx;
    if (std::abs(ex) + std::abs(ey) < 1e-300) {
        ex = sxx >= syy ? 1.0 : 0.0;
        ey = sxx >= syy ? 0.0 : 1.0;
    }
    const double len = std::hypot(ex, ey);
    ex /= len;
    ey /= len;
    const double slope = (sxz * ex + syz * ey) / lambda;
    p.a = slope * ex;
    p.b = slope * ey;
    return p;
}

// The update of a constrained node: u0 = z - (e uE + w uW + n uN + s uS);
// or, with `step` > 0, a free node whose over-relaxed step is scaled by it.
struct Constraint {
    int column = 0;
    float z = 0.0f;
    float e = 0, w = 0, n = 0, s = 0;
    float e2 = 0, w2 = 0, n2 = 0, s2 = 0; // two nodes away: on the lattice's edges only
    float step = 0.0f;
};

struct Stencil {
    float c0 = 1, cN = 0, cD = 0, cF = 0;
    float tau = 0; // T / (1 - T), for the ghost nodes
    bool harmonic = false;
};

Stencil makeStencil(double tension)
{
    Stencil s;
    const double t = tension;
    s.c0 = static_cast<float>(20.0 * (1.0 - t) + 4.0 * t);
    s.cN = static_cast<float>(8.0 * (1.0 - t) + t);
    s.cD = static_cast<float>(2.0 * (1.0 - t));
    s.cF = static_cast<float>(1.0 - t);
    s.harmonic = t >= 1.0;
    s.tau = s.harmonic ? 0.0f : static_cast<float>(t / (1.0 - t));
    return s;
}

// One lattice level: its nodes padded by two ghost rows and columns.
struct Lattice {
    int columns = 0;
    int rows = 0;
    int width = 0; // columns + 4
    double spacing = 1.0;
    std::vector<float> u;
    std::vector<Constraint> constraints; // by row, then column
    std::vector<int> rowStart;           // rows + 1 offsets into constraints

    Lattice(int c, int r, double h) : columns(c), rows(r), width(c + 4), spacing(h)
    {
        u.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows + 4), 0.0f);
    }
    float* at(int c, int r) { return u.data() + static_cast<std::ptrdiff_t>(r + 2) * width + (c + 2); }
};

struct Residual {
    double x = 0, y = 0;
    float z = 0;
};

// Each node nearest to a point takes the nearest such point. Then the free
// nodes whose constrained neighbours pull against them get their step damped.
//
// A constrained neighbour follows a free node u0 through its slope term with
// coefficient a (-e of its west neighbour, -w of its east one, and so on),
// |a| <= 1/4. With g the sum of those over the four neighbours, u0's own
// equation, the neighbours' answer to it included, has the diagonal
// c0 - cN g in place of c0, and the over-relaxed step multiplies an error
// there by 1 - omega (1 - cN g / c0). For g < 0 (points on every side offset
// towards the free node, as where lines cross or turn) that is below
// -1 at omega 1.6 from about g = -0.56 on, and the iteration runs away at that
// one node. Scaling its step by c0 / (c0 - cN g) makes the factor 1 - omega
// whatever g is; g >= 0 needs nothing (factor within (1 - omega, 1)).
void placeConstraints(Lattice& lat, const Stencil& st, float omega, double x0, double y0,
                      const std::vector<Residual>& pts)
{
    struct Candidate {
        std::int64_t node;
        double d2;
        std::uint32_t point;
        float dx, dy;
    };
    std::vector<Candidate> cand;
    cand.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double gx = (pts[i].x - x0) / lat.spacing, gy = (pts[i].y - y0) / lat.spacing;
        const int c = std::clamp(static_cast<int>(std::lround(gx)), 0, lat.columns - 1);
        const int r = std::clamp(static_cast<int>(std::lround(gy)), 0, lat.rows - 1);
        const double dx = std::clamp(gx - c, -0.5, 0.5), dy = std::clamp(gy - r, -0.5, 0.5);
        cand.push_back({static_cast<std::int64_t>(r) * lat.columns + c, dx * dx + dy * dy,
                        static_cast<std::uint32_t>(i), static_cast<float>(dx), static_cast<float>(dy)});
    }
    std::sort(cand.begin(), cand.end(), [](const Candidate& a, const Candidate& b) {
        if (a.node != b.node)
            return a.node < b.node;
        if (a.d2 != b.d2)
            return a.d2 < b.d2;
        return a.point < b.point;
    });
    lat.constraints.clear();
    lat.rowStart.assign(static_cast<std::size_t>(lat.rows) + 1, 0);
    std::int64_t last = -1;
    for (const Candidate& k : cand) {
        if (k.node == last)
            continue;
        last = k.node;
        const float dx = k.dx, dy = k.dy;
        Constraint con;
        con.column = static_cast<int>(k.node % lat.columns);
        con.z = pts[k.point].z;
        // On the lattice's edge the central slope across it would take a
        // ghost node, which the edge conditions make from this very node, so
        // the node's update fed on itself with a weight up to |dx| + |dy|
        // (points lean inwards there) and ran away at corners. The slope
        // across an edge is taken from the next two nodes inside instead.
        const std::int64_t column = k.node % lat.columns, row = k.node / lat.columns;
        if (column == 0) {
            con.e = -dx;
            con.e2 = dx;
        } else if (column == lat.columns - 1) {
            con.w = dx;
            con.w2 = -dx;
        } else {
            con.e = 0.5f * dx;
            con.w = -0.5f * dx;
        }
        if (row == 0) {
            con.n = -dy;
            con.n2 = dy;
        } else if (row == lat.rows - 1) {
            con.s = dy;
            con.s2 = -dy;
        } else {
            con.n = 0.5f * dy;
            con.s = -0.5f * dy;
        }
        lat.constraints.push_back(con);
        ++lat.rowStart[static_cast<std::size_t>(k.node / lat.columns) + 1];
    }

    // The free neighbours of the constrained nodes and each one's share of g.
    struct Pull {
        std::int64_t node;
        float a;
    };
    std::vector<Pull> pulls;
    pulls.reserve(4 * lat.constraints.size());
    std::vector<std::int64_t> constrainedNodes; // rowStart still holds counts per row here
    constrainedNodes.reserve(lat.constraints.size());
    for (int r = 0, i = 0; r < lat.rows; ++r)
        for (int j = 0; j < lat.rowStart[static_cast<std::size_t>(r) + 1]; ++j, ++i)
            constrainedNodes.push_back(static_cast<std::int64_t>(r) * lat.columns + lat.constraints[i].column);
    const std::int64_t C = lat.columns, R = lat.rows;
    for (std::size_t i = 0; i < lat.constraints.size(); ++i) {
        const Constraint& q = lat.constraints[i];
        const std::int64_t node = constrainedNodes[i], c = node % C, r = node / C;
        if (c + 1 < C)
            pulls.push_back({node + 1, -q.e});
        if (c > 0)
            pulls.push_back({node - 1, -q.w});
        if (r + 1 < R)
            pulls.push_back({node + C, -q.n});
        if (r > 0)
            pulls.push_back({node - C, -q.s});
    }
    std::sort(pulls.begin(), pulls.end(), [](const Pull& a, const Pull& b) { return a.node < b.node; });
    std::vector<Constraint> merged;
    merged.reserve(lat.constraints.size() + pulls.size() / 4);
    std::vector<int> counts(static_cast<std::size_t>(lat.rows) + 1, 0);
    std::size_t ci = 0;
    for (std::size_t p = 0; p < pulls.size();) {
        const std::int64_t node = pulls[p].node;
        float g = 0.0f;
        for (; p < pulls.size() && pulls[p].node == node; ++p)
            g += pulls[p].a;
        for (; ci < constrainedNodes.size() && constrainedNodes[ci] < node; ++ci) {
            merged.push_back(lat.constraints[ci]);
            ++counts[static_cast<std::size_t>(constrainedNodes[ci] / C) + 1];
        }
        if (ci < constrainedNodes.size() && constrainedNodes[ci] == node)
            continue; // constrained itself
        if (!(1.0f - omega * (1.0f - st.cN * g / st.c0) < -WORST_FACTOR))
            continue;
        Constraint f;
        f.column = static_cast<int>(node % C);
        f.step = st.c0 / (st.c0 - st.cN * g);
        merged.push_back(f);
        ++counts[static_cast<std::size_t>(node / C) + 1];
    }
    for (; ci < constrainedNodes.size(); ++ci) {
        merged.push_back(lat.constraints[ci]);
        ++counts[static_cast<std::size_t>(constrainedNodes[ci] / C) + 1];
    }
    lat.constraints.swap(merged);
    lat.rowStart.swap(counts);
    std::partial_sum(lat.rowStart.begin(), lat.rowStart.end(), lat.rowStart.begin());
}

// The ghost nodes from the edge conditions and the current values.
void refreshGhosts(Lattice& lat, const Stencil& st)
{
    float* u = lat.u.data();
    const std::ptrdiff_t W = lat.width;
    const int C = lat.columns, R = lat.rows;
    auto base = [&](int c, int r) { return static_cast<std::ptrdiff_t>(r + 2) * W + (c + 2); };
    struct Edge {
        std::ptrdiff_t first; // the edge's first node
        std::ptrdiff_t n;     // step inwards
        std::ptrdiff_t t;     // step along
        int count;
    };
    const Edge edges[4] = {
        {base(0, 0), 1, W, R}, {base(C - 1, 0), -1, W, R}, {base(0, 0), W, 1, C}, {base(0, R - 1), -W, 1, C}};
    for (const Edge& ed : edges)
        for (int k = 0; k < ed.count; ++k) {
            const std::ptrdiff_t e = ed.first + k * ed.t;
            u[e - ed.n] = st.harmonic ? u[e + ed.n] : 2.0f * u[e] - u[e + ed.n];
        }
    if (st.harmonic)
        return; // the Laplacian reaches no corner and no second ghost
    // d2u/dxdy = 0 at the four corners.
    const int cx[2] = {-1, C}, sx[2] = {1, -1}, cy[2] = {-1, R}, sy[2] = {1, -1};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int x = cx[i], y = cy[j];
            u[base(x, y)] =
                u[base(x, y + 2 * sy[j])] + u[base(x + 2 * sx[i], y)] - u[base(x + 2 * sx[i], y + 2 * sy[j])];
        }
    for (const Edge& ed : edges)
        for (int k = 0; k < ed.count; ++k) {
            const std::ptrdiff_t e = ed.first + k * ed.t, n = ed.n, t = ed.t;
            const float lapIn = u[e + 2 * n] + u[e] + u[e + n + t] + u[e + n - t] - 4.0f * u[e + n];
            const float lapOut = lapIn - st.tau * (u[e + n] - u[e - n]);
            u[e - 2 * n] = lapOut - u[e] - u[e - n + t] - u[e - n - t] + 4.0f * u[e - n];
        }
}

// The larger, a NaN winning, so a diverging iteration is seen.
inline float larger(float a, float b) { return (b > a || b != b) ? b : a; }

// One Gauss-Seidel sweep over row r, columns [cb, ce); returns the largest change.
// `next` is the index of the row's first constraint at or after cb, advanced past ce.
float sweepRow(Lattice& lat, const Stencil& st, float omega, int r, int cb, int ce, int& next, float* tmp)
{
    float* p = lat.at(0, r);
    const std::ptrdiff_t W = lat.width;
    const float* n1 = p + W;
    const float* n2 = p + 2 * W;
    const float* s1 = p - W;
    const float* s2 = p - 2 * W;
    const float k = omega / st.c0;
    const float keep = 1.0f - omega;
    const float cN = st.cN, cD = st.cD, cF = st.cF;
    for (int c = cb; c < ce; ++c)
        tmp[c] = keep * p[c] +
                 k * (cN * (p[c + 1] + n1[c] + s1[c]) - cD * ((n1[c - 1] + n1[c + 1]) + (s1[c - 1] + s1[c + 1])) -
                      cF * (p[c + 2] + n2[c] + s2[c]));
    const float a = k * cN, b = -k * cF;
    const int end = lat.rowStart[static_cast<std::size_t>(r) + 1];
    float change = 0.0f;
    int c = cb;
    while (c < ce) {
        const int stop = (next < end && lat.constraints[next].column < ce) ? lat.constraints[next].column : ce;
        for (; c < stop; ++c) {
            const float v = tmp[c] + a * p[c - 1] + b * p[c - 2];
            change = larger(change, std::abs(v - p[c]));
            p[c] = v;
        }
        if (c >= ce)
            break;
        const Constraint& q = lat.constraints[next++];
        const float v = q.step > 0.0f ? p[c] + q.step * (tmp[c] + a * p[c - 1] + b * p[c - 2] - p[c])
                                      : q.z - ((q.e * p[c + 1] + q.w * p[c - 1]) + (q.n * n1[c] + q.s * s1[c]) +
                                               ((q.e2 * p[c + 2] + q.w2 * p[c - 2]) + (q.n2 * n2[c] + q.s2 * s2[c])));
        change = larger(change, std::abs(v - p[c]));
        p[c] = v;
        ++c;
    }
    return change;
}

float sweep(Lattice& lat, const Stencil& st, float omega, std::vector<float>& tmp)
{
    refreshGhosts(lat, st);
    float change = 0.0f;
    for (int r = 0; r < lat.rows; ++r) {
        int next = lat.rowStart[static_cast<std::size_t>(r)];
        change = larger(change, sweepRow(lat, st, omega, r, 0, lat.columns, next, tmp.data()));
    }
    return change;
}

// Cubic (Catmull-Rom) at the midpoints, the coarse nodes kept; the coarse
// ghosts are current, so the edges need no special case.
void refine(Lattice& coarse, const Stencil& st, Lattice& fine)
{
    refreshGhosts(coarse, st);
    const std::ptrdiff_t W = coarse.width;
    auto mid = [](const float* q, std::ptrdiff_t step) {
        return (9.0f * (q[0] + q[step]) - (q[-step] + q[2 * step])) * (1.0f / 16.0f);
    };
    auto horizontal = [&](const float* row, int fc) {
        const float* q = row + fc / 2;
        return (fc & 1) ? mid(q, 1) : q[0];
    };
    for (int fr = 0; fr < fine.rows; ++fr) {
        float* out = fine.at(0, fr);
        const float* row = coarse.at(0, fr / 2);
        if (!(fr & 1)) {
            for (int fc = 0; fc < fine.columns; ++fc)
                out[fc] = horizontal(row, fc);
        } else {
            for (int fc = 0; fc < fine.columns; ++fc) {
                const float h[4] = {horizontal(row - W, fc), horizontal(row, fc), horizontal(row + W, fc),
                                    horizontal(row + 2 * W, fc)};
                out[fc] = (9.0f * (h[1] + h[2]) - (h[0] + h[3])) * (1.0f / 16.0f);
            }
        }
    }
}

} // namespace

SurfaceOutcome solveSurface(const GridNodes& nodes, const std::vector<GridPoint>& points, const SurfaceOptions& options,
                            std::vector<float>& values, const std::function<bool(double)>& progress)
{
    SurfaceOutcome outcome;
    values.assign(nodes.count(), 0.0f);
    if (nodes.columns <= 0 || nodes.rows <= 0 || !(nodes.cell > 0.0))
        return outcome;

    // Points beyond half a cell outside the lattice, or not numbers, take no part.
    const double half = 0.5 * nodes.cell;
    std::vector<GridPoint> used;
    used.reserve(points.size());
    for (const GridPoint& g : points)
        if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.value) && g.x >= nodes.x0 - half &&
            g.x <= nodes.east() + half && g.y >= nodes.y0 - half && g.y <= nodes.north() + half)
            used.push_back(g);
    if (used.empty()) {
        if (progress)
            progress(1.0);
        return outcome;
    }

    const Plane plane = fitPlane(used);
    double sum2 = 0.0, zmin = used[0].value, zmax = used[0].value;
    for (const GridPoint& g : used) {
        const double d = g.value - plane.at(g.x, g.y);
        sum2 += d * d;
        zmin = std::min(zmin, g.value);
        zmax = std::max(zmax, g.value);
    }
    const double rms = std::sqrt(sum2 / static_cast<double>(used.size()));
    auto writePlaneAnd = [&](Lattice* lat, double scale) {
        for (int r = 0; r < nodes.rows; ++r) {
            const float* q = lat ? lat->at(0, r) : nullptr;
            for (int c = 0; c < nodes.columns; ++c)
                values[nodes.index(c, r)] =
                    static_cast<float>(plane.at(nodes.x(c), nodes.y(r)) + (q ? scale * q[c] : 0.0));
        }
    };
    // Residuals at rounding level: the plane is the surface.
    if (!(rms > 1e-9 * std::max(zmax - zmin, std::abs(zmax) + std::abs(zmin)))) {
        writePlaneAnd(nullptr, 0.0);
        outcome.converged = true;
        if (progress)
            progress(1.0);
        return outcome;
    }

    const double tension = std::isfinite(options.tension) ? std::clamp(options.tension, 0.0, 1.0) : 0.25;
    const Stencil stencil = makeStencil(tension);
    const double limit = (options.convergence > 0.0 ? options.convergence : 1e-4 * rms) / rms;
    const int maxIterations = std::max(1, options.maxIterations);

    std::vector<Residual> residuals;
    residuals.reserve(used.size());
    for (const GridPoint& g : used)
        residuals.push_back({g.x, g.y, static_cast<float>((g.value - plane.at(g.x, g.y)) / rms)});
    used.clear();
    used.shrink_to_fit();

    // Levels: the finest one is the node lattice (widened to the stencil's
    // least size, the extra nodes cropped), then every other node of the one
    // before, down to the coarsest that still has a few nodes a side.
    const int columns0 = std::max(nodes.columns, MIN_LATTICE), rows0 = std::max(nodes.rows, MIN_LATTICE);
    int levels = 1;
    while (true) {
        const int s = 1 << levels;
        const int c = (columns0 - 1 + s - 1) / s + 1, r = (rows0 - 1 + s - 1) / s + 1;
        if (std::min(c, r) < MIN_COARSE_SIDE || levels >= 20)
            break;
        ++levels;
    }
    std::vector<double> weight(static_cast<std::size_t>(levels));
    double totalWeight = 0.0;
    for (int k = 0; k < levels; ++k) {
        const int s = 1 << k;
        weight[static_cast<std::size_t>(k)] =
            static_cast<double>((columns0 - 1 + s - 1) / s + 1) * static_cast<double>((rows0 - 1 + s - 1) / s + 1);
        totalWeight += weight[static_cast<std::size_t>(k)];
    }

    double reported = 0.0, doneWeight = 0.0;
    float omega = OVER_RELAXATION;
    bool stopped = progress && !progress(0.0);
    // Run-away: the values far beyond the residuals' (a spline's overshoot
    // stays well within this), or the largest change growing for many
    // iterations in a row (a healthy level has short rises at most).
    float largest = 0.0f;
    for (const Residual& q : residuals)
        largest = std::max(largest, std::abs(q.z));
    const float bound = RUN_AWAY_BOUND * largest;
    std::vector<float> tmp;
    std::unique_ptr<Lattice> lattice, coarse;
    for (int k = levels - 1; k >= 0; --k) {
        const int s = 1 << k;
        coarse = std::move(lattice); // kept for a restart of this level
        lattice =
            std::make_unique<Lattice>((columns0 - 1 + s - 1) / s + 1, (rows0 - 1 + s - 1) / s + 1, nodes.cell * s);
        if (coarse)
            refine(*coarse, stencil, *lattice);
        if (stopped)
            continue; // carried down to the node lattice as it stands
        placeConstraints(*lattice, stencil, omega, nodes.x0, nodes.y0, residuals);
        tmp.assign(static_cast<std::size_t>(lattice->width), 0.0f);
        double firstChange = 0.0, lastChange = 0.0;
        int rising = 0;
        for (int it = 0; it < maxIterations; ++it) {
            const double change = sweep(*lattice, stencil, omega, tmp);
            ++outcome.iterations;
            rising = it > 0 && change > lastChange ? rising + 1 : 0;
            lastChange = change;
            bool runAway = !std::isfinite(change) || change > bound || rising >= RUN_AWAY_RISES;
            if (!runAway && it % 16 == 15)
                runAway =
                    std::any_of(lattice->u.begin(), lattice->u.end(), [&](float v) { return !(std::abs(v) <= bound); });
            if (runAway) {
                // Not seen since the damping of placeConstraints; should odd
                // points still make the over-relaxed iteration run away, this
                // level starts again from the coarser one without it.
                outcome.lastChange = std::isfinite(change) ? change * rms : change;
                if (omega == 1.0f) {
                    std::fill(lattice->u.begin(), lattice->u.end(), 0.0f); // the plane, not garbage
                    outcome.ranAway = true;
                    outcome.converged = false;
                    stopped = true;
                    break;
                }
                omega = 1.0f;
                if (coarse)
                    refine(*coarse, stencil, *lattice);
                else
                    std::fill(lattice->u.begin(), lattice->u.end(), 0.0f);
                placeConstraints(*lattice, stencil, omega, nodes.x0, nodes.y0, residuals);
                it = -1;
                rising = 0;
                continue;
            }
            outcome.lastChange = change * rms;
            if (it == 0)
                firstChange = change;
            const bool done = change <= limit;
            if (k == 0)
                outcome.converged = done;
            if (progress) {
                double share = static_cast<double>(it + 1) / maxIterations;
                if (firstChange > limit && change > 0.0)
                    share = std::max(share, std::log(firstChange / change) / std::log(firstChange / limit));
                const double here = doneWeight + weight[static_cast<std::size_t>(k)] * std::clamp(share, 0.0, 1.0);
                reported = std::max(reported, std::min(here / totalWeight, 1.0));
                if (!progress(reported)) {
                    stopped = true;
                    outcome.converged = false;
                    break;
                }
            }
            if (done)
                break;
        }
        coarse.reset();
        doneWeight += weight[static_cast<std::size_t>(k)];
        lattice->constraints = {};
        lattice->rowStart = {};
    }
    writePlaneAnd(lattice.get(), rms);
    if (progress && !stopped)
        progress(1.0);
    return outcome;
}

} // namespace z31
