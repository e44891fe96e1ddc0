// One decoded EM31-MK2 frame, and the profile slots the decoder fills beside it.
#pragma once

#include "config/SurveyConfig.h"

#include <array>
#include <cstdint>

namespace z31 {

struct Em31Reading {
    double conductivity = 0.0; // mS/m; first battery level in volts in a battery frame
    double inphase = 0.0;      // ppt; second battery level in volts in a battery frame
    char dipole = 0;           // 'V' or 'H'
    std::int16_t range = 0;    // 1000, 100 or 10, shown as "Gain"
    char marker = 0;           // 'M' while the instrument's trigger is pressed, else 'N'
    int dipoleIndex = 0;       // 0 for 'V', 1 for 'H'
    int batteryFrame = 0;      // 1 when the values are battery levels
};

// Values for the profile curves of one reading. For this instrument:
// slot 0 conductivity (vertical dipole), 1 conductivity (horizontal),
// 2 inphase (vertical), 3 inphase (horizontal); the rest stay invalid.
struct ProfileSlots {
    std::array<double, PROFILE_CURVES> value{};
    std::array<bool, PROFILE_CURVES> valid{};
};

} // namespace z31
