// Which alert clip an event of the run sounds, given the operator's audio
// options. The reading tick itself is played by the instrument reader on its
// own thread; the run control only tells it whether ticks are wanted.
#pragma once

#include "config/RunState.h"
#include "config/SurveyConfig.h"
#include "platform/Alerts.h"

#include <optional>
#include <string_view>

namespace z31 {

enum class AlertEvent {
    InstrumentSilent,       // a supervision tick found the instrument silent > 200 ms
    GpsSilent,              // the GPS reader found no data for 3000 ms
    GoRefusedMapTooSmall,   // Go refused: the map is too small
    MapSizeTrackDoesNotFit, // Map Size: the recorded track does not fit the new map
    PauseAfterMapBorder,    // Pause after the track reached the map border
    GpsMaskFailed,          // a position the decoder wants warned about
};

// The operator's audio options, copied from the settings so a reader thread
// can decide without touching the settings the UI thread owns.
struct AlertOptions {
    int disconnectAlarm = 1;
    int gpsAudioWarning = 1;

    static AlertOptions of(const SurveyConfig& config) { return {config.disconnectAlarm, config.gpsAudioWarning}; }
};

// The clip for `event`, or nothing when the audio options silence it. The map
// warnings sound whatever the options say: the operator must not miss them.
std::optional<std::string_view> alertClip(AlertEvent event, const AlertOptions& options);
inline std::optional<std::string_view> alertClip(AlertEvent event, const SurveyConfig& config)
{
    return alertClip(event, AlertOptions::of(config));
}

// Plays the clip for `event`, if any; true when one was asked for. Callable
// from any thread with options of its own.
bool playAlertFor(AlertPlayer& player, AlertEvent event, const AlertOptions& options);
inline bool playAlertFor(AlertPlayer& player, AlertEvent event, const SurveyConfig& config)
{
    return playAlertFor(player, event, AlertOptions::of(config));
}

// The reader's tick flag: audio ticks on, run state Logging (1) and a run
// mode (0 Auto, 1 Wheel, 2 Manual) other than Manual.
bool audioTicksActive(int audioTicks, RunState runState, RunMode runMode);

} // namespace z31
