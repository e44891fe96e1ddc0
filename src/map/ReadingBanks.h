// The two banks of colour classes that carry the readings of one interval
// between fixes to the map: the reading handler fills the current bank while
// it is open; each fix of a colour-map run closes it, swaps the two and
// publishes the finished one, whose classes colour the band between the last
// two swath bars. Runs on the UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace z31 {

constexpr int READING_BANK_SIZE = 500;

struct ReadingBanks {
    std::array<std::array<std::int32_t, READING_BANK_SIZE>, 2> bank{};
    // Beside each class, the reading's two values (conductivity, inphase)
    // for the live grid under the swaths.
    std::array<std::array<std::array<float, 2>, READING_BANK_SIZE>, 2> values{};
    int currentBank = 0;
    int bankOpen = 0;
    int bankCount = 0; // classes in the current bank
    int finishedBank = 0;
    int finishedLastIndex = 0; // entries of the finished bank minus 1
    int finishedAvailable = 0;
    int bankState = 0; // 0 until the first fix that arrives while Logging

    // Stores one reading's class in the open bank. A segment with more readings
    // than the bank holds keeps its first 500 (a fix every few minutes at most).
    void addClass(std::int32_t colourClass, float conductivity = std::numeric_limits<float>::quiet_NaN(),
                  float inphase = std::numeric_limits<float>::quiet_NaN());
    // A fix of a colour-map run with the live display on: the first one while
    // recording opens the collection; every later one closes the interval
    // (publishing it while recording) and opens the next.
    void closeInterval(bool recording, bool instrumentEnabled);
    void reset();
};

} // namespace z31
