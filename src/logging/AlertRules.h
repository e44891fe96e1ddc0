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

// Clip played at Pause once the track has reached the map border.
inline constexpr std::string_view SOUND_RING_2S = "SOUND_RING_2S";

enum class AlertEvent {
    InstrumentSilent,       // a supervision tick found the instrument silent > 200 ms
    GpsSilent,              // the GPS reader found no data for 3000 ms
    GoRefusedMapTooSmall,   // Go refused: the map is too small
    MapSizeTrackDoesNotFit, // Map Size: the recorded track does not fit the new map
    PauseAfterMapBorder,    // Pause after the track reached the map border
    GpsMaskFailed,          // a position the decoder wants warned about
};

// The clip for `event`, or nothing when the audio options silence it. The map
// warnings sound whatever the options say: the operator must not miss them.
std::optional<std::string_view> alertClip(AlertEvent event, const SurveyConfig& config);

// Plays the clip for `event`, if any; true when one was asked for.
bool playAlertFor(AlertPlayer& player, AlertEvent event, const SurveyConfig& config);

// The reader's tick flag: audio ticks on, run state Logging (1) and a run
// mode (0 Auto, 1 Wheel, 2 Manual) other than Manual.
bool audioTicksActive(int audioTicks, RunState runState, RunMode runMode);

} // namespace z31
