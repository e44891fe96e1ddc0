#include "map/MapReplay.h"

#include "config/SettingValues.h"
#include "datafile/RecordLayout.h"
#include "datafile/RecordReader.h"
#include "instrument/Em31Decoder.h"
#include "map/ColourScale.h"
#include "map/ReadingBanks.h"
#include "map/ReplayIndex.h"

#include <array>
#include <optional>

namespace z31 {

namespace {

// The four corners of a bar as read, in the order written; a damaged one is absent.
using BarCorners = std::array<std::optional<double>, 4>;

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
        const std::string_view text = parseEventRecord(record).text.substr(0, 3);
        return text == "$PA" || text == " GP";
    }
    default: return false;
    }
}

// What the walk asks to be drawn, in file order: drawn at once (the full
// replay) or noted in an index (the replay that draws a tile when it is shown).
class ReplayDrawings {
public:
    virtual ~ReplayDrawings() = default;
    virtual void fill(const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes, int count) = 0;
    virtual void mark(const PixelBar& bar) = 0;
};

class DrawNow final : public ReplayDrawings {
public:
    DrawNow(MapView& map, const SurveyConfig& config, ReplayCanvas& canvas)
        : config_(config), canvas_(canvas), builder_(map, marks_)
    {
    }
    void fill(const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes, int count) override
    {
        builder_.fillBetweenBars(bar, previous, classes, count, count);
        flush();
    }
    void mark(const PixelBar& bar) override
    {
        builder_.swathBar(bar, config_.positionSize);
        flush();
    }

private:
    void flush()
    {
        if (!marks_.empty())
            canvas_.drawMarks(marks_);
        marks_.clear();
    }

    const SurveyConfig& config_;
    ReplayCanvas& canvas_;
    TrackMarks marks_;
    MarkBuilder builder_;
};

class NoteInIndex final : public ReplayDrawings {
public:
    NoteInIndex(MapView& map, ReplayIndex& index) : map_(map), index_(index) {}
    void fill(const PixelBar& bar, const PixelBar& previous, const std::int32_t* classes, int count) override
    {
        index_.addFill(map_, bar, previous, classes, count);
    }
    void mark(const PixelBar& bar) override { index_.addMark(map_, bar); }

private:
    MapView& map_;
    ReplayIndex& index_;
};

class Replay {
public:
    Replay(MapView& map, const SurveyConfig& config, ReplayDrawings& drawings, ReplayResult& result)
        : map_(map), config_(config), drawings_(drawings), result_(result), width_(classWidth(config))
    {
    }

    void colourMapRecord(std::string_view record)
    {
        const char kind = record[0];
        if (kind == '{') {
            const BarRecord bar = parseBarRecord(record);
            if (bar.startsSequence()) {
                collecting_ = true;
                count_ = 0;
            } else if (bar.inFirstBar()) {
                first_[static_cast<std::size_t>(bar.corner())] = bar.value;
                if (bar.endsBar()) {
                    previous_ = toPixels(first_);
                    ++result_.bars;
                }
            } else if (bar.isCorner()) {
                current_[static_cast<std::size_t>(bar.corner())] = bar.value;
                if (bar.endsBar())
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
        if (record[0] != '{')
            return;
        const BarRecord bar = parseBarRecord(record);
        if (!bar.isCorner())
            return;
        current_[static_cast<std::size_t>(bar.corner())] = bar.value;
        if (!bar.endsBar())
            return;
        ++result_.bars;
        // A bar with a damaged corner has no place on the map: it is not marked.
        const std::optional<PixelBar> pixels = toPixels(current_);
        if (!pixels)
            return;
        drawings_.mark(*pixels);
        ++result_.markedBars;
    }

private:
    std::optional<PixelBar> toPixels(const BarCorners& v) const
    {
        if (!v[0] || !v[1] || !v[2] || !v[3])
            return std::nullopt;
        return map_.barToMapPixels(*v[0], *v[1], *v[2], *v[3]);
    }

    void collect(std::string_view record)
    {
        // A band holds as many readings as a reading bank; later ones do not colour it.
        if (count_ >= READING_BANK_SIZE)
            return;
        ProfileSlots slots;
        const Em31Reading r = DecodeEm31Frame(parseReadingRecord(record).frame, config_, slots);
        // Battery levels recorded between readings are no reading to colour.
        if (r.batteryFrame != 0)
            return;
        classes_[static_cast<std::size_t>(count_++)] = readingColourClass(r.conductivity, r.inphase, config_, width_);
    }

    void closeBand()
    {
        const std::optional<PixelBar> bar = toPixels(current_);
        ++result_.bars;
        // A band needs a bar before it (a file replayed from the middle of a
        // sequence has none, and a bar with a damaged corner is no edge) and
        // at least one reading.
        if (bar && previous_ && count_ > 0) {
            drawings_.fill(*bar, *previous_, classes_.data(), count_);
            ++result_.filledBands;
        }
        previous_ = bar;
        count_ = 0;
    }

    MapView& map_;
    const SurveyConfig& config_;
    ReplayDrawings& drawings_;
    ReplayResult& result_;
    double width_;

    bool collecting_ = false;
    int count_ = 0;
    std::array<std::int32_t, READING_BANK_SIZE> classes_{};
    BarCorners first_{};
    BarCorners current_{};
    std::optional<PixelBar> previous_;
};

} // namespace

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

namespace {

ReplayResult walkFile(const std::filesystem::path& path, MapView& map, const SurveyConfig& config,
                      ReplayDrawings& drawings, ReplayCanvas& canvas, const TickSource& ticks)
{
    ReplayResult result;
    RecordReader reader(path);
    if (!reader.isOpen())
        return result;
    result.opened = true;

    std::string_view record;
    // False at the end of the file; a partial record there ends the walk.
    const auto next = [&]() {
        const auto r = reader.next();
        if (!r) {
            result.truncated = !reader.partial().empty();
            return false;
        }
        record = *r;
        return true;
    };

    for (int i = 0; i < REPLAY_HEADER_RECORDS; ++i) {
        if (!next())
            return result;
        if (record.find("X$START") != std::string_view::npos) {
            result.headerFound = true;
            break;
        }
    }

    Replay replay(map, config, drawings, result);
    const bool colourMap = config.colourMapView != VIEW_POSITIONS;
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

} // namespace

ReplayResult replayMap(const std::filesystem::path& path, MapView& map, const SurveyConfig& config,
                       ReplayCanvas& canvas, const TickSource& ticks)
{
    DrawNow drawings(map, config, canvas);
    return walkFile(path, map, config, drawings, canvas, ticks);
}

ReplayResult indexMap(const std::filesystem::path& path, MapView& map, const SurveyConfig& config, ReplayIndex& index,
                      ReplayCanvas& canvas, const TickSource& ticks)
{
    index.start(map, config.positionSize);
    NoteInIndex drawings(map, index);
    const ReplayResult result = walkFile(path, map, config, drawings, canvas, ticks);
    index.finish();
    return result;
}

} // namespace z31
