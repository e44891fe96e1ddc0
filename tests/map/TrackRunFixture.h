// A recording run without windows: each fix moves the real GpsTrack, and its
// step goes through the map's side (mapTrackStep: the reading banks and the
// TrackRenderer) to the recorder, which writes bar records into a real data
// file. Readings are written and classed as the reading handler
// does. Tiles are 200 x 200 pixels at 10 pixels per map unit.
#pragma once

#include "TrackTestSupport.h"

#include "datafile/DataFile.h"
#include "datafile/RecordReader.h"
#include "gps/GpsTrack.h"
#include "logging/MapTrackRecorder.h"
#include "logging/RunStatus.h"
#include "map/ColourScale.h"
#include "map/TrackRenderer.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"

namespace z31::test {

constexpr double ORIGIN_E = 500000.0;
constexpr double ORIGIN_N = 4000000.0;

// The drawings of every fix, as a window would get them.
class RecordingPainter final {
public:
    void paintFix(const std::vector<FixDrawing>& drawings)
    {
        fixes.insert(fixes.end(), drawings.begin(), drawings.end());
    }
    std::vector<TileLine> allLines() const
    {
        std::vector<TileLine> out;
        for (const FixDrawing& f : fixes)
            out.insert(out.end(), f.marks.lines.begin(), f.marks.lines.end());
        return out;
    }
    std::vector<TileDot> allDots() const
    {
        std::vector<TileDot> out;
        for (const FixDrawing& f : fixes)
            out.insert(out.end(), f.marks.dots.begin(), f.marks.dots.end());
        return out;
    }
    std::vector<FixDrawing> fixes;
};

class TrackRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = z31::testing::freshTestFolder("z31-map");
        ASSERT_TRUE(file.create(dir / "RUN.T31")) << file.lastError();

        setDefaults(config);
        config.mapSize = 20; // 10 pixels per unit on 200-pixel tiles
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        recomputeDerived(config);
        window.runState = RunState::Monitoring;
        window.mapVisible = 1;
        startRun();
    }

    void TearDown() override
    {
        file.close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The map's and the renderer's part of the start of a run.
    void startRun()
    {
        map.setWindowSize(TILE + 2, TILE + 2);
        map.rescale();
        map.resetMap(true);
        track.startRun();
        banks.reset();
        renderer.startRun();
    }

    TrackContext context() const
    {
        TrackContext ctx;
        ctx.runState = window.runState;
        ctx.displayEnabled = true;
        ctx.reviewMode = window.reviewMode != 0;
        ctx.colourMapView = config.colourMapView;
        ctx.mapVisible = window.mapVisible != 0;
        return ctx;
    }

    // A fix relative to the origin, in map units.
    void fix(double de, double dn)
    {
        clock += 1.0;
        const TrackStep step = track.update(ORIGIN_N + dn, ORIGIN_E + de, clock);
        const std::vector<FixDrawing> drawings =
            mapTrackStep(&renderer, banks, step, ORIGIN_N + dn, ORIGIN_E + de, context());
        recorder.record(drawings);
        if (painting)
            painter.paintFix(drawings);
    }

    void go()
    {
        renderer.resetBarTrack();
        banks.reset();
        ASSERT_TRUE(file.writeEventRecord("$STARTED", 'X'));
        window.runState = RunState::Logging;
    }

    void pause()
    {
        ASSERT_TRUE(file.writeEventRecord("PAUSED", 'X'));
        window.runState = RunState::StandBy;
    }

    // A recorded reading of colour class k (0..24).
    void reading(int k)
    {
        ASSERT_TRUE(file.writeReadingRecord(frameForClass(k), ++tick));
        if (banks.bankOpen)
            banks.addClass(k, 10.0f * k, -1.0f * k);
    }

    std::vector<std::string> barRecords() const
    {
        std::vector<std::string> out;
        for (const std::string& r : RecordReader::readAll(file.path()))
            if (r[0] == '{')
                out.push_back(r);
        return out;
    }

    std::filesystem::path dir;
    ManualTicks ticks;
    DataFile file{ticks};
    SurveyConfig config;
    GpsTrack track;
    MapView map{config, track};
    RunStatus window;
    ReadingBanks banks;
    TrackRenderer renderer{map, config, banks};
    // The run's side: writes the bars the renderer places and notes the map edge.
    int refusedBarWrites = 0;
    MapTrackRecorder recorder{window, file, [this] { ++refusedBarWrites; }};
    RecordingPainter painter;
    bool painting = true; // false: fixes are decided and recorded without a window
    double clock = 0.0;
    Tick tick = 1000;
};

} // namespace z31::test
