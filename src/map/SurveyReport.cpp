/*
 * Turns a survey data file into the tables and time series of its day-end report. The file summary
 * is read first, because its first tick is the zero of the report's time axis and its header can
 * give the reading period. One export pass then feeds records, position sentences and rows to a
 * walk object that writes straight into the report. Lengths, counts and breaks grow during the
 * pass, while shares, the histogram, gaps and holes need the finished lists and are worked out
 * after it. The small plot helpers for bin widths, thinned profiles and axis ticks keep no state.
 */
#include "map/SurveyReport.h"

#include "config/SettingValues.h"
#include "datafile/RecordLayout.h"
#include "datafile/SurveyFileInfo.h"
#include "gps/GpsFix.h"
#include "map/CoverageGrid.h"
#include "map/FileSwathBars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace z31 {

namespace {

// The event texts are compared whole after the padding is trimmed; the QC prefix is matched
// against the start of the summary's event texts.
constexpr std::string_view INSTRUMENT_BREAK = "1CONN BRK 1";
constexpr std::string_view INSTRUMENT_RECONNECT = "1CONN RECON";
constexpr std::string_view GPS_BREAK = "GPS CONN BR";
constexpr std::string_view QC_PREFIX = "QC ";
// The histogram reaches past the fastest 1 % of the moving time, and past the
// target, in at most this many bins.
constexpr int SPEED_BINS_MAX = 30;
constexpr double SPEED_TOP_SHARE = 0.99;

// Returns a view into the caller's text, so that text must outlive the result. A text of nothing
// but spaces comes back empty.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

// Reads the number at the start of the text and ignores what follows it, so "0.2 s" gives 0.2. No
// number, zero, a negative, infinity or NaN gives nullopt, which lets the caller fall back.
std::optional<double> positiveNumber(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || v <= 0.0)
        return std::nullopt;
    return v;
}

// One step between two placed readings of a line, short enough in time to count for speeds. `line`
// is an index into the report's lines, which stays good because lines are only appended.
struct Step {
    double speed = 0.0;
    double dt = 0.0;
    std::size_t line = 0;
};

// Joins break events written every few hundred milliseconds into breaks.
void joinBreak(std::vector<ReportSpan>& spans, double t)
{
    // The wait is measured from the end of the last span, not its start, so a long break keeps
    // growing. Events at 10.0, 10.3 and 10.6 s make one span of 0.6 s with 3 events; one at 11.7 s
    // is 1.1 s later and opens a new span.
    if (!spans.empty() && t - (spans.back().start + spans.back().seconds) <= REPORT_BREAK_JOIN_S) {
        spans.back().seconds = t - spans.back().start;
        ++spans.back().events;
        return;
    }
    spans.push_back({t, 0.0, 1});
}

// Holds the report by reference, so the report must outlive the walk.
class ReportWalk {
public:
    ReportWalk(SurveyReport& report, Tick origin, Tick maxGapMs, double holeWidth)
        : r_(report), origin_(origin), maxGapMs_(maxGapMs), holeWidth_(holeWidth)
    {
    }

    // The cast brings the difference back to the tick's 32 bits, so a wrap does no harm: origin
    // 4294967000 and tick 704 give 1000 ms, or 1.0 s.
    double seconds(Tick tick) const { return static_cast<Tick>(tick - origin_) / 1000.0; }

    void record(long index, std::string_view rec)
    {
        // The first character tells the record's kind, so `rec` must not be empty.
        switch (rec[0]) {
        case 'L': lineRecords_.push_back(index); break;
        case 'X': event(parseEventRecord(rec)); break;
        case '{': bar(parseBarRecord(rec)); break;
        default: break;
        }
    }

    void sentence(const ExportSentence& s)
    {
        ReportFix f;
        f.t = seconds(s.tick);
        f.valid = s.valid;
        f.quality = s.quality;
        f.satellites = s.satellites;
        if (s.dilution != NO_DILUTION && std::isfinite(s.dilution))
            f.dilution = s.dilution;
        r_.fixes.push_back(f);
    }

