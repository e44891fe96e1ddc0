// The day-end report of a survey data file, as tables and time series: what
// `z31 report` draws and prints. One walk of the export (every reading with
// its place, every position sentence decoded, every record for events and
// swath bars) plus the file summary; no drawing here.
//
// - Lines: length along the placed readings, duration from first to last
//   reading, mean speed over the steps between placed readings (a step
//   longer than the export's fix gap limit is a stop, left out of speeds),
//   readings per metre, and the share of moving time faster than the speed
//   target.
// - Speed target: 0.5 m between readings at the header's reading period
//   (the spacing a 1-m dipole survey still maps without holes); when the
//   header has no usable period, the median interval between readings.
// - Time series: seconds from the file's first tick (the 32-bit tick wraps:
//   differences are taken modulo 2^32).
#pragma once

#include "map/FileGpsPoor.h"
#include "map/SurveyExport.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace z31 {

// The reading spacing the speed target keeps, in metres.
inline constexpr double REPORT_TARGET_SPACING_M = 0.5;
// Instrument break events closer than this belong to one break (the logger
// writes one every 300 ms of silence).
inline constexpr double REPORT_BREAK_JOIN_S = 1.0;

struct ProfilePoint {
    double distance = 0.0; // metres along the line's placed readings
    double value = 0.0;    // conductivity (mS/m), inphase (ppt) for an inphase-only survey
};

struct ReportLine {
    std::string name;
    long readings = 0;   // ground readings, battery frames left out
    long positioned = 0; // of them with a place
    double lengthM = 0.0;
    double durationS = 0.0;
    double movingS = 0.0;          // time of the steps counted for speeds
    double meanSpeed = 0.0;        // m/s over the moving time; 0 without one
    double readingsPerMetre = 0.0; // positioned readings / length; 0 without length
    double overTargetShare = 0.0;  // of the moving time, 0..1
    std::vector<ProfilePoint> profile;
};

struct SpeedHistogram {
    double binWidth = 0.0;    // m/s
    std::vector<double> secs; // moving time per bin; the last bin holds all faster steps
    double targetSpeed = 0.0; // m/s, for the marker
};

struct ReportFix {
    double t = 0.0; // seconds from the first tick
    bool valid = false;
    int quality = 0;
    int satellites = 0;
    std::optional<double> dilution; // none before the first dilution value
};

// A stretch of time: a GPS gap or an instrument break.
struct ReportSpan {
    double start = 0.0; // seconds from the first tick
    double seconds = 0.0;
    long events = 0; // break events joined into it (breaks only)
};

struct ReportBattery {
    double t = 0.0;
    double level1 = 0.0; // volts, the frame's two battery levels
    double level2 = 0.0;
};

// What the file itself says about coverage, until a coverage model draws the
// holes: the QC warning events and the area the swath bars sweep.
struct ReportCoverage {
    std::map<std::string, long> qcEvents; // event texts starting "QC ", with their counts
    long bars = 0;
    double sweptArea = 0.0; // map units squared; overlaps count as often as they are swept
    bool metres = true;     // map units are metres
    // From the coverage grid the live checks keep, fed with the same bars:
    // ground covered once or more (map units squared), its share of the
    // convex hull of every bar end, and the holes left open at the end.
    double coveredArea = 0.0;
    double coveredShare = 0.0;
    long holesOpen = 0;
    // Around each hole left open, map units: minimum easting, northing, then
    // maximum easting, northing; the report's map outlines them.
    std::vector<std::array<double, 4>> holeBoxes;
    // The GPS-poor stretches found again from the file's sentences by the
    // rules the report was given (none given: none looked for), and the
    // track segments the live map dashed for them, map units.
    bool gpsPoorChecked = false;
    double gpsPoorTime = 0.0; // s, the poor time judged by
    std::vector<ReportSpan> gpsPoor;
    std::vector<PoorSegment> gpsPoorSegments;
};

struct SurveyReport {
    bool ok = false;
    std::string error;                 // why there is no report
    std::vector<std::string> warnings; // the report was made, but the file had damage
    bool damaged = false;              // damaged records or header problems (as `z31 info` judges)

    double spanSeconds = 0.0;   // first to last tick
    double readingPeriod = 0.0; // s, as used for the speed target
    bool periodFromHeader = false;
    double speedTarget = 0.0;     // m/s; 0 when neither source gives a period
    double overTargetShare = 0.0; // whole survey, of its moving time

    long readings = 0;            // ground readings
    bool inphaseProfiles = false; // the survey recorded the inphase only: profiles show it
    long positioned = 0;
    std::vector<ReportLine> lines;
    SpeedHistogram speeds;
    std::vector<ReportFix> fixes; // every position sentence decoded
    double gapLimitS = 0.0;       // a gap is a time between valid fixes longer than this
    std::vector<ReportSpan> gpsGaps;
    double longestGapS = 0.0;
    std::vector<ReportSpan> instrumentBreaks;
    std::vector<double> reconnections; // seconds of each "1CONN RECON"
    std::vector<ReportSpan> gpsBreaks; // "GPS CONN BR" events joined as the instrument's
    std::vector<ReportBattery> battery;
    ReportCoverage coverage;
};

// With `gpsPoor`, the file's GPS-poor stretches by those rules as well.
// `holeWidth` is the quality settings' widest gap allowed (0: half the
// swath), so the holes are those the live checks would find.
SurveyReport buildSurveyReport(const std::filesystem::path& path, const ExportOptions& options = {},
                               const std::optional<GpsPoorRules>& gpsPoor = std::nullopt, double holeWidth = 0.0);

// Bin width for a speed histogram reaching `top` m/s in at most `maxBins`
// bins: the smallest of 0.05, 0.1, 0.2, 0.25, 0.5, 1, 2, 5 m/s that does.
double speedBinWidth(double top, int maxBins);

// A profile to be drawn `columns` pixels wide: at most the lowest and the
// highest point of each column's stretch of distance, in their order along
// the line, so a day-long line draws as its every reading would at that
// width. A profile of no more than two points a column comes back whole.
std::vector<ProfilePoint> profileForColumns(const std::vector<ProfilePoint>& points, int columns);

// Axis ticks of a plot from `lo` to `hi`: multiples of 1, 2 or 5 times a
// power of ten, the finest step giving at most `maxTicks` ticks inside the
// range (ends included). One tick at `lo` for an empty or reversed range.
std::vector<double> axisTicks(double lo, double hi, int maxTicks);

} // namespace z31
