// What a run knows, shared by the parts of a logging session on the UI thread:
// the run's facts, its track, the reading banks of the map, and the position decoder
// with the current fix. The session owns it; the run control, the File steps
// and the track renderer work on it; nothing else holds it.
#pragma once

#include "gps/GpsTrack.h"
#include "gps/PositionDecoder.h"
#include "logging/RunStatus.h"
#include "map/ReadingBanks.h"

namespace z31 {

struct RunData {
    RunStatus status;
    GpsTrack track;
    ReadingBanks banks;
    PositionDecoder decoder;
    // True once any valid GPS position arrived since the session was made.
    bool validPositionReceived = false;
};

} // namespace z31
