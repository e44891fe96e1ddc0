// The run's side of every GPS fix on the map: the track renderer decides what
// to draw and which swath bars the fix closes; this writes those bars into the
// data file and notes when the track reached the edge of the map, so Pause can
// warn and Go can refuse. Recording lives here, not in the map, because it is
// the run that owns the file and decides what a failed write means.
//
// Threads: the UI thread only, inside the position hand-over.
#pragma once

#include "gps/GpsTrack.h"
#include "logging/RunStatus.h"
#include "map/TrackRenderer.h"

#include <functional>
#include <string>

namespace z31 {

class DataFile;

class MapTrackRecorder final : public TrackSink {
public:
    // `onWriteFailed` is called after a bar record the file refused (the run
    // then stops recording); the bar is still drawn.
    MapTrackRecorder(TrackRenderer& renderer, RunStatus& status, DataFile& file,
                     std::function<void()> onWriteFailed = {});

    void onPositionFix(bool recording, double northing, double easting, double distance) override;
    void onManualPositionFix(bool recording, double northing, double easting, double distance) override;
    void enableFirstFixControls() override { renderer_.enableFirstFixControls(); }
    void showSpeed(const std::string& text, int emptyWidth) override { renderer_.showSpeed(text, emptyWidth); }
    void showPositionCount(const std::string& text) override { renderer_.showPositionCount(text); }

private:
    void record();

    TrackRenderer& renderer_;
    RunStatus& status_;
    DataFile& file_;
    std::function<void()> onWriteFailed_;
};

} // namespace z31
