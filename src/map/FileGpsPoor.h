// The GPS-poor stretches of a survey file found again from the file itself,
// for a review of a reopened file, `z31 render` and the day-end report: the
// file keeps the "QC GPS" warning but no stretch's end. Its position
// sentences go through the live checks' rule (gps/GpsPoorStretches) with the
// mask's verdict on each, and its bar records through the live map's poor
// track (map/GpsPoorTrack), each bar with the tick of the fix whose sentence
// it follows, so the segments are the ones the live map dashed.
//
// Only the fixes the run handed on (the trailer's "p") count, as only those
// reached the live checks. Each file header starts a run of its own: the
// checks of an appended run start afresh. The file records neither the mask
// nor the poor time: the caller gives the ones to judge by.
//
// Runs on any one thread.
#pragma once

#include "config/QualitySettings.h"
#include "config/SurveyConfig.h"
#include "gps/GpsPoorStretches.h"
#include "map/FileSwathBars.h"
#include "map/GpsPoorTrack.h"
#include "map/SurveyExport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

// What a stretch is judged by: the warning mask (the gpsMask* fields of a
// survey configuration) and the quality settings' poor time.
struct GpsPoorRules {
    SurveyConfig mask;
    QualitySettings quality;
};

struct FileGpsPoor {
    bool read = false;
    std::string error;                     // why the file could not be walked
    std::vector<GpsPoorStretch> stretches; // every run's, in file order (ticks of its own run)
    std::vector<PoorSegment> segments;     // map units, as the file's bars
};

// Fed from an export walk (map/SurveyExport) that does more with the file.
class FileGpsPoorWalk {
public:
    explicit FileGpsPoorWalk(const GpsPoorRules& rules);

    // Every whole record, before the export walks it (ExportOptions::recordSink).
    void record(std::string_view record);
    // Every position sentence as decoded (ExportOptions::sentenceSink).
    void sentence(const ExportSentence& sentence);
    // After the walk.
    FileGpsPoor finish();

private:
    void startRun();
    void markFix();

    GpsPoorRules rules_;
    std::optional<GpsPoorStretches> stretches_;
    std::optional<GpsPoorTrack> track_;
    SwathBarAssembler bars_;
    Tick fixTick_ = 0;
    bool fixPending_ = false;
    FileGpsPoor out_;
};

// A walk of the file for its poor stretches alone.
FileGpsPoor fileGpsPoor(const std::filesystem::path& path, const GpsPoorRules& rules);

} // namespace z31
