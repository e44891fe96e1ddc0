// The run's track sink for `z31 log`. The map's TrackRenderer needs the run's
// window state and reading banks, which exist only once the run control does,
// while the run control takes its sink when it is made: this stands in
// between and forwards to the renderer once it is attached.
#pragma once

#include "gps/GpsTrack.h"

namespace z31::logger {

class LogTrackSink final : public TrackSink {
public:
    void attach(TrackSink* target) { target_ = target; }

    void onPositionFix(bool recording, double northing, double easting, double distance) override
    {
        if (target_)
            target_->onPositionFix(recording, northing, easting, distance);
    }
    void onManualPositionFix(bool recording, double northing, double easting, double distance) override
    {
        if (target_)
            target_->onManualPositionFix(recording, northing, easting, distance);
    }
    void enableFirstFixControls() override
    {
        if (target_)
            target_->enableFirstFixControls();
    }
    void showSpeed(const std::string& text, int emptyWidth) override
    {
        if (target_)
            target_->showSpeed(text, emptyWidth);
    }
    void showPositionCount(const std::string& text) override
    {
        if (target_)
            target_->showPositionCount(text);
    }

private:
    TrackSink* target_ = nullptr;
};

} // namespace z31::logger
