/*
 * Rebuilds the curve by walking the survey file's records from newest to oldest, in blocks, until
 * the line's start or the left edge is reached. Points collect per entry in a stretch, and each
 * break in the curve flushes that stretch into polylines. Frames are decoded and scaled by the
 * same profilePoints() that serves live readings.
 */
#include "profiles/ProfileReplay.h"

#include "datafile/RecordLine.h"
#include "instrument/Em31Decoder.h"
#include "profiles/CurveTrace.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace z31 {

namespace {

// Records read per step backwards through the file.
constexpr std::uintmax_t BLOCK_RECORDS = 512;
constexpr std::size_t FRAME_CHARS = 12;
constexpr int MAX_POINT_GAP = CURVE_STEP; // pixels in x between joined points

bool isReadingKind(char k) { return k == 'T' || k == 't' || (k >= '2' && k <= '6'); }

bool isPauseEvent(std::string_view record) { return record.substr(0, 7) == "XPAUSED"; }

// The points of the current stretch, per entry, newest (rightmost) first.
using Stretch = std::array<std::vector<CurvePoint>, CURVE_ENTRIES>;

// Points arrive right to left, so they are reversed before being cut into runs. With x values 180,
// 182, 186 the gap of 4 gives two polylines, 180..182 and 186 alone.
void flushStretch(Stretch& stretch, std::vector<CurvePolyline>& out)
{
    for (int e = 0; e < CURVE_ENTRIES; ++e) {
        auto& pts = stretch[static_cast<std::size_t>(e)];
        std::reverse(pts.begin(), pts.end());
        std::size_t start = 0;
        // Going one past the last point closes the final run; an entry without points skips the
        // loop.
        for (std::size_t i = 1; i <= pts.size(); ++i) {
            if (i == pts.size() || pts[i].x - pts[i - 1].x > MAX_POINT_GAP) {
                out.push_back({e,
                               {pts.begin() + static_cast<std::ptrdiff_t>(start),
                                pts.begin() + static_cast<std::ptrdiff_t>(i)}});
                start = i;
            }
        }
        pts.clear();
    }
}

} // namespace

ProfileReplay replayProfile(const std::filesystem::path& path, const SurveyConfig& config, const ProfileScales& scales,
                            int curveWidth)
{
    ProfileReplay result;
    if (path.empty())
        return result;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    result.opened = true;

    Stretch stretch;
    int x = curveWidth - CURVE_RIGHT_GAP;
    std::uintmax_t left = size / recordLength; // whole records not yet walked
    std::string block;
    bool done = x < 0;
    while (!done && left > 0) {
        const std::uintmax_t count = std::min(left, BLOCK_RECORDS);
        left -= count;
        block.resize(static_cast<std::size_t>(count * recordLength));
        // left is already reduced, so it is the index of the block's first record: 1300 records
        // are read from 788, 276 and 0.
        in.seekg(static_cast<std::streamoff>(left * recordLength));
        // A failed read ends the walk, but the points gathered so far are still flushed below.
        if (!in.read(block.data(), static_cast<std::streamsize>(block.size())))
            break;
        // The test comes before the decrement, so the unsigned r visits count - 1 down to 0
        // without wrapping.
        for (std::size_t r = static_cast<std::size_t>(count); r-- > 0 && !done;) {
            const std::string_view record(block.data() + r * recordLength, recordLength);
            const char kind = record[0];
            if (isReadingKind(kind)) {
                ProfileSlots slots;
                const Em31Reading reading = DecodeEm31Frame(record.substr(0, FRAME_CHARS), config, slots);
                if (reading.batteryFrame) {
                    // The live curve restarts its lines after a battery frame.
                    flushStretch(stretch, result.polylines);
                } else {
                    const ProfilePoints p = profilePoints(slots, scales, config);
                    for (std::size_t e = 0; e < CURVE_ENTRIES; ++e)
                        if (p.curveValid[e])
                            stretch[e].push_back({x, p.curveRow[e]});
                    ++result.readings;
                }
                // The step follows the points: going backwards, the "t" and digit records written
                // after a "T" are met first and must share its x. Battery frames step too.
                if (kind == 'T')
                    x -= CURVE_STEP;
                done = x < 0;
            } else if (kind == 'S' || isPauseEvent(record)) {
                flushStretch(stretch, result.polylines);
            } else if (kind == 'Z') {
                done = true;
            }
        }
    }
    // Points since the last break are still in the stretch when the walk stops.
    flushStretch(stretch, result.polylines);
    return result;
}

} // namespace z31
