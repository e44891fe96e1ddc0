// The run's side of every GPS fix on the map: the track renderer decides what
// to draw and which swath bars the fix closes; this writes those bars into the
// data file and notes when the track reached the edge of the map, so Pause can
// warn and Go can refuse. Recording lives here, not in the map, because it is
// the run that owns the file and decides what a failed write means.
//
// Threads: the UI thread only, inside the position hand-over.
#pragma once

#include "logging/RunStatus.h"
#include "map/TrackRenderer.h"

#include <functional>
#include <vector>

namespace z31 {

class DataFile;

class MapTrackRecorder final {
public:
    // `onWriteFailed` is called after a bar record the file refused (the run
    // then stops recording); the bar is still drawn.
    MapTrackRecorder(RunStatus& status, DataFile& file, std::function<void()> onWriteFailed = {});

    // Writes the bars of each drawing, in order, and notes the map edge.
    void record(const std::vector<FixDrawing>& drawings);
    void record(const FixDrawing& drawing);

private:
    RunStatus& status_;
    DataFile& file_;
    std::function<void()> onWriteFailed_;
};

} // namespace z31
