// One frame as the instrument sent it, with the tick at which its carriage
// return arrived. The tick travels with the text so a reading is stamped with
// the time its own frame came in, not the time a later frame did.
#pragma once

#include "platform/Ticks.h"

#include <string>

namespace z31 {

// Characters of a frame before its carriage return: "T", status byte, two
// five-character values.
constexpr int EM31_FRAME_LENGTH = 12;

struct Em31Frame {
    std::string text; // EM31_FRAME_LENGTH characters, without the carriage return
    Tick tick = 0;    // ms tick of the frame's carriage return
};

} // namespace z31