    void row(const ExportRow& row)
    {
        const double t = seconds(row.tick);
        if (row.battery) {
            // In a battery row the conductivity and inphase fields carry the two battery levels.
            // Returning here keeps them out of the reading counts, the intervals and the profiles.
            if (!row.tickMissing)
                r_.battery.push_back({t, row.conductivity, row.inphase});
            return;
        }
        // The line a reading belongs to is the last line header before it.
        const auto after = std::upper_bound(lineRecords_.begin(), lineRecords_.end(), row.record);
        // Searching by record index, rather than taking the newest header, keeps a reading on its
        // own line even if later headers have already been noted. It needs the indices in rising
        // order. -1 stands for readings ahead of the first header.
        const long lineRecord = after == lineRecords_.begin() ? -1 : *(after - 1);
        // Lines are told apart by their header record, not by name, so a name used twice gives two
        // entries, and a header without readings gives none. Clearing the flags keeps length and
        // duration from running across from the line before.
        if (r_.lines.empty() || lineRecord != currentLineRecord_) {
            currentLineRecord_ = lineRecord;
            r_.lines.push_back({});
            r_.lines.back().name = row.line;
            placed_ = false;
            timed_ = false;
        }
        ReportLine& line = r_.lines.back();
        ++line.readings;
        ++r_.readings;
        if (!row.tickMissing) {
            if (!timed_)
                firstTick_ = row.tick;
            lastTick_ = row.tick;
            timed_ = true;
            line.durationS = static_cast<Tick>(lastTick_ - firstTick_) / 1000.0;
            // Readings sharing a tick add no interval, and pauses beyond the gap limit are left
            // out, so neither pulls the median period. The previous tick is kept across line
            // changes.
            if (lastInterval_ && *lastInterval_ != row.tick) {
                const Tick dt = static_cast<Tick>(row.tick - *lastInterval_);
                if (dt > 0 && dt <= maxGapMs_)
                    intervals_.push_back(dt / 1000.0);
            }
            lastInterval_ = row.tick;
        }
        // A reading without a place has already counted for the line's readings and duration, but
        // adds no length, speed or profile point.
        if (row.place == RowPlace::None)
            return;
        ++line.positioned;
        ++r_.positioned;
        if (placed_) {
            const double d = std::hypot(row.easting - lastE_, row.northing - lastN_);
            // The distance counts even across a stop, while the time and speed below need a step
            // within the gap limit. With a limit of 10 s, 3 m in 2 s adds 3 m and a step of 1.5
            // m/s; 3 m in 20 s adds the 3 m alone.
            line.lengthM += d;
            const Tick dtMs = static_cast<Tick>(row.tick - lastPlacedTick_);
            if (!row.tickMissing && dtMs > 0 && dtMs <= maxGapMs_) {
                const double dt = dtMs / 1000.0;
                line.movingS += dt;
                steps_.push_back({d / dt, dt, r_.lines.size() - 1});
            }
        }
        placed_ = true;
        lastE_ = row.easting;
        lastN_ = row.northing;
        lastPlacedTick_ = row.tick;
        line.profile.push_back({line.lengthM, row.conductivityRecorded ? row.conductivity : row.inphase});
        r_.inphaseProfiles = !row.conductivityRecorded;
    }

    void finish(double headerPeriod)
    {
        // A period from the header wins over the measured one.
        if (headerPeriod > 0.0) {
            r_.readingPeriod = headerPeriod;
            r_.periodFromHeader = true;
        } else if (!intervals_.empty()) {
            auto mid = intervals_.begin() + static_cast<std::ptrdiff_t>(intervals_.size() / 2);
            // Puts the median in its place without a full sort, and reorders the list in doing so.
            // With an even count it is the upper of the two middle values: 0.5, 0.6, 1.0 and 2.0
            // give 1.0.
            std::nth_element(intervals_.begin(), mid, intervals_.end());
            r_.readingPeriod = *mid;
        }
        if (r_.readingPeriod > 0.0)
            r_.speedTarget = REPORT_TARGET_SPACING_M / r_.readingPeriod;

        // Time over the target, by line index, gathered in one pass over the steps.
        std::vector<double> fast(r_.lines.size(), 0.0);
        double moving = 0.0;
        double over = 0.0;
        for (const Step& s : steps_) {
            moving += s.dt;
            if (r_.speedTarget > 0.0 && s.speed > r_.speedTarget) {
                fast[s.line] += s.dt;
                over += s.dt;
            }
        }
        r_.overTargetShare = moving > 0.0 ? over / moving : 0.0;
        for (std::size_t i = 0; i < r_.lines.size(); ++i) {
            ReportLine& line = r_.lines[i];
            if (line.movingS > 0.0) {
                line.overTargetShare = fast[i] / line.movingS;
                // Speed over the counted steps' own distance: a stop's distance is left out too.
                double d = 0.0;
                for (const Step& s : steps_)
                    if (s.line == i)
                        d += s.speed * s.dt;
                line.meanSpeed = d / line.movingS;
            }
            if (line.lengthM > 0.0)
                line.readingsPerMetre = line.positioned / line.lengthM;
        }
        // Must come after the speed target is set, since the histogram stretches its range to take
        // it in.
        histogram(moving);
        gaps();
    }

private:
    void event(const EventRecord& e)
    {
        const std::string_view text = trimmed(e.text);
        // An event without a tick has no place on the time axis and is dropped.
        if (!e.tick)
            return;
        const double t = seconds(*e.tick);
        if (text == INSTRUMENT_BREAK)
            joinBreak(r_.instrumentBreaks, t);
        else if (text == INSTRUMENT_RECONNECT)
            r_.reconnections.push_back(t);
        else if (text == GPS_BREAK)
            joinBreak(r_.gpsBreaks, t);
    }

