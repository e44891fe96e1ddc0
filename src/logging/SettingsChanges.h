// The one entry that applies a settings change from a dialog: it stores the
// dialog's values into the record with their rules, saves the settings file
// and returns the change mask (the CHANGED_* bits of map/DisplayOptions.h).
// The main window uses it directly; the logging session wraps it to refresh
// what the run derives from the settings. Every write of the settings file
// after start-up goes through writeSettingsFile, here or in the File steps.
//
// Threads: the UI thread, which owns the record.
#pragma once

#include "config/SettingsFile.h"
#include "config/SetupDialogValues.h"
#include "config/SurveyConfig.h"
#include "gps/GpsPortSetupRules.h"
#include "map/DisplayOptions.h"
#include "map/MapSizeValues.h"
#include "map/ProfileDisplayOptions.h"
#include "map/ReadingScales.h"
#include "profiles/SpeedScale.h"

namespace z31 {

// The Audio Options dialog's three check boxes.
struct AudioOptionsValues {
    bool audioTicks = false;
    bool disconnectAlarm = false;
    bool gpsAudioWarning = false;
};
AudioOptionsValues audioOptionsValues(const SurveyConfig& cfg);

class SettingsChanges {
public:
    SettingsChanges(SurveyConfig& config, SettingsFile& file) : config_(config), file_(file) {}

    // Each stores the values, saves the file once (OK always saves, changed
    // or not) and returns the bits of what changed.
    int apply(const SurveySetupValues& values);
    int apply(const SystemSetupValues& values);
    int apply(const GeometrySetupValues& values);
    int apply(const GpsPortSelections& values);
    int apply(const GpsMaskSelections& values);
    int apply(const CoordinatesUnitsValues& values);
    int apply(const AudioOptionsValues& values);
    int apply(const MapDisplayValues& values);
    int apply(const ProfileDisplayValues& values);
    int apply(const ReadingScalesValues& values);
    int apply(const SpeedScaleValues& values);

    // Writes the record as it stands. The file is not reported when it cannot
    // be written: the record keeps the new values for this session.
    void writeFile();
    // How many times this entry has written the file.
    int writes() const { return writes_; }

    const SurveyConfig& config() const { return config_; }

private:
    // Stores through `store`, saves, and gives `bit` when the file text moved.
    template <class Store>
    int storeAndSave(int bit, Store store);

    SurveyConfig& config_;
    SettingsFile& file_;
    int writes_ = 0;
};

} // namespace z31
