// The run control's side of the live quality checks: what a recorded reading
// and a fix feed them, and what becomes of their warnings (an event record, a
// clip, the status line). Beside RunControl.cpp, which runs the run itself.
#include "logging/RunControl.h"

#include "config/ConfigLists.h"
#include "logging/FixHandler.h"
#include "logging/QualityTexts.h"
#include "map/FileGpsPoor.h"
#include "map/FileSwathBars.h"
#include "panels/StatusPanelTexts.h"

namespace z31 {

namespace {

constexpr char EVENT_MARK = 'X';
// The coverage numbers grow with every bar; once a second is enough to read.
constexpr Tick COVERAGE_PERIOD_MS = 1000;

} // namespace

void RunControl::startQualityChecks()
{
    quality_.emplace(qualitySettings_, mapSwathWidth(config_.mapSwathIndex));
    // Whatever bars the file holds were walked before this run: an appended
    // file's earlier lines (a new file has none yet).
    forEachSwathBar(file_.path(), [this](const SwathBar& bar) { quality_->addEarlierBar(bar); });
    // Their poor stretches too, judged by this run's mask and poor time (the
    // file records neither), so a replay dashes them as their runs did.
    quality_->addEarlierPoorSegments(fileGpsPoor(file_.path(), {config_, qualitySettings_}).segments);
}

void RunControl::startChecksOnFile(bool appended)
{
    quality_.reset();
    qualityLineShown_.clear();
    if (!appended)
        return; // a new file's checks start at its first Go
    // An appended file's checks start from the ground it already covers, so
    // its holes show (and count) before Go.
    startQualityChecks();
    // The grid under the swaths takes the earlier runs' readings too, while
    // the map still shows "Please Wait"; they are caught up over the
    // following fixes, on or off.
    if (config_.gpsInput && deps_.liveGrid)
        deps_.liveGrid->addEarlier(fileGridReadings(file_.path(), config_.mapUnits).samples);
}

void RunControl::showCoverage(std::optional<Tick> now)
{
    if (!liveDisplay_)
        return;
    if (now && ticksSince(*now, coverageShownAt_) < COVERAGE_PERIOD_MS)
        return;
    CoverageTexts texts;
    if (quality_) {
        const CoverageGrid& c = quality_->coverage();
        texts = coverageTexts(c.coveredArea(), c.coveredShare(), config_.mapUnits);
    }
    coverageShownAt_ = now ? *now : deps_.ticks.now();
    std::string shown = texts.area + '\n' + texts.share;
    if (shown == coverageShown_)
        return;
    coverageShown_ = std::move(shown);
    view_.showCoverage(texts);
}

void RunControl::checkReadingQuality(const Em31Reading& reading, Tick tick)
{
    if (!quality_)
        return;
    if (reading.batteryFrame)
        deliver(quality_->onBatteryFrame(tick, reading.conductivity, reading.inphase));
    else
        deliver(quality_->onRecordedReading(tick));
    showQualityLine();
}

std::vector<QualityWarning> RunControl::checkFixQuality(FixDisplay& fix, Tick arrivalTick)
{
    if (!quality_ || !status_.logging())
        return {};
    const PositionResult& p = fix.position;
    if (p.valid)
        quality_->onTrackPosition(p.easting, p.northing);
    std::vector<QualityWarning> warnings;
    if (std::optional<QualityWarning> w = quality_->onFix(arrivalTick, p.maskMet))
        warnings.push_back(std::move(*w));
    for (const FixDrawing& drawing : fix.drawings)
        for (const FixBarRecord& bar : drawing.bars)
            for (QualityWarning& w : quality_->onBarRecord(arrivalTick, bar.tags, bar.ends))
                warnings.push_back(std::move(w));
    // Drawn with the fix's last drawing, before its view is composed. Without
    // a drawing now the segments wait in the checks for the next redraw.
    const std::vector<PoorSegment> poor = quality_->markPoorTrack();
    if (!poor.empty() && deps_.renderer && !fix.drawings.empty()) {
        MarkBuilder builder(deps_.renderer->map(), fix.drawings.back().marks);
        for (const PoorSegment& s : poor)
            poorSegmentMarks(builder, deps_.renderer->map(), s);
    }
    return warnings;
}

void RunControl::showQualityLine()
{
    // Shown when it changes: a cause raised, or one that cleared.
    const std::string line = quality_->statusLine();
    if (line != qualityLineShown_ && liveDisplay_) {
        qualityLineShown_ = line;
        view_.showQualityLine(line);
        view_.showQualityWarnings(quality_->statusTexts());
    }
}

void RunControl::deliver(const std::optional<QualityWarning>& warning)
{
    if (warning)
        deliver(std::vector<QualityWarning>{*warning});
}

void RunControl::deliver(const std::vector<QualityWarning>& warnings)
{
    for (const QualityWarning& w : warnings) {
        if (!file_.writeEventRecord(std::string(w.eventText), EVENT_MARK)) {
            onDataFileWriteFailed();
            return;
        }
        // The player drops a clip that would cut into another one.
        if (w.sound)
            deps_.alerts.playAlert(qualityTexts(w.cause).clip);
    }
}

} // namespace z31
