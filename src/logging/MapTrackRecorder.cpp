/*
 * Writes each drawing's bars to the data file in order, then moves the map edge state on from
 * normal if the track reached the edge.
 */
#include "logging/MapTrackRecorder.h"

#include "datafile/DataFile.h"

namespace z31 {

MapTrackRecorder::MapTrackRecorder(RunStatus& status, DataFile& file, std::function<void()> onWriteFailed)
    : status_(status), file_(file), onWriteFailed_(std::move(onWriteFailed))
{
}

void MapTrackRecorder::record(const std::vector<FixDrawing>& drawings)
{
    for (const FixDrawing& drawing : drawings)
        record(drawing);
}

void MapTrackRecorder::record(const FixDrawing& drawing)
{
    // The write is tested first, so it happens even without a callback; two refused bars mean two
    // calls, and later bars are still tried.
    for (const FixBarRecord& bar : drawing.bars)
        if (!file_.writeBarRecords(bar.tags, bar.ends) && onWriteFailed_)
            onWriteFailed_();
    // Once warned, the state stays until Map Size finds that the track fits.
    if (drawing.trackAtEdge && status_.mapEdgeState == MAP_EDGE_NORMAL)
        status_.mapEdgeState = MAP_EDGE_TRACK_AT_EDGE;
}

} // namespace z31
