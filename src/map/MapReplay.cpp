#include "map/MapReplay.h"

#include "datafile/RecordLine.h"
#include "gps/GpsTrack.h"
#include "instrument/Em31Decoder.h"
#include "map/ColourScale.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace z31 {

namespace {

constexpr std::size_t FRAME_LENGTH = 12;

// Records written in Stand By, between a Pause and the next Go: the readings
// after them belong to no band until a new bar sequence starts.
bool stopsCollecting(std::string_view record)
{
    switch (record[0]) {
    case 'C':
    case 'L':
    case 'S':
    case 'r': return true;
    case 'X': {
        const std::string_view text = record.substr(1, 3);
        return text == "$PA" || text == " GP";
    }
    default: return false;
    }
}

class Replay {
public:
    Replay(MapView& map, const SurveyConfig& config, ReplayCanvas& canvas, ReplayResult& result)
        : map_(map), config_(config), canvas_(canvas), result_(result), builder_(map, marks_),
          width_(classWidth(config))
    {
    }

    void colourMapRecord(std::string_view record)
    {
        const char kind = record[0];
        if (kind == '{') {
            const char sub = record[1];
            if (sub == '0') {
                collecting_ = true;
                count_ = 0;
            } else if (sub >= 'a' && sub <= 'd') {
                first_[static_cast<std::size_t>(sub - 'a')] = barRecordValue(record);
                if (sub == 'd') {
                    previous_ = toPixels(first_);
                    havePrevious_ = true;
                    ++result_.bars;
                }
            } else if (sub >= 'e' && sub <= 'h') {
                current_[static_cast<std::size_t>(sub - 'e')] = barRecordValue(record);
                if (sub == 'h')
                    closeBand();
            }
            return;
        }
        if (isReplayReadingRecord(kind)) {
            if (collecting_)
                collect(record);
            return;
        }
        if (stopsCollecting(record))
            collecting_ = false;
    }

    void positionsRecord(std::string_view record)
    {
        if (record[0] != '{' || record[1] < 'a' || record[1] > 'h')
            return;
        const int slot = (record[1] - 'a') % 4; // a/e left easting .. d/h right northing
        current_[static_cast<std::size_t>(slot)] = barRecordValue(record);
        if (slot != 3)
            return;
        builder_.swathBar(toPixels(current_), config_.positionSize);
        ++result_.bars;
        ++result_.markedBars;
        flush();
    }

private:
    PixelBar toPixels(const std::array<double, 4>& v) const { return map_.barToMapPixels(v[0], v[1], v[2], v[3]); }

    void collect(std::string_view record)
    {
        // A band holds as many readings as a reading bank; later ones do not colour it.
        if (count_ >= READING_BANK_SIZE)
            return;
        ProfileSlots slots;
        const Em31Reading r = DecodeEm31Frame(record.substr(0, FRAME_LENGTH), config_, slots);
        classes_[static_cast<std::size_t>(count_++)] =
            readingColourClass(r.conductivity, r.inphase, config_, width_);
    }

    void closeBand()
    {
        const PixelBar bar = toPixels(current_);
        ++result_.bars;
        // A band needs a bar before it (a file replayed from the middle of a
        // sequence has none) and at least one reading.
        if (havePrevious_ && count_ > 0) {
            builder_.fillBetweenBars(bar, previous_, classes_.data(), count_, count_);
            ++result_.filledBands;
            flush();
        }
        previous_ = bar;
        havePrevious_ = true;
        count_ = 0;
    }

    void flush()
    {
        if (!marks_.empty())
            canvas_.drawMarks(marks_);
        marks_.clear();
    }

    MapView& map_;
    const SurveyConfig& config_;
    ReplayCanvas& canvas_;
    ReplayResult& result_;
    TrackMarks marks_;
    MarkBuilder builder_;
    double width_;

    bool collecting_ = false;
    int count_ = 0;
    std::array<std::int32_t, READING_BANK_SIZE> classes_{};
    std::array<double, 4> first_{};
    std::array<double, 4> current_{};
    PixelBar previous_{};
    bool havePrevious_ = false;
};

} // namespace

double barRecordValue(std::string_view record)
{
    if (record.size() < 3)
        return 0.0;
    std::string_view field = record.substr(2, 14);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

bool isReplayReadingRecord(char kind)
{
    switch (kind) {
    case 'T':
    case 'D':
    case 'E':
    case 'F':
    case 'M':
    case 'N':
    case 'P':
    case 'Q': return true;
    default: return false;
    }
}

ReplayResult replayMap(const std::filesystem::path& path, MapView& map, const SurveyConfig& config,
                       ReplayCanvas& canvas, const TickSource& ticks)
{
    ReplayResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    result.opened = true;

    std::array<char, recordLength> buffer{};
    const std::string_view record(buffer.data(), buffer.size());
    // False at the end of the file; a partial record there ends the walk.
    const auto next = [&]() {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got == static_cast<std::streamsize>(buffer.size()))
            return true;
        result.truncated = got > 0;
        return false;
    };

    for (int i = 0; i < REPLAY_HEADER_RECORDS; ++i) {
        if (!next())
            return result;
        if (record.find("X$START") != std::string_view::npos) {
            result.headerFound = true;
            break;
        }
    }

    Replay replay(map, config, canvas, result);
    const bool colourMap = config.colourMapView != 0;
    Tick busySince = ticks.now();
    while (next()) {
        ++result.records;
        const Tick now = ticks.now();
        if (ticksSince(now, busySince) >= REPLAY_BUSY_PERIOD_MS) {
            canvas.advanceBusyMarker();
            busySince = now;
        }
        if (colourMap)
            replay.colourMapRecord(record);
        else
            replay.positionsRecord(record);
    }
    return result;
}

} // namespace z31
