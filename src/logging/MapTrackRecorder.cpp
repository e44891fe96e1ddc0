#include "logging/MapTrackRecorder.h"

#include "datafile/DataFile.h"

namespace z31 {

MapTrackRecorder::MapTrackRecorder(TrackRenderer& renderer, RunStatus& status, DataFile& file,
                                   std::function<void()> onWriteFailed)
    : renderer_(renderer), status_(status), file_(file), onWriteFailed_(std::move(onWriteFailed))
{
}

void MapTrackRecorder::onPositionFix(bool recording, double northing, double easting, double distance)
{
    renderer_.setMapVisible(status_.mapVisible != 0);
    renderer_.onPositionFix(recording, northing, easting, distance);
    record();
}

void MapTrackRecorder::onManualPositionFix(bool recording, double northing, double easting, double distance)
{
    renderer_.setMapVisible(status_.mapVisible != 0);
    renderer_.onManualPositionFix(recording, northing, easting, distance);
    record();
}

void MapTrackRecorder::record()
{
    const FixDrawing& drawing = renderer_.lastDrawing();
    for (const BarRecord& bar : drawing.bars)
        if (!file_.writeBarRecords(bar.tags, bar.ends) && onWriteFailed_)
            onWriteFailed_();
    // Once warned, the state stays until Map Size finds that the track fits.
    if (drawing.trackAtEdge && status_.mapEdgeState == MAP_EDGE_NORMAL)
        status_.mapEdgeState = MAP_EDGE_TRACK_AT_EDGE;
}

} // namespace z31
