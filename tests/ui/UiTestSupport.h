// Shared pieces of the drawing tests: the GUI application that text drawing
// needs, and a survey recorded through the engine's live path (a real data
// file with its header, the position track and the track renderer), with an
// optional painter watching it.
#pragma once

#include "datafile/DataFile.h"
#include "gps/GpsTrack.h"
#include "logging/MapTrackRecorder.h"
#include "logging/RunStatus.h"
#include "map/ColourScale.h"
#include "map/MapView.h"
#include "map/TrackRenderer.h"
#include "map/ui/TileStore.h"
#include "platform/Ticks.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TestFolder.h"

namespace z31::test {

inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// A folder of its own for each test, removed afterwards.
inline std::filesystem::path testFolder() { return z31::testing::freshTestFolder("z31-ui"); }

// An EM31-MK2 frame of the vertical dipole on the 100 mS/m range whose
// conductivity is `mSm` (0..100, to 0.025 mS/m).
inline std::string frameFor(double mSm)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "T$-%04d-0120", static_cast<int>(std::lround(mSm / 0.025)));
    return buf;
}

inline constexpr double ORIGIN_E = 500000.0;
inline constexpr double ORIGIN_N = 4000000.0;

// A logging run without windows writing `path`: header, line header, time
// mark, then fixes and readings as the run control hands them on.
class LiveSurvey {
public:
    LiveSurvey(const std::filesystem::path& path, SurveyConfig& config, int windowSide) : config(config)
    {
        EXPECT_TRUE(file.create(path)) << file.lastError();
        EXPECT_TRUE(file.writeFileHeader(config, false, ORIGIN_E, ORIGIN_N, 18));
        EXPECT_TRUE(file.writeLineHeader(config.surveyLine, config.startStation, config.lineDirection,
                                         config.stationIncrementAuto));
        EXPECT_TRUE(file.writeTimeMark());
        window.runState = RunState::Monitoring;
        window.mapVisible = 1;
        map.setWindowSize(windowSide, windowSide);
        map.rescale();
        map.resetMap(true);
        track.startRun();
        banks.reset();
        renderer.startRun();
    }

    // Paints each fix's drawings, as the window does; none: decided only.
    void setPainter(TileStore* store) { store_ = store; }

    // A fix `de`, `dn` map units from the origin, a second after the last.
    void fix(double de, double dn)
    {
        clock_ += 1.0;
        TrackContext ctx;
        ctx.runState = window.runState;
        ctx.colourMapView = config.colourMapView;
        ctx.mapVisible = window.mapVisible != 0;
        const TrackStep step = track.update(ORIGIN_N + dn, ORIGIN_E + de, clock_);
        const std::vector<FixDrawing> drawings =
            mapTrackStep(&renderer, banks, step, ORIGIN_N + dn, ORIGIN_E + de, ctx);
        recorder.record(drawings);
        if (store_)
            for (const FixDrawing& d : drawings)
                store_->paintFix(d);
    }

    // Seconds without a fix (a GPS gap).
    void wait(double seconds) { clock_ += seconds; }

    void go()
    {
        renderer.resetBarTrack();
        banks.reset();
        EXPECT_TRUE(file.writeEventRecord("$STARTED", 'X'));
        window.runState = RunState::Logging;
    }

    // A recorded reading, classed as the reading handler classes it.
    void reading(double mSm)
    {
        EXPECT_TRUE(file.writeReadingRecord(frameFor(mSm), ++tick_));
        if (banks.bankOpen)
            banks.addClass(colourClass(mSm, config.conductivityMin, classWidth(config)));
    }

    SurveyConfig& config;
    ManualTicks ticks;
    DataFile file{ticks};
    GpsTrack track;
    MapView map{config, track};
    RunStatus window;
    ReadingBanks banks;
    TrackRenderer renderer{map, config, banks};
    // The run's side: writes the bars the renderer places and notes the map edge.
    MapTrackRecorder recorder{window, file};

private:
    TileStore* store_ = nullptr;
    double clock_ = 0.0;
    Tick tick_ = 1000;
};

// Pixels of an image that are neither white, black nor the grid's grey.
inline int colouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            if (p != 0xFFFFFFFFu && p != 0xFF000000u && p != 0xFFC0C0C0u)
                ++n;
        }
    return n;
}

} // namespace z31::test