    void bar(const BarRecord& b)
    {
        // A new sequence must not be joined to the last bar of the old one, or the ground between
        // them would count as swept.
        if (b.startsSequence())
            prevBar_ = false;
        const std::optional<SwathBar> bar = bars_.add(b);
        // Bar records go through the assembler, and nothing is counted until it hands back a bar.
        if (!bar)
            return;
        const BarEnds& e = bar->ends;
        const double corners[4] = {e.leftEasting, e.leftNorthing, e.rightEasting, e.rightNorthing};
        ++r_.coverage.bars;
        if (prevBar_) {
            // Left and right ends of the previous bar, then of this one: the strip swept between them.
            const double x[4] = {prev_[0], prev_[2], corners[2], corners[0]};
            const double y[4] = {prev_[1], prev_[3], corners[3], corners[1]};
            // The shoelace formula gives twice the signed area, and its sign depends on the corner
            // order, hence the absolute value. Ends (0,0) and (1,0) followed by (0,2) and (1,2)
            // sum to 4, an area of 2.
            double twice = 0.0;
            for (int i = 0; i < 4; ++i)
                twice += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
            r_.coverage.sweptArea += std::fabs(twice) / 2.0;
        }
        std::copy(std::begin(corners), std::end(corners), std::begin(prev_));
        prevBar_ = true;
        // The grid takes its cell size from the swath the bars show.
        const double swath = std::hypot(corners[2] - corners[0], corners[3] - corners[1]);
        // The first bar with a usable width fixes the grid for the whole file; bars before it
        // count as bars but are not in the grid.
        if (!grid_ && swath > 0.0 && std::isfinite(swath))
            grid_.emplace(swath, holeWidth_);
        if (grid_)
            grid_->addBar(0, bar->pass, e);
    }

    void histogram(double moving)
    {
        SpeedHistogram& h = r_.speeds;
        h.targetSpeed = r_.speedTarget;
        if (steps_.empty())
            return;
        std::vector<std::pair<double, double>> bySpeed;
        bySpeed.reserve(steps_.size());
        for (const Step& s : steps_)
            bySpeed.emplace_back(s.speed, s.dt);
        // Sorted by speed so that the running sum of time below finds the speed under which 99 %
        // of the moving time lies.
        std::sort(bySpeed.begin(), bySpeed.end());
        double top = bySpeed.back().first;
        double acc = 0.0;
        for (const auto& [speed, dt] : bySpeed) {
            acc += dt;
            // The share is of time, not of steps. If 5 s of 1000 s were at 12 m/s, the sum reaches
            // 990 s before them, and those few jumps do not stretch the axis.
            if (acc >= SPEED_TOP_SHARE * moving) {
                top = speed;
                break;
            }
        }
        // Leaves a quarter's room above the target so its marker falls inside the plot.
        top = std::max(top, r_.speedTarget * 1.25);
        h.binWidth = speedBinWidth(top, SPEED_BINS_MAX);
        // One bin more than the range needs, to take the faster steps. A top of 3.125 m/s gets 0.2
        // m/s bins: 15.6 rounds up to 16, plus one makes 17.
        const int bins = std::max(1, static_cast<int>(std::ceil(top / h.binWidth)) + 1);
        h.secs.assign(static_cast<std::size_t>(bins), 0.0);
        for (const auto& [speed, dt] : bySpeed) {
            // Steps beyond the range are held in the last bin, so no moving time is lost from the
            // histogram.
            const int bin = std::min(bins - 1, static_cast<int>(speed / h.binWidth));
            h.secs[static_cast<std::size_t>(bin)] += dt;
        }
    }

    void gaps()
    {
        r_.gapLimitS = maxGapMs_ / 1000.0;
        std::optional<double> last;
        for (const ReportFix& f : r_.fixes) {
            // An invalid fix does not end a gap, so a run of them lies within the gap between the
            // valid fixes on either side. Time before the first valid fix or after the last is not
            // reported here.
            if (!f.valid)
                continue;
            if (last && f.t - *last > r_.gapLimitS)
                r_.gpsGaps.push_back({*last, f.t - *last, 0});
            last = f.t;
        }
    }

