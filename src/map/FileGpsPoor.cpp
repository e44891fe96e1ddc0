/*
 * Replays a survey file's records and position sentences through the GPS-poor checks and gathers
 * the stretches and map segments they yield. A sentence sets the tick given to the bars after it.
 * The checks, track and bar assembler are rebuilt for each run, while out_ collects across runs
 * until finish hands it over.
 */
#include "map/FileGpsPoor.h"

#include "datafile/RecordLayout.h"
#include "gps/GpsMask.h"

namespace z31 {

FileGpsPoorWalk::FileGpsPoorWalk(const GpsPoorRules& rules) : rules_(rules) { startRun(); }

void FileGpsPoorWalk::startRun()
{
    // The pending fix belongs to the run that is ending, so it is marked before its checks and
    // track are replaced. On the constructor's call nothing is pending and stretches_ is still
    // empty.
    markFix();
    if (stretches_)
        out_.stretches.insert(out_.stretches.end(), stretches_->stretches().begin(), stretches_->stretches().end());
    stretches_.emplace(rules_.quality);
    track_.emplace(gpsPoorTrackKeepMs(rules_.quality));
    bars_ = SwathBarAssembler();
    fixTick_ = 0;
}

// What the run does after a fix and its bar records: the latest stretch's
// segments not yet marked. The bars follow their fix's sentence in the file,
// so a fix is marked when the next sentence or the end comes.
void FileGpsPoorWalk::markFix()
{
    if (!fixPending_)
        return;
    fixPending_ = false;
    if (const std::optional<GpsPoorTicks> poor = stretches_->latestPoorFixes()) {
        const std::vector<PoorSegment> added = track_->mark(poor->first, poor->last);
        out_.segments.insert(out_.segments.end(), added.begin(), added.end());
    }
}

void FileGpsPoorWalk::record(std::string_view r)
{
    if (r.empty())
        return;
    if ((r[0] == 'Z' || r[0] == 'z') && parseIdentificationRecord(r)) {
        startRun();
        return;
    }
    if (r[0] != '{')
        return;
    const BarRecord record = parseBarRecord(r);
    if (record.startsSequence()) {
        bars_.add(record);
        track_->addBar(fixTick_, BarTags::SequenceStart, {});
        return;
    }
    const bool first = record.inFirstBar();
    if (const std::optional<SwathBar> bar = bars_.add(record))
        track_->addBar(fixTick_, first ? BarTags::FirstBar : BarTags::NextBar, bar->ends);
}

void FileGpsPoorWalk::sentence(const ExportSentence& s)
{
    // Leaving before markFix keeps the earlier fix pending, so bars after a skipped sentence still
    // take that fix's tick.
    if (!s.handedOn)
        return;
    markFix();
    GpsFix fix;
    fix.valid = s.valid;
    fix.quality = s.quality;
    fix.satellites = s.satellites;
    fix.dilution = s.dilution;
    stretches_->onFix(s.tick, gpsMaskMet(fix, s.kind, rules_.mask));
    fixTick_ = s.tick;
    fixPending_ = true;
}

FileGpsPoor FileGpsPoorWalk::finish()
{
    // Starting one more run flushes the last one into out_, which is then moved away, so the walk
    // is finished with.
    startRun();
    out_.read = true;
    return std::move(out_);
}

FileGpsPoor fileGpsPoor(const std::filesystem::path& path, const GpsPoorRules& rules)
{
    FileGpsPoorWalk walk(rules);
    ExportOptions options;
    options.recordSink = [&](long, std::string_view r) { walk.record(r); };
    options.sentenceSink = [&](const ExportSentence& s) { walk.sentence(s); };
    const ExportSummary summary = exportSurvey(path, options, [](const ExportRow&) {});
    FileGpsPoor out = walk.finish();
    if (!summary.error.empty()) {
        // What was found before the error stays in the result; only read tells that it is
        // incomplete.
        out.read = false;
        out.error = summary.error;
    }
    return out;
}

} // namespace z31
