// The map replay reading a survey file: header search, bar sequences, the
// readings between bars classed and spread over the bands, or the bars
// marked, at the scale of the map in force (engine side; the canvas only
// counts what it would draw).
//
// Input: byte 0 picks the settings (as the seed generator wrote its files
// with), byte 1 the view, mark size and map size; the rest is the file.
#include "FuzzSupport.h"

#include "gps/GpsTrack.h"
#include "map/MapReplay.h"
#include "map/MapView.h"

#include <cstdint>
#include <string>

using namespace z31;

namespace {

class CountingCanvas final : public ReplayCanvas {
public:
    void drawMarks(const TrackMarks& marks) override
    {
        lines += marks.lines.size();
        dots += marks.dots.size();
    }
    std::size_t lines = 0;
    std::size_t dots = 0;
};

constexpr int MAP_SIZES[] = {40, 1, 5, 200, 10000, 0, 20, 2};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    SurveyConfig cfg = fuzz::fileConfig(in.take());
    const std::uint8_t view = in.take();
    cfg.colourMapView = view & 1;
    cfg.positionSize = (view >> 1) % 6;
    cfg.mapSize = MAP_SIZES[(view >> 4) % 8];
    recomputeDerived(cfg);

    GpsTrack track;
    track.startRun();
    track.firstFixDone = true;
    track.originEasting = fuzz::SEED_ORIGIN_EASTING;
    track.originNorthing = fuzz::SEED_ORIGIN_NORTHING;
    MapView map(cfg, track);
    map.setWindowSize(202, 202);
    map.rescale();
    map.resetMap(true);

    const auto& path = fuzz::writeScratch("map_replay", in.rest());
    CountingCanvas canvas;
    const ManualTicks ticks(0);
    const ReplayResult r = replayMap(path, map, cfg, canvas, ticks);
    if (!r.opened)
        fuzz::fail("the scratch file does not open");
    if (r.filledBands > r.bars || r.markedBars > r.bars)
        fuzz::fail("more bands or marks than bars");
    return 0;
}