    SurveyReport& r_;
    Tick origin_;
    Tick maxGapMs_;
    std::vector<long> lineRecords_;
    // Matches neither a record index nor the -1 of readings ahead of the first header.
    long currentLineRecord_ = -2;
    bool placed_ = false;
    bool timed_ = false;
    double lastE_ = 0.0;
    double lastN_ = 0.0;
    Tick lastPlacedTick_ = 0;
    Tick firstTick_ = 0;
    Tick lastTick_ = 0;
    std::optional<Tick> lastInterval_;
    std::vector<double> intervals_;
    std::vector<Step> steps_;
    SwathBarAssembler bars_;
    // Ends of the previous bar: left easting, left northing, right easting, right northing.
    double prev_[4] = {};
    bool prevBar_ = false;
    std::optional<CoverageGrid> grid_;
    double holeWidth_ = 0.0; // 0: half the swath

public:
    void finishCoverage()
    {
        // Without a bar of usable width there is no grid, and the coverage figures keep their
        // zeros.
        if (!grid_)
            return;
        r_.coverage.coveredArea = grid_->coveredArea();
        r_.coverage.coveredShare = grid_->coveredShare();
        r_.coverage.holesOpen = static_cast<long>(grid_->holes().size());
        for (const CoverageHole& h : grid_->holes())
            r_.coverage.holeBoxes.push_back({h.boxMin.easting, h.boxMin.northing, h.boxMax.easting, h.boxMax.northing});
    }
};

} // namespace

double speedBinWidth(double top, int maxBins)
{
    for (const double w : {0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0})
        if (top / w <= maxBins)
            return w;
    // The widest step is returned without a test, whatever `top` is.
    return 5.0;
}

std::vector<ProfilePoint> profileForColumns(const std::vector<ProfilePoint>& points, int columns)
{
    // Up to two points a column there is nothing to thin. The points must be in order of distance,
    // because a column is taken as one unbroken run.
    if (columns < 1 || points.size() <= 2 * static_cast<std::size_t>(columns))
        return points;
    const double from = points.front().distance;
    const double span = points.back().distance - from;
    std::vector<ProfilePoint> out;
    out.reserve(2 * static_cast<std::size_t>(columns));
    std::size_t i = 0;
    while (i < points.size()) {
        // The last point falls exactly on `columns` and is held in the last column: over 50 m and
        // 100 columns, 12.3 m goes to column 24 and 50 m to 99 instead of 100. When all distances
        // are equal there is one column, which also avoids dividing by zero.
        const int column =
            span > 0.0 ? std::min(columns - 1, static_cast<int>((points[i].distance - from) / span * columns)) : 0;
        std::size_t lo = i, hi = i, j = i;
        for (; j < points.size(); ++j) {
            const int c =
                span > 0.0 ? std::min(columns - 1, static_cast<int>((points[j].distance - from) / span * columns)) : 0;
            if (c != column)
                break;
            if (points[j].value < points[lo].value)
                lo = j;
            if (points[j].value > points[hi].value)
                hi = j;
        }
        // Written in index order so the drawn line does not run backwards. Where lowest and
        // highest are the same point it goes out once.
        out.push_back(points[std::min(lo, hi)]);
        if (lo != hi)
            out.push_back(points[std::max(lo, hi)]);
        // The run holds at least its own first point, so `i` moves on in each round.
        i = j;
    }
    return out;
}

std::vector<double> axisTicks(double lo, double hi, int maxTicks)
{
    if (!(hi > lo) || maxTicks < 2 || !std::isfinite(lo) || !std::isfinite(hi))
        return {lo};
    // Starts at a power of ten no larger than the range divided by `maxTicks`, then tries coarser
    // steps. For 0 to 10 with 5 ticks it starts at 1: steps of 1 and 2 give 11 and 6 ticks, and 5
    // gives 0, 5 and 10.
    double step = std::pow(10.0, std::floor(std::log10((hi - lo) / maxTicks)));
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double s = step * m;
            const double first = std::ceil(lo / s - 1e-9) * s;
            // The small allowance keeps ticks that lie on an end of the range: 0.3 / 0.1 comes out
            // just under 3 in floating point, and rounding down alone would lose the tick at 0.3.
            const int n = static_cast<int>(std::floor((hi - first) / s + 1e-9)) + 1;
            if (n <= maxTicks) {
                std::vector<double> ticks;
                for (int i = 0; i < n; ++i) {
                    const double t = first + i * s;
                    // Replaces a rounding remainder or a negative zero with plain 0, which could
                    // otherwise be labelled as "-0".
                    ticks.push_back(std::fabs(t) < s * 1e-9 ? 0.0 : t);
                }
                return ticks;
            }
        }
        step *= 10.0;
    }
}

