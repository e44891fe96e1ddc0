// The sound service: plays one of the program's alert clips by name.
#pragma once

#include <string_view>

namespace z31 {

// The program's alert clips (resources/sounds). Which event plays which clip
// is decided in one place, the run's alert rules.
inline constexpr std::string_view SOUND_RING = "SOUND_RING";
inline constexpr std::string_view SOUND_RING_2S = "SOUND_RING_2S";
inline constexpr std::string_view SOUND_GPSWARNING = "SOUND_GPSWARNING";
// One clip per cause of the live quality checks (logging/QualityTexts.h).
inline constexpr std::string_view SOUND_QC_FAST = "SOUND_QC_FAST";
inline constexpr std::string_view SOUND_QC_HOLE = "SOUND_QC_HOLE";
inline constexpr std::string_view SOUND_QC_GPS = "SOUND_QC_GPS";
inline constexpr std::string_view SOUND_QC_BATT = "SOUND_QC_BATT";

class AlertPlayer {
public:
    virtual ~AlertPlayer() = default;
    // Starts the named clip and returns at once. A clip that is still playing
    // is never cut short: a request that falls into it is dropped. Callable
    // from any thread (the reader threads tick and ring from their own).
    virtual void playAlert(std::string_view name) = 0;
};

} // namespace z31
