/*
 * Keeps the loaded slots packed at the front of a fixed array, and checks the column choices for
 * clashes. Slots below count_ are in use and the rest are default-constructed; add appends at
 * count_, remove closes the gaps, and clear is remove with everything ticked. A slot's index can
 * change after a removal, but its tempName does not.
 */
#include "map/BackgroundList.h"

#include "config/SettingValues.h"

#include <utility>

namespace z31 {

bool BackgroundList::add(BackgroundSlot slot)
{
    if (full())
        return false;
    slots_[static_cast<std::size_t>(count_++)] = std::move(slot);
    return true;
}

std::vector<BackgroundSlot> BackgroundList::remove(const std::vector<bool>& remove)
{
    std::vector<BackgroundSlot> removed;
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        // With A, B, C, D loaded and only B ticked, A stays, C moves to 1, D to 2, and slot 3 is
        // reset below. A slot already in place is left alone, which avoids moving it onto itself.
        BackgroundSlot& s = slots_[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) < remove.size() && remove[static_cast<std::size_t>(i)])
            removed.push_back(std::move(s));
        else if (kept != i)
            slots_[static_cast<std::size_t>(kept++)] = std::move(s);
        else
            ++kept;
    }
    for (int i = kept; i < count_; ++i)
        slots_[static_cast<std::size_t>(i)] = BackgroundSlot{};
    count_ = kept;
    return removed;
}

std::vector<BackgroundSlot> BackgroundList::clear()
{
    return remove(std::vector<bool>(static_cast<std::size_t>(count_), true));
}

std::vector<MapMessage> backgroundColumnErrors(const SurveyConfig& config)
{
    std::vector<MapMessage> out;
    const int e = config.backgroundEastingColumn;
    const int n = config.backgroundNorthingColumn;
    const int l = config.backgroundLabelsColumn;
    // The three tests are independent: the same number in all three columns gives three messages.
    if (e == n)
        out.push_back({COORDINATES_ERROR_TITLE, config.backgroundCoordinates == COORDINATES_GEODETIC
                                                    ? "Same column selected for Longitude and Latitude. Please correct."
                                                    : "Same column selected for UTM coordinates. Please correct."});
    if (e == l)
        out.push_back({COORDINATES_ERROR_TITLE, "Same column selected for Longitude and Label. Please correct."});
    if (n == l)
        out.push_back({COORDINATES_ERROR_TITLE, "Same column selected for Latitude and Label. Please correct."});
    return out;
}

} // namespace z31
