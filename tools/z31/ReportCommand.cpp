// z31 report FILE --out REPORT.pdf | --html REPORT.html: the day-end report of
// a survey data file, pictures first: the gridded map (the survey's grid
// under its swaths), the swath map, the lines, speeds, GPS quality, breaks,
// battery and a profile per line.
#include "Commands.h"
#include "OptionParsing.h"

#include "config/QualitySettings.h"
#include "config/SettingValues.h"
#include "config/SettingsFile.h"
#include "map/ColourScale.h"
#include "map/SurveyReport.h"
#include "map/ui/ReportPages.h"
#include "map/ui/SurveyPicture.h"
#include "platform/Paths.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace z31::tool {

namespace {

// The map's colour scale spans the bulk of the readings, as `z31 render
// --scale auto` does, so a day's contrast shows whatever the settings hold.
constexpr double MAP_SCALE_LOW_PERCENT = 2.0;
constexpr double MAP_SCALE_HIGH_PERCENT = 98.0;
constexpr double MAP_SCALE_MIN_SPAN = 1.0;
// Both map pictures take this width, the plain one and the gridded one, because the second copies
// the options of the first.
constexpr int MAP_WINDOW = 800;

// The stream decides the exit code: stdout means help was asked for and gives 0, stderr means a
// bad command line and gives 2.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 report FILE [--out REPORT.pdf] [--html REPORT.html] [--no-grid] [--grid-cell M]\n\n"
                 "Writes the day-end report of a survey data file: the gridded map and the swath\n"
                 "map with their colour legend (conductivity, the scale from the 2nd to the 98th\n"
                 "percentile of the readings), what the file says about coverage (QC events, the\n"
                 "area the swath bars sweep, overlapping passes counted each time), a table of the\n"
                 "lines (length along the placed readings, duration, mean speed over the moving\n"
                 "time, readings per metre, share of the moving time faster than the speed\n"
                 "target), a speed histogram, GPS quality over time (fix quality, satellites,\n"
                 "dilution, gaps between valid fixes longer than 3 s), instrument breaks and\n"
                 "reconnections, battery levels over time and a profile per line.\n\n"
                 "The speed target is 0.5 m between readings: 0.5 m divided by the reading period\n"
                 "of the file's header (Auto mode), else by the median interval of its readings.\n"
                 "A step between readings further apart than 3 s is a stop, not a speed.\n\n"
                 "First comes the gridded map: the survey's conductivity gridded by splines in\n"
                 "tension (tension 0.25; the cell a quarter of the median line spacing, blanked\n"
                 "beyond one line spacing from the readings) under the swaths, on the same scale,\n"
                 "with the line of its method, cell, blanking and whether the surface converged.\n"
                 "A grid that cannot be made (one line, too large) is said so on its page, and\n"
                 "the report is still written.\n\n"
                 "  --out PATH      an A4 PDF\n"
                 "  --html PATH     one HTML page, its pictures embedded as PNG\n"
                 "  --no-grid       leave the gridded map out (a large survey at a fine cell takes\n"
                 "                  seconds; the time it took is printed)\n"
                 "  --grid-cell M   map units between the grid's nodes\n"
                 "At least one of --out and --html; an existing output is replaced.\n\n"
                 "Exit code: 0 written, 1 the file is unreadable or foreign (nothing written) or\n"
                 "damaged (the report of its whole records is written and the damage reported), or\n"
                 "an output cannot be written, 2 usage.\n");
    return out == stdout ? 0 : 2;
}

// An empty pdf or html means that output is not wanted. Once parse returns true without help, file
// is set and at least one of the two outputs is too.
struct ReportOptions {
    std::string file;
    std::string pdf;
    std::string html;
    bool grid = true;
    double gridCell = 0.0; // 0: the gridder's default
};

