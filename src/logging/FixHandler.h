// The handling of each position sentence the NMEA reader hands over: decode
// the fix, move the track, let the map place it (the renderer) and record its
// swath bars (the recorder), count the position, and gather everything the
// logging window shows for it into one value, delivered once to the view: the
// status panel and the map read the same value.
//
// Runs on the UI thread only, inside the position hand-over.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/PositionDecoder.h"
#include "logging/RunData.h"
#include "map/LiveGridLayer.h"
#include "map/TrackRenderer.h"
#include "platform/Ticks.h"

#include <optional>
#include <string>
#include <vector>

namespace z31 {

class MapTrackRecorder;

// The speed field and the speed bar.
struct SpeedField {
    std::string text;   // "%5.2f" and the unit, e.g. " 4.32 km/h"
    int emptyWidth = 0; // pixels of the speed bar left empty
    friend bool operator==(const SpeedField&, const SpeedField&) = default;
};

// Everything the logging window shows for one position sentence.
struct FixDisplay {
    Tick arrivalTick = 0; // when the sentence's `$` arrived
    // The GPS fields and the fix indicator show `position` (only with the
    // live display on: not while a command or dialog is under way).
    bool positionShown = false;
    PositionResult position;
    // The run's first fix: "&File", "Map &Size", "&Menu" and the colour-map
    // selectors become usable.
    bool firstFix = false;
    std::optional<SpeedField> speed;          // every valid fix but the first
    std::optional<std::string> positionCount; // "%5d", while Logging
    // What the map draws, in order (the renderer's drawings of this fix).
    std::vector<FixDrawing> drawings;
    // What the grid under the swaths did for it (nothing without the layer).
    LiveGridWork liveGrid;
};

struct FixOutcome {
    FixDisplay display;
    bool maskWarning = false;  // the mask failed while the link is up: the run's warning sound
    bool limitReached = false; // the run reached MAX_GPS_POSITIONS
};

struct FixContext {
    RunData& data; // status, track, banks and decoder
    const SurveyConfig& config;
    // The map's side; null without a map (positions then only move the
    // track and the banks).
    TrackRenderer* renderer = nullptr;
    MapTrackRecorder* recorder = nullptr;
    // The grid under the swaths; null without a map.
    LiveGridLayer* liveGrid = nullptr;
    bool liveDisplay = true;
    int speedBarWidth = 0;    // pixels
    int connectionBroken = 0; // the reader's flag at the time of the call
};

// The speed field for a track step; none for a run's first fix.
std::optional<SpeedField> speedField(const TrackStep& step, const SurveyConfig& config, int speedBarWidth);
// The positions field for a count; none outside Logging.
std::optional<std::string> positionCountText(const PositionCount& count);

// Handles one position sentence of an open run that arrived at `arrivalTick`.
FixOutcome handleFix(const std::string& sentence, Tick arrivalTick, FixContext& ctx);

} // namespace z31
