/*
 * Puts corner records together into swath bars. The assembler carries the corners and the pass
 * number from record to record, so records must be fed in file order.
 */
#include "map/FileSwathBars.h"

#include "datafile/RecordReader.h"

#include <algorithm>

namespace z31 {

std::optional<SwathBar> SwathBarAssembler::add(const BarRecord& record)
{
    if (record.startsSequence()) {
        // Drops the corners of a bar left unfinished when a new sequence starts.
        have_ = 0;
        ++pass_;
        return std::nullopt;
    }
    const int c = record.corner();
    if (c < 0 || !record.value)
        return std::nullopt;
    corners_[c] = *record.value;
    have_ |= 1 << c;
    if (!record.endsBar())
        return std::nullopt;
    // All four bits must be set: corners 0, 1 and 3 alone give 1 + 2 + 8 = 11, not 15, and no bar
    // results.
    const bool whole = have_ == 0xF;
    have_ = 0;
    if (!whole)
        return std::nullopt;
    // Bars before any "{0" (a file cut at its start) count as the first pass.
    return SwathBar{std::max(pass_, 1), BarEnds{corners_[0], corners_[1], corners_[2], corners_[3]}};
}

bool forEachSwathBar(const std::filesystem::path& path, const std::function<void(const SwathBar&)>& bar)
{
    RecordReader reader(path);
    if (!reader.isOpen())
        return false;
    SwathBarAssembler bars;
    while (const auto r = reader.next()) {
        if ((*r)[0] != '{' || (*r)[recordLength - 1] != '\n')
            continue;
        if (const std::optional<SwathBar> b = bars.add(parseBarRecord(*r)))
            bar(*b);
    }
    return true;
}

} // namespace z31