// Reads the arguments from left to right and stops at the first bad one, after printing its own
// message; the caller then adds the usage text. A help option ends the reading at once with true,
// so the checks after the loop are skipped and the other fields may still be empty. A bad argument
// placed before it is reported instead.
bool parse(int argc, char** argv, ReportOptions& o, bool& help)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        }
        if (arg == "--out" || arg == "--html") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "z31 report: %s needs a path\n", argv[i]);
                return false;
            }
            (arg == "--out" ? o.pdf : o.html) = argv[++i];
            continue;
        }
        if (arg == "--no-grid") {
            o.grid = false;
            continue;
        }
        if (arg == "--grid-cell") {
            double cell = 0.0;
            // The bounds test comes first, so argv[i + 1] is read only when it is there. Writing
            // !(cell > 0.0) rather than cell <= 0.0 also turns away a NaN, which compares false
            // with everything.
            if (i + 1 >= argc || !options::parseDouble(argv[i + 1], cell) || !(cell > 0.0)) {
                std::fprintf(stderr, "z31 report: --grid-cell is the map units between grid nodes, above 0\n");
                return false;
            }
            o.gridCell = cell;
            // Steps over the number, which the loop would otherwise take as FILE.
            ++i;
            continue;
        }
        // Only a double dash marks an option here. A word with a single dash, other than -h, goes
        // on to be taken as FILE.
        if (arg.substr(0, 2) == "--") {
            std::fprintf(stderr, "z31 report: unknown option '%s'\n", argv[i]);
            return false;
        }
        // An empty file doubles as "not seen yet", so a second plain argument is refused rather
        // than replacing the first.
        if (!o.file.empty()) {
            std::fprintf(stderr, "z31 report: more than one FILE\n");
            return false;
        }
        o.file = std::string(arg);
    }
    // An output given as an empty string counts as not given.
    if (o.file.empty() || (o.pdf.empty() && o.html.empty())) {
        std::fprintf(stderr, "z31 report: FILE and --out or --html are needed\n");
        return false;
    }
    // Tested after the loop so the order of the two options does not matter. A gridCell of 0 means
    // none was given, since the parser accepts only values above 0.
    if (!o.grid && o.gridCell > 0.0) {
        std::fprintf(stderr, "z31 report: --grid-cell and --no-grid do not go together\n");
        return false;
    }
    return true;
}

} // namespace

