// A grid that grows while the survey is walked: each reading, as it comes,
// adds its weight to the cells within a window around it (inverse distance
// weighting with a finite radius), so a cell's value is the weighted mean of
// the readings near it and only the cells around a new reading change.
// Readings are queued and spread within a budget of cell updates per call,
// so a long backlog (the grid switched on late in a day) is caught up over
// several fixes instead of stalling one. Readings of earlier runs (an
// appended file's) wait in a queue of their own, spread with what a call's
// budget leaves after the run's own, so a new line's cells never wait for a
// day's file to be caught up. A node's value is a sum, so the order in which
// readings are spread does not change it.
//
// Cells live in square blocks made when a reading first reaches them, so
// memory follows the ground walked, not the survey's bounding box. Both
// channels are kept, so a change of the channel shown needs no recomputing.
// Node (c, r) sits at (c * cell, r * cell) in the coordinates given (map
// units), as the lattice of grid/GridTypes.h registers its nodes.
//
// No threads: the caller's thread owns it.
#pragma once

#include "grid/GridTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace z31 {

enum class LiveChannel { Conductivity, Inphase };

struct LiveSample {
    double x = 0.0; // map units
    double y = 0.0;
    float conductivity = 0.0f;
    float inphase = 0.0f;
};

struct LiveGridOptions {
    double cell = 0.25;  // map units between nodes
    double radius = 1.0; // a reading reaches the nodes closer than this; beyond every reading a node is blank
    double power = 2.0;
};

// Cells [column0, column1] x [row0, row1] (inclusive) whose values changed.
struct CellBox {
    int column0 = 0, row0 = 0, column1 = -1, row1 = -1;
    bool empty() const { return column1 < column0 || row1 < row0; }
    friend bool operator==(const CellBox&, const CellBox&) = default;
};

struct LiveGridStep {
    std::size_t samples = 0;     // readings spread by this call
    std::size_t cellUpdates = 0; // cells touched
    std::vector<CellBox> changed;
};

class LiveGrid {
public:
    static constexpr int BLOCK = 16; // cells a side

    explicit LiveGrid(LiveGridOptions options = {});

    const LiveGridOptions& options() const { return options_; }
    // Empties the grid and the queue and takes new options.
    void reset(LiveGridOptions options);
    void clear() { reset(options_); }

    // Queues a reading; nothing is computed yet. Non-finite ones are dropped.
    void add(const LiveSample& sample);
    // Queues a reading of an earlier run, spread after the run's own.
    void addEarlier(const LiveSample& sample);
    std::size_t pending() const { return samples_.size() - spread_ + earlierPending(); }
    std::size_t earlierPending() const { return earlier_.size() - earlierSpread_; }
    // Readings queued so far (spread or not), earlier runs' included.
    std::size_t samples() const { return samples_.size() + earlierCount_; }

    // Spreads queued readings until `cellBudget` cell updates are spent; a
    // reading is never split, and at least one is spread when any waits.
    LiveGridStep step(std::size_t cellBudget);
    // Cell updates one reading costs: the window's cells.
    std::size_t cellsPerSample() const;

    // The node nearest a point, and the node's position.
    int columnOf(double x) const;
    int rowOf(double y) const;
    double nodeX(int column) const { return column * options_.cell; }
    double nodeY(int row) const { return row * options_.cell; }

    // The node's value, NO_GRID_DATA where no reading reached it.
    float value(int column, int row, LiveChannel channel) const;
    // The values of a box of cells, as a grid (row 0 the box's south). With
    // a stride above 1 only every stride-th node is taken (the grid's cell is
    // then stride cells): for a map zoomed out so far that a cell is smaller
    // than a pixel.
    Grid values(const CellBox& box, LiveChannel channel, int stride = 1) const;

    std::size_t blockCount() const { return blocks_.size(); }
    std::size_t memoryBytes() const;

private:
    struct Cell {
        float weight = 0.0f;
        float conductivity = 0.0f; // weighted sums
        float inphase = 0.0f;
    };
    struct Block {
        Cell cells[BLOCK * BLOCK];
    };
    static std::int64_t keyOf(int blockColumn, int blockRow);
    static int blockOf(int index) { return index >= 0 ? index / BLOCK : -((-index + BLOCK - 1) / BLOCK); }
    const Cell* find(int column, int row) const;
    Cell& at(int column, int row);
    CellBox spread(const LiveSample& s);
    bool acceptable(const LiveSample& s) const;

    LiveGridOptions options_;
    int reach_ = 4; // cells either side of a reading's node
    std::vector<LiveSample> samples_;
    std::size_t spread_ = 0;
    // Earlier runs' readings; their memory is given back once all are spread.
    std::vector<LiveSample> earlier_;
    std::size_t earlierSpread_ = 0;
    std::size_t earlierCount_ = 0;
    std::unordered_map<std::int64_t, Block> blocks_;
};

} // namespace z31