SurveyReport buildSurveyReport(const std::filesystem::path& path, const ExportOptions& options,
                               const std::optional<GpsPoorRules>& gpsPoor, double holeWidth)
{
    SurveyReport report;
    std::string error;
    const std::optional<SurveyFileInfo> info = readSurveyFileInfo(path, error);
    if (!info) {
        report.error = error;
        return report;
    }
    // The first header speaks for the whole file, and a successful read is taken to supply at
    // least one.
    const SurveyHeader& header = info->headers.front();
    double headerPeriod = 0.0;
    // The header's rate is a reading period in auto mode alone, and a missing mode counts as auto.
    // In other modes the period stays 0 and the walk uses the median interval.
    if (header.surveyMode.value_or(SURVEY_MODE_AUTO) == SURVEY_MODE_AUTO)
        headerPeriod = positiveNumber(header.rate).value_or(0.0);
    report.spanSeconds = info->hasTicks ? static_cast<Tick>(info->lastTick - info->firstTick) / 1000.0 : 0.0;
    report.coverage.metres = header.mapUnits.value_or(MAP_UNITS_METRES) == MAP_UNITS_METRES;
    // QC events are taken as counts from the summary, which is why the walk passes over them.
    for (const auto& [text, count] : info->events)
        if (std::string_view(text).substr(0, QC_PREFIX.size()) == QC_PREFIX)
            report.coverage.qcEvents[text] = count;

    ReportWalk walk(report, info->hasTicks ? info->firstTick : 0, options.maxFixGapMs, holeWidth);
    // A copy, because the sinks are replaced by ones that feed the walk first and then call the
    // caller's own.
    ExportOptions walkOptions = options;
    std::optional<FileGpsPoorWalk> poorWalk;
    if (gpsPoor)
        poorWalk.emplace(*gpsPoor);
    walkOptions.recordSink = [&](long index, std::string_view rec) {
        walk.record(index, rec);
        if (poorWalk)
            poorWalk->record(rec);
        if (options.recordSink)
            options.recordSink(index, rec);
    };
    walkOptions.sentenceSink = [&](const ExportSentence& s) {
        walk.sentence(s);
        if (poorWalk)
            poorWalk->sentence(s);
        if (options.sentenceSink)
            options.sentenceSink(s);
    };
    const ExportSummary summary = exportSurvey(path, walkOptions, [&](const ExportRow& row) { walk.row(row); });
    if (!summary.error.empty()) {
        // `ok` stays false here, though the tables may already be partly filled.
        report.error = summary.error;
        return report;
    }
    // Needs the whole pass behind it, for the medians and shares are taken over the complete
    // lists.
    walk.finish(headerPeriod);
    walk.finishCoverage();
    if (poorWalk) {
        FileGpsPoor poor = poorWalk->finish();
        ReportCoverage& c = report.coverage;
        c.gpsPoorChecked = true;
        c.gpsPoorTime = gpsPoor->quality.gpsPoorTime;
        const Tick origin = info->hasTicks ? info->firstTick : 0;
        // Starts are counted from the same first tick as the other series, so the stretches line
        // up with them.
        for (const GpsPoorStretch& s : poor.stretches)
            c.gpsPoor.push_back({static_cast<Tick>(s.start - origin) / 1000.0, ticksSince(s.end, s.start) / 1000.0, 0});
        c.gpsPoorSegments = std::move(poor.segments);
    }
    report.longestGapS = summary.longestGapMs / 1000.0;

    // From here on, damage is told as warnings and the report still stands. The record index
    // counts from 0 and is shown from 1.
    if (info->damagedRecords > 0)
        report.warnings.push_back(std::to_string(info->damagedRecords) +
                                  " damaged records (no line feed in column 27) left out, the first is record " +
                                  std::to_string(info->firstDamagedRecord + 1));
    for (const std::string& p : info->problems)
        report.warnings.push_back(p);
    if (info->trailingBytes > 0)
        report.warnings.push_back("the file ends in a partial record of " + std::to_string(info->trailingBytes) +
                                  " bytes, left out");
    if (summary.readError)
        report.warnings.push_back("reading stopped on an error before the end of the file");
    report.damaged = info->damaged();
    report.ok = true;
    return report;
}

} // namespace z31
