// The background files of a run: the one set of rules for laying earlier
// surveys and point files under the map. Reading a source (which type it is
// read as, what is refused), converting it, the ten slots with their
// temporary point files, what a load adds to the extent, the drawing after a
// load and every redraw, removal, and deleting the temporary files when the
// run ends. The logging session owns one; the report picture reads its
// sources through the same `readBackgroundSource`.
#pragma once

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "datafile/FilePicker.h"
#include "map/BackgroundConversion.h"
#include "map/BackgroundDataFile.h"
#include "map/BackgroundDrawing.h"
#include "map/BackgroundList.h"
#include "map/MapView.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

// What "Load BackGround File" shows and stores: its seven list choices.
struct BackgroundLoadValues {
    int fileType = 0;
    int display = 0;
    int coordinates = 0;
    int eastingColumn = 0;
    int northingColumn = 0;
    int delimiter = 0;
    int labelsColumn = 0;
    friend bool operator==(const BackgroundLoadValues&, const BackgroundLoadValues&) = default;
};
BackgroundLoadValues backgroundLoadValues(const SurveyConfig& config);
void applyBackgroundLoadValues(SurveyConfig& config, const BackgroundLoadValues& values);

// The settings' file type (BACKGROUND_FILE_SURVEY, _COLUMNS, _COLUMNS_WITH_LABELS);
// values outside them read as columns.
int backgroundFileTypeOf(const SurveyConfig& config);

// How the type of a source is chosen.
enum class BackgroundTypeRule {
    Settings, // the operator chose it in the load dialog; a data file must be of a known family
    Detect,   // a data file of a known family, else ASCII as the settings read it
};

enum class BackgroundRefusal {
    None,
    Unreadable,    // Detect only: the file cannot be opened (Settings converts it to no points)
    NotSupported,  // Settings with a data file that is of no known family
    RecordTooLong, // Detect: a data file whose records are longer than the reader takes
    NoPoints,      // Detect: nothing to draw (the drawing says so under Settings)
};

struct BackgroundSource {
    int fileType = BACKGROUND_FILE_COLUMNS;
    DataFileFamily family;
    BackgroundConversion conversion;
    BackgroundRefusal refusal = BackgroundRefusal::None;
};

BackgroundSource readBackgroundSource(const std::filesystem::path& source, BackgroundTypeRule rule,
                                      const SurveyConfig& config);

// The open dialog's filter for the settings' file type.
OpenFileRequest backgroundOpenRequest(const SurveyConfig& config);

// What one load did; the caller shows `messages` in order.
struct BackgroundLoadOutcome {
    std::vector<MapMessage> messages;
    // Points that widen the track extent (also when the load fails afterwards).
    BackgroundExtent extent;
    // The folder the next load opens in (with its trailing separator).
    std::string folder;
    // Loaded and drawn: the marks of its first drawing.
    std::optional<BackgroundMarks> marks;
};

class BackgroundFiles {
public:
    explicit BackgroundFiles(std::filesystem::path tempFolder);
    // The run's temporary files go with it.
    ~BackgroundFiles();
    BackgroundFiles(const BackgroundFiles&) = delete;
    BackgroundFiles& operator=(const BackgroundFiles&) = delete;

    const BackgroundList& list() const { return list_; }
    int count() const { return list_.count(); }
    bool full() const { return list_.full(); }

    // Reads `source` as the settings' file type, writes its points to the
    // next slot's temporary file, reads them back and draws them on `map`
    // (first pass). The slot is taken only when all of that worked.
    BackgroundLoadOutcome load(const std::filesystem::path& source, const SurveyConfig& config, MapView& map,
                               const BackgroundLabelMeasure& measure);
    // Every loaded file again, in the style and type it was loaded with, at
    // the map's current scale and grid.
    BackgroundMarks redraw(MapView& map, const BackgroundLabelMeasure& measure) const;
    // Drops the ticked slots and deletes their temporary files.
    void remove(const std::vector<bool>& ticked);
    // Drops every slot and deletes the temporary files.
    void clear();

private:
    std::filesystem::path tempPath(const BackgroundSlot& slot) const { return tempFolder_ / slot.tempName; }

    std::filesystem::path tempFolder_;
    BackgroundList list_;
};

} // namespace z31
