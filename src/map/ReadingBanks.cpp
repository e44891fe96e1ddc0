/*
 * Collects readings into whichever of two arrays is current and, at a recorded fix, hands that
 * array over by flipping an index, so no reading is copied.
 */
#include "map/ReadingBanks.h"

namespace z31 {

void ReadingBanks::addClass(std::int32_t colourClass, float conductivity, float inphase)
{
    if (!bankOpen || bankCount < 0 || bankCount >= READING_BANK_SIZE)
        return;
    values[currentBank & 1][bankCount] = {conductivity, inphase};
    bank[currentBank & 1][bankCount++] = colourClass;
}

void ReadingBanks::closeInterval(bool recording, bool instrumentEnabled)
{
    if (bankState == 0) {
        if (recording) {
            bankState = 1;
            bankOpen = 1;
        }
        return;
    }
    bankOpen = 0;
    if (recording) {
        finishedBank = currentBank;
        currentBank = 1 - currentBank;
        if (instrumentEnabled) {
            finishedLastIndex = bankCount - 1;
            bankCount = 0;
        }
        // With the instrument enabled, three readings give last index 2, while an interval without
        // readings gives -1 and publishes nothing.
        finishedAvailable = (instrumentEnabled && finishedLastIndex >= 0) ? 1 : 0;
    }
    bankOpen = 1;
}

void ReadingBanks::reset() { *this = ReadingBanks{}; }

} // namespace z31
