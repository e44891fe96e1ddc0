/*
 * Accumulates readings into sparse blocks of cells, each cell holding a sum of weights and a
 * weighted sum per channel. Readings pass the check in acceptable, wait in one of two queues, and
 * are turned into cell sums by step, which reports the box each reading changed. The division by
 * the weight is left to value and values, so they can be called between steps and show what has
 * been spread so far. Reset comes before all else, since the sums hold only for the cell size,
 * radius and power they were made with.
 */
#include "grid/LiveGrid.h"

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

// A window wider than this many cells either side would make one reading
// cost more than a whole fix may spend; the radius is cut to it.
constexpr int MAX_REACH = 64;
// Node coordinates beyond this many cells from zero do not fit an int cell index.
constexpr double MAX_CELL_INDEX = 1.0e9;

} // namespace

LiveGrid::LiveGrid(LiveGridOptions options) { reset(options); }

void LiveGrid::reset(LiveGridOptions options)
{
    // Written as a negated comparison so that NaN fails it too. The cell is settled first because
    // the radius falls back on it.
    if (!(options.cell > 0.0) || !std::isfinite(options.cell))
        options.cell = LiveGridOptions{}.cell;
    if (!(options.radius > 0.0) || !std::isfinite(options.radius))
        options.radius = options.cell;
    if (!std::isfinite(options.power) || options.power < 0.0)
        options.power = LiveGridOptions{}.power;
    options_ = options;
    // Radius 1 with cell 0.25 gives 4 cells either side.
    reach_ = std::clamp(static_cast<int>(std::ceil(options.radius / options.cell)), 0, MAX_REACH);
    samples_.clear();
    spread_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<LiveSample>().swap(earlier_);
    earlierSpread_ = 0;
    earlierCount_ = 0;
    blocks_.clear();
}

bool LiveGrid::acceptable(const LiveSample& s) const
{
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.conductivity) || !std::isfinite(s.inphase))
        return false;
    // Bounds the quotient before columnOf and rowOf cast it to int; the margin below the int limit
    // leaves room for adding the reach.
    return std::abs(s.x / options_.cell) <= MAX_CELL_INDEX && std::abs(s.y / options_.cell) <= MAX_CELL_INDEX;
}

void LiveGrid::add(const LiveSample& s)
{
    if (acceptable(s))
        samples_.push_back(s);
}

void LiveGrid::addEarlier(const LiveSample& s)
{
    if (!acceptable(s))
        return;
    earlier_.push_back(s);
    // Counted apart because step empties this queue once it is spread, while samples() must go on
    // including it.
    ++earlierCount_;
}

std::size_t LiveGrid::cellsPerSample() const
{
    // The full square window, corners beyond the radius included: reach 4 gives 9 x 9 = 81.
    const std::size_t side = static_cast<std::size_t>(2 * reach_ + 1);
    return side * side;
}

// Floor, not a plain cast, so negative coordinates round the same way as positive ones: at cell
// 0.25, x = -0.30 gives floor(-0.7) = -1, where truncation would give 0.
int LiveGrid::columnOf(double x) const { return static_cast<int>(std::floor(x / options_.cell + 0.5)); }
int LiveGrid::rowOf(double y) const { return static_cast<int>(std::floor(y / options_.cell + 0.5)); }

std::int64_t LiveGrid::keyOf(int blockColumn, int blockRow)
{
    // The row goes through an unsigned type so that a negative one does not sign-extend over the
    // column's half of the key.
    return (static_cast<std::int64_t>(blockColumn) << 32) ^ static_cast<std::uint32_t>(blockRow);
}

const LiveGrid::Cell* LiveGrid::find(int column, int row) const
{
    const int bc = blockOf(column), br = blockOf(row);
    const auto it = blocks_.find(keyOf(bc, br));
    if (it == blocks_.end())
        return nullptr;
    // The offset within the block is never negative, since blockOf rounds down: column -1 lies in
    // block -1, at offset -1 + 16 = 15.
    return &it->second.cells[(row - br * BLOCK) * BLOCK + (column - bc * BLOCK)];
}

LiveGrid::Cell& LiveGrid::at(int column, int row)
{
    const int bc = blockOf(column), br = blockOf(row);
    // Makes the block, zeroed, if it is not there yet; reading code uses find, which adds nothing.
    Block& b = blocks_[keyOf(bc, br)];
    return b.cells[(row - br * BLOCK) * BLOCK + (column - bc * BLOCK)];
}

