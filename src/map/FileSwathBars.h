// The swath bars a survey file holds, as the coverage grid takes them: the
// "{" records put together into bars, each with the number of its bar
// sequence (from 1; a new one at every "{0"), in the order written. A bar
// with a damaged corner is left out, as the replay leaves it off the map.
// The day-end report and the live checks of an appended file both read the
// bars this way, so they count the same ground.
#pragma once

#include "datafile/DataRecords.h"
#include "datafile/RecordLayout.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace z31 {

struct SwathBar {
    int pass = 1;
    BarEnds ends;
};

class SwathBarAssembler {
public:
    // One "{" record; the bar it completes, if its four corners are sound.
    std::optional<SwathBar> add(const BarRecord& record);

private:
    double corners_[4] = {};
    int have_ = 0; // a bit for each corner read since the last bar
    int pass_ = 0;
};

// Walks the file's whole records (a record without its line feed is
// damaged and skipped) and hands each bar to `bar`. False when the file
// cannot be opened.
bool forEachSwathBar(const std::filesystem::path& path, const std::function<void(const SwathBar&)>& bar);

} // namespace z31