// Goes from options to settings, then the report's figures, then the pictures, then the output
// files. Failures up to the figures return at once with no output made; from there on a failed
// picture, grid or output is reported and the rest still goes ahead.
int reportCommand(int argc, char** argv)
{
    ReportOptions options;
    bool help = false;
    if (!parse(argc, argv, options, help))
        return usage(stderr);
    if (help)
        return usage(stdout);

    // Runs before any output is opened, because an existing output is replaced. equivalent
    // compares the files themselves and not their spelling, so a relative path or a link leading
    // to the survey file is caught too. exists is asked first because an output that is not there
    // yet cannot be the survey file.
    for (const std::string& out : {options.pdf, options.html}) {
        std::error_code ec;
        if (!out.empty() && std::filesystem::exists(out, ec) && std::filesystem::equivalent(out, options.file, ec)) {
            std::fprintf(stderr, "z31 report: %s is the survey file itself; it is never overwritten\n", out.c_str());
            return 1;
        }
    }

    // The order matters: defaults first, the settings file over them, and the derived values last,
    // so that they follow from what was read.
    SurveyConfig config;
    setDefaults(config);
    SettingsFile(Paths::settingsFile()).read(config); // never written here
    recomputeDerived(config);
    // The file records neither the warning mask nor the poor time: the settings' own judge its sentences.
    const QualitySettings quality = loadQualitySettings(qualitySettingsPathBeside(Paths::settingsFile())).settings;

    const SurveyReport report = buildSurveyReport(options.file, {}, GpsPoorRules{config, quality}, quality.holeWidth);
    // Only a report that could not be built ends here. A damaged file whose whole records were
    // read has ok set and damaged set, and its report is still written.
    if (!report.ok) {
        std::fprintf(stderr, "z31 report: %s: %s\n", options.file.c_str(), report.error.c_str());
        return 1;
    }
    for (const std::string& w : report.warnings)
        std::fprintf(stderr, "z31 report: %s: %s\n", options.file.c_str(), w.c_str());
    // The readings of all lines go into one list, so that a single colour scale serves the whole
    // map and lines can be compared by colour.
    std::vector<double> values;
    for (const ReportLine& line : report.lines)
        for (const ProfilePoint& p : line.profile)
            values.push_back(p.value);
    std::string mapNote;
    if (const auto scale =
            percentileRange(std::move(values), MAP_SCALE_LOW_PERCENT, MAP_SCALE_HIGH_PERCENT, MAP_SCALE_MIN_SPAN)) {
        // The report is already built, so the new limits reach only the pictures, and both
        // pictures share them. When no range comes back, the limits of the settings stand and
        // mapNote stays empty.
        config.conductivityMin = scale->first;
        config.conductivityMax = scale->second;
        char text[120];
        std::snprintf(text, sizeof text, "Conductivity, colour scale %.2f to %.2f mS/m (2nd to 98th percentile)",
                      scale->first, scale->second);
        mapNote = text;
    }
    // Holes and poor GPS stretches are taken from the report and not worked out again, so the map
    // marks the same places the report's coverage counts.
    SurveyPictureOptions pictureOptions;
    pictureOptions.colourMapView = VIEW_CONDUCTIVITY;
    pictureOptions.windowWidth = MAP_WINDOW;
    pictureOptions.holes = report.coverage.holeBoxes;
    pictureOptions.gpsPoor = report.coverage.gpsPoorSegments;
    SurveyPicture picture = renderSurveyPicture(options.file, config, pictureOptions);
    // A failed map does not end the command: the reason replaces the scale text, and an empty
    // image is passed on. Otherwise the grid text is appended, after "; grid " when there is a
    // scale text and alone when there is none.
    if (!picture.ok)
        mapNote = "No map: " + picture.error;
    else
        mapNote += (mapNote.empty() ? "" : "; grid ") + picture.gridText;

    ReportPictures pictures = drawReportPictures(report, picture.ok ? picture.image : QImage(), mapNote);
    if (options.grid) {
        // The same picture again with the grid under the swaths: the file is
        // replayed twice, a small cost beside the grid's own.
        SurveyPictureOptions gridded = pictureOptions;
        // A cell of 0, when no --grid-cell was given, leaves the choice to the gridder.
        GridOptions grid;
        grid.method = GridMethod::Surface;
        grid.cell = options.gridCell;
        gridded.surveyGrid = grid;
        // A steady clock, so that setting the system time meanwhile cannot bend the figure. It
        // times the whole second rendering, the replay of the file included.
        const auto started = std::chrono::steady_clock::now();
        SurveyPicture withGrid = renderSurveyPicture(options.file, config, gridded);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Set before the outcome is known, so that a grid that cannot be made still gets its page,
        // with the reason on it.
        pictures.gridPage = true;
        const char* unit = report.coverage.metres ? "m" : "map units";
        // Two things can go wrong apart from each other: the picture itself, or only the grid
        // within a good picture. Both must have worked for the image to count as a gridded map.
        if (withGrid.ok && withGrid.grid.made) {
            // Only the image is moved out; the grid's facts in withGrid are still read below.
            pictures.gridMap = std::move(withGrid.image);
            pictures.gridNote = gridFactsLine(withGrid.grid, grid, unit);
            const GridNodes& n = withGrid.grid.grid.nodes;
            std::printf("gridded map: %d x %d nodes of %g %s, %s, %.2f s\n", n.columns, n.rows, n.cell, unit,
                        withGrid.grid.surface.converged ? "converged" : "not converged", seconds);
        } else {
            // The grid's own error counts only when the picture was drawn; else the picture's
            // error is the cause.
            std::string why = withGrid.ok ? withGrid.grid.error : withGrid.error;
            if (withGrid.ok && withGrid.grid.points > 0 && !(options.gridCell > 0.0) &&
                !(withGrid.grid.lineSpacing > 0.0))
                why += " (--grid-cell M)";
            pictures.gridNote = "No grid: " + why;
            std::printf("gridded map: none, %s (%.2f s)\n", why.c_str(), seconds);
        }
    }
    // Only the file's name goes into the texts, without its folder.
    const ReportTexts texts =
        reportTexts(report, QString::fromStdString(std::filesystem::path(options.file).filename().string()));

    // A damaged survey gives 1 even when its report is written. Failed outputs below also set 1,
    // and nothing sets it back to 0.
    int code = report.damaged ? 1 : 0;
    // The two outputs are independent: when the PDF fails, the HTML is still tried.
    if (!options.pdf.empty()) {
        QString error;
        const int pages = writeReportPdf(QString::fromStdString(options.pdf), texts, pictures, error);
        // A count of 0 pages is the sign of failure; the reason is then in error.
        if (pages == 0) {
            std::fprintf(stderr, "z31 report: cannot write %s: %s\n", options.pdf.c_str(),
                         error.toLocal8Bit().constData());
            code = 1;
        } else {
            std::printf("%s: %d pages\n", options.pdf.c_str(), pages);
        }
    }
    if (!options.html.empty()) {
        QString error;
        if (!writeReportHtml(QString::fromStdString(options.html), texts, pictures, error)) {
            std::fprintf(stderr, "z31 report: cannot write %s: %s\n", options.html.c_str(),
                         error.toLocal8Bit().constData());
            code = 1;
        } else {
            std::printf("%s: written\n", options.html.c_str());
        }
    }
    // Printed even when an output failed, since the figures come from the survey file and not from
    // what was written.
    std::printf("%zu lines, %ld readings, %zu position sentences, %zu instrument breaks, %zu battery frames\n",
                report.lines.size(), report.readings, report.fixes.size(), report.instrumentBreaks.size(),
                report.battery.size());
    return code;
}

} // namespace z31::tool
