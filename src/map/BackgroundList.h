// The background files loaded in the logging window: up to ten slots in
// loading order, each naming its source (for the operator) and its temporary
// point file, with the display style and file type it was loaded with, which
// every later redraw uses whatever the settings say by then.
#pragma once

#include "config/SurveyConfig.h"
#include "map/MapView.h"

#include <array>
#include <string>
#include <vector>

namespace z31 {

inline constexpr int MAX_BACKGROUND_FILES = 10;

struct BackgroundSlot {
    std::string displayName; // source file name without folder
    std::string tempName;    // file name inside the temporary folder
    int style = 0;           // backgroundDisplay at load time
    int fileType = 0;        // backgroundFileType at load time
    friend bool operator==(const BackgroundSlot&, const BackgroundSlot&) = default;
};

class BackgroundList {
public:
    int count() const { return count_; }
    bool full() const { return count_ >= MAX_BACKGROUND_FILES; }
    // Slots 0..count() - 1 are in use; a free slot is empty.
    const BackgroundSlot& slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }

    // Appends in the next slot; false (and nothing changed) when ten are loaded.
    bool add(BackgroundSlot slot);
    // Drops the slots whose `remove` entry is true (indexes past the list are
    // ignored); the kept ones move down in their order. Returns the removed
    // slots so the caller can delete their temporary files.
    std::vector<BackgroundSlot> remove(const std::vector<bool>& remove);
    // Every slot freed; returns what was loaded.
    std::vector<BackgroundSlot> clear();

private:
    std::array<BackgroundSlot, MAX_BACKGROUND_FILES> slots_{};
    int count_ = 0;
};

inline constexpr const char* COORDINATES_ERROR_TITLE = "COORDINATES ERROR";

// The load's column checks, all of them, in order: a message for each pair of
// the easting, northing and labels columns that coincide (whatever the file
// type). Nothing when the columns are distinct.
std::vector<MapMessage> backgroundColumnErrors(const SurveyConfig& config);

} // namespace z31
