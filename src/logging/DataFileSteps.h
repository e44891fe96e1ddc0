// The program's File steps for a run: Create Data File with the picker, the
// append check against the run's GPS fix, the appended header, and the count
// and replay of the positions already in an appended file. The run control
// drives them through RunFiles; the window program and `z31 log` both use this.
//
// Threads: UI thread only, like the run control it is attached to.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/FilePicker.h"
#include "logging/RunData.h"
#include "logging/RunFiles.h"
#include "map/MapArea.h"
#include "platform/Ticks.h"

#include <functional>

namespace z31 {

class RunView;

class DataFileSteps final : public RunFiles {
public:
    // The map's side of an appended file; each may be left empty.
    struct MapHooks {
        // The live map's area (origin, scale, tile size) for the fit check.
        // Without it: the configured map size on a nominal map window.
        std::function<MapArea()> mapArea;
        // Steps the map's busy marker while a long file is scanned.
        std::function<void()> stepBusyMarker;
        // Draws the file's recorded positions and readings on the map; false
        // when that failed (the file is then closed).
        std::function<bool(DataFile&)> replay;
    };

    // A map window of this many pixels stands in when no map is attached.
    static constexpr int NOMINAL_TILE_PIXELS = 400;

    // `run` is the run whose track and GPS fix the steps read and, for an
    // appended file, update.
    DataFileSteps(SurveyConfig& config, SettingsFile& settings, FilePicker& picker, RunView& view, RunData& run,
                  DataFile::LocalClock today = localTimeNow, const TickSource& ticks = systemTicks());
    void setMapHooks(MapHooks hooks) { map_ = std::move(hooks); }

    int createDataFile(DataFile& file) override;
    bool checkAppend(DataFile& file) override;
    bool startAppendedPart(DataFile& file) override;
    bool replayAppendedFile(DataFile& file) override;

private:
    void show(const std::string& title, const std::string& text);

    SurveyConfig& config_;
    SettingsFile& settings_;
    FilePicker& picker_;
    RunView& view_;
    RunData& run_;
    DataFile::LocalClock today_;
    const TickSource& ticks_;
    MapHooks map_;
};

} // namespace z31
