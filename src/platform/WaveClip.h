// Reads the format and length of a RIFF WAVE clip from its bytes, so the
// alert player knows how long each clip keeps the sound output busy.
#pragma once

#include "platform/Ticks.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace z31 {

struct WaveClipInfo {
    int formatTag = 0; // 1: integer PCM
    int channels = 0;
    std::uint32_t sampleRate = 0; // frames per second
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0; // sample bytes present (a short file counts what is there)
    std::uint32_t frames = 0;
    Tick durationMs = 0; // rounded up
    // Up to the last frame with a sample other than zero (integer PCM above
    // 8 bits; for other formats the whole clip), rounded up: a clip may end in
    // silence.
    Tick audibleMs = 0;
};

// Empty when the bytes are not a WAVE file with a usable "fmt " chunk
// (channels, rate and block alignment above zero) followed by a "data" chunk.
std::optional<WaveClipInfo> readWaveClipInfo(std::string_view bytes);

} // namespace z31