CellBox LiveGrid::spread(const LiveSample& s)
{
    const int c = columnOf(s.x), r = rowOf(s.y);
    const CellBox box{c - reach_, r - reach_, c + reach_, r + reach_};
    const double radius2 = options_.radius * options_.radius;
    // A reading on a node would weigh infinitely; a quarter cell is as close
    // as the lattice can tell two readings apart.
    const double nearest2 = 0.0625 * options_.cell * options_.cell;
    const double halfPower = options_.power / 2.0;
    // Starts inside out, so it stays empty when no node lies within the radius, as with a radius
    // under half a cell and a reading midway between nodes.
    CellBox touched{box.column1, box.row1, box.column0, box.row0};
    for (int row = box.row0; row <= box.row1; ++row) {
        const double dy = nodeY(row) - s.y;
        for (int column = box.column0; column <= box.column1; ++column) {
            const double dx = nodeX(column) - s.x;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= radius2)
                continue;
            // Power 2 is the plain reciprocal and skips pow. At cell 0.25 the weight is then at
            // most 1 / 0.0039 = 256.
            const double w =
                halfPower == 1.0 ? 1.0 / std::max(d2, nearest2) : std::pow(std::max(d2, nearest2), -halfPower);
            Cell& cell = at(column, row);
            cell.weight += static_cast<float>(w);
            cell.conductivity += static_cast<float>(w * s.conductivity);
            cell.inphase += static_cast<float>(w * s.inphase);
            touched.column0 = std::min(touched.column0, column);
            touched.column1 = std::max(touched.column1, column);
            touched.row0 = std::min(touched.row0, row);
            touched.row1 = std::max(touched.row1, row);
        }
    }
    return touched;
}

LiveGridStep LiveGrid::step(std::size_t cellBudget)
{
    LiveGridStep out;
    const std::size_t cost = cellsPerSample();
    const auto spreadFrom = [&](const std::vector<LiveSample>& queue, std::size_t& next) {
        // The count of samples is shared by both queues, so the one reading allowed over budget is
        // spent once per call. With a cost of 81, a budget of 200 spreads two readings (162), and
        // a budget of 10 still spreads one.
        while (next < queue.size() && (out.samples == 0 || out.cellUpdates + cost <= cellBudget)) {
            const CellBox box = spread(queue[next++]);
            ++out.samples;
            out.cellUpdates += cost;
            if (!box.empty())
                out.changed.push_back(box);
        }
    };
    spreadFrom(samples_, spread_);
    spreadFrom(earlier_, earlierSpread_);
    // Only a fully spread queue is released; both sizes then return to zero together, which keeps
    // earlierPending at 0.
    if (earlierSpread_ > 0 && earlierSpread_ == earlier_.size()) {
        std::vector<LiveSample>().swap(earlier_);
        earlierSpread_ = 0;
    }
    return out;
}

float LiveGrid::value(int column, int row, LiveChannel channel) const
{
    const Cell* cell = find(column, row);
    if (!cell || !(cell->weight > 0.0f))
        return NO_GRID_DATA;
    // Weights 4 and 1 on readings 10 and 20 give (40 + 20) / 5 = 12.
    return (channel == LiveChannel::Conductivity ? cell->conductivity : cell->inphase) / cell->weight;
}

Grid LiveGrid::values(const CellBox& box, LiveChannel channel, int stride) const
{
    Grid g;
    if (box.empty())
        return g;
    if (stride > 1) {
        g.nodes.x0 = nodeX(box.column0);
        g.nodes.y0 = nodeY(box.row0);
        g.nodes.cell = options_.cell * stride;
        // Columns 0 to 9 at stride 4 give 9 / 4 + 1 = 3 nodes, at 0, 4 and 8, so none falls
        // outside the box.
        g.nodes.columns = (box.column1 - box.column0) / stride + 1;
        g.nodes.rows = (box.row1 - box.row0) / stride + 1;
        g.values.assign(g.nodes.count(), NO_GRID_DATA);
        for (int r = 0; r < g.nodes.rows; ++r)
            for (int c = 0; c < g.nodes.columns; ++c)
                g.values[g.nodes.index(c, r)] = value(box.column0 + c * stride, box.row0 + r * stride, channel);
        return g;
    }
    g.nodes.x0 = nodeX(box.column0);
    g.nodes.y0 = nodeY(box.row0);
    g.nodes.cell = options_.cell;
    g.nodes.columns = box.column1 - box.column0 + 1;
    g.nodes.rows = box.row1 - box.row0 + 1;
    g.values.assign(g.nodes.count(), NO_GRID_DATA);
    // Block by block, so a large box costs one look-up per block, not per cell.
    for (int br = blockOf(box.row0); br <= blockOf(box.row1); ++br)
        for (int bc = blockOf(box.column0); bc <= blockOf(box.column1); ++bc) {
            const auto it = blocks_.find(keyOf(bc, br));
            // Nodes of a block no reading reached keep the NO_GRID_DATA assigned above.
            if (it == blocks_.end())
                continue;
            // The part of this block inside the box, in lattice indices.
            const int r0 = std::max(box.row0, br * BLOCK), r1 = std::min(box.row1, br * BLOCK + BLOCK - 1);
            const int c0 = std::max(box.column0, bc * BLOCK), c1 = std::min(box.column1, bc * BLOCK + BLOCK - 1);
            for (int row = r0; row <= r1; ++row)
                for (int column = c0; column <= c1; ++column) {
                    const Cell& cell = it->second.cells[(row - br * BLOCK) * BLOCK + (column - bc * BLOCK)];
                    if (cell.weight > 0.0f)
                        g.values[g.nodes.index(column - box.column0, row - box.row0)] =
                            (channel == LiveChannel::Conductivity ? cell.conductivity : cell.inphase) / cell.weight;
                }
        }
    return g;
}

std::size_t LiveGrid::memoryBytes() const
{
    return blocks_.size() * (sizeof(Block) + sizeof(std::int64_t) + 2 * sizeof(void*)) +
           (samples_.capacity() + earlier_.capacity()) * sizeof(LiveSample);
}

} // namespace z31
