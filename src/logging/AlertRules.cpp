/*
 * Decides which clip, if any, a run event sounds and hands it to the player; it keeps no state, so
 * the outcome depends on the arguments alone.
 */
#include "logging/AlertRules.h"

namespace z31 {

std::optional<std::string_view> alertClip(AlertEvent event, const AlertOptions& options)
{
    switch (event) {
    case AlertEvent::InstrumentSilent:
    case AlertEvent::GpsSilent:
        if (options.disconnectAlarm)
            return SOUND_RING;
        return std::nullopt;
    case AlertEvent::GoRefusedMapTooSmall:
    case AlertEvent::MapSizeTrackDoesNotFit: return SOUND_RING;
    case AlertEvent::PauseAfterMapBorder: return SOUND_RING_2S;
    case AlertEvent::GpsMaskFailed:
        if (options.gpsAudioWarning)
            return SOUND_GPSWARNING;
        return std::nullopt;
    }
    // Each case above returns, so only a value outside the enumerators gets here, and it stays
    // silent.
    return std::nullopt;
}

bool playAlertFor(AlertPlayer& player, AlertEvent event, const AlertOptions& options)
{
    const auto clip = alertClip(event, options);
    if (!clip)
        return false;
    // True means the clip was handed over, not that it was heard.
    player.playAlert(*clip);
    return true;
}

bool audioTicksActive(int audioTicks, RunState runState, RunMode runMode)
{
    return audioTicks != 0 && runState == RunState::Logging && runMode != RunMode::Manual;
}

} // namespace z31
