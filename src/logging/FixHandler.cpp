/*
 * Turns one position sentence into a single display value plus two flags for the caller. The
 * sentence is decoded first; a valid position then moves the track, and the resulting step feeds
 * the speed field and the map drawings, which go on to the recorder and the live grid. The track,
 * banks and decoder live in the shared run data, so their state carries over from one sentence to
 * the next.
 */
#include "logging/FixHandler.h"

#include "logging/MapTrackRecorder.h"

#include <cstdio>

namespace z31 {

std::optional<SpeedField> speedField(const TrackStep& step, const SurveyConfig& config, int speedBarWidth)
{
    if (step.firstFix)
        return std::nullopt;
    const SpeedDisplay shown = speedDisplay(step.speed, config.mapUnits, config.speedUnits);
    return SpeedField{shown.text, speedBarEmptyWidth(shown.value, config.speedBarMax, speedBarWidth)};
}

std::optional<std::string> positionCountText(const PositionCount& count)
{
    if (!count.shown)
        return std::nullopt;
    // Width 5 pads on the left, so 42 gives three spaces and "42"; 123456 widens the text to six
    // characters, and any int fits the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d", count.count);
    return std::string(buf);
}

FixOutcome handleFix(const std::string& sentence, Tick arrivalTick, FixContext& ctx)
{
    RunData& data = ctx.data;
    const RunStatus& status = data.status;
    FixOutcome out;
    FixDisplay& d = out.display;
    d.arrivalTick = arrivalTick;
    d.position = data.decoder.decodePosition(sentence, ctx.config, ctx.connectionBroken);
    d.positionShown = ctx.liveDisplay;
    // Copied before the validity check, so a sentence without a valid position can still raise the
    // warning.
    out.maskWarning = d.position.maskWarning;

    if (d.position.valid) {
        data.validPositionReceived = true;
        const TrackStep step = data.track.update(d.position.northing, d.position.easting, d.position.timeOfDay);
        d.firstFix = step.firstFix;
        d.speed = speedField(step, ctx.config, ctx.speedBarWidth);
        TrackContext map;
        map.runState = status.runState;
        map.displayEnabled = ctx.liveDisplay;
        map.reviewMode = status.reviewMode != 0;
        map.colourMapView = ctx.config.colourMapView;
        map.instrumentEnabled = ctx.config.instrumentEnabled != 0;
        map.mapVisible = status.mapVisible != 0;
        // Must precede the recorder and the grid, since both work from these drawings.
        d.drawings = mapTrackStep(ctx.renderer, data.banks, step, d.position.northing, d.position.easting, map);
        if (ctx.recorder)
            ctx.recorder->record(d.drawings);
        // Before the view composes the drawings, so the cells of this fix's
        // readings lie under its band at once.
        if (ctx.liveGrid)
            d.liveGrid = ctx.liveGrid->onFix(d.drawings);
    }

    // Runs for every sentence, valid or not, with the run state and mode passed in.
    const PositionCount count = data.track.countPosition(status.runState, status.runMode);
    d.positionCount = positionCountText(count);
    out.limitReached = count.limitReached;
    return out;
}

} // namespace z31
