// z31 export FILE: every reading of a survey data file with its position, as
// a table for gridding software or a layer for a GIS.
#include "Commands.h"
#include "ExportWriters.h"
#include "OptionParsing.h"
#include "ScratchFile.h"

#include "map/SurveyExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace z31::tool {

namespace {

namespace fs = std::filesystem;

// Prints the help to the given stream and lets that stream choose the exit code: stdout means the
// help was asked for and gives 0, any other stream means a bad command line and gives 2. Callers
// return the result directly.
int usage(FILE* out)
{
    std::fprintf(
        out,
        "usage: z31 export FILE [--format csv|xyz|gpkg|geojson] [--out PATH] [--channel conductivity|inphase|both]\n"
        "                       [--crs utm|geographic] [--no-battery] [--max-gap SECONDS]\n\n"
        "Writes every reading of a survey data file (.T31 or .gxy) with the place it was taken.\n"
        "A reading lies between the two GPS fixes around it in proportion to the milliseconds\n"
        "the three arrived, and the antenna offsets of the file's header are taken back off\n"
        "the antenna track along and across the direction of travel. Readings before the\n"
        "first or after the last fix of a line, or between fixes further apart than the GPS\n"
        "gap limit, have no position: they are written with empty coordinates, positioned 0\n"
        "and a flag saying why (XYZ, which holds places only, leaves them out). Wheel and\n"
        "Manual runs, and files without GPS, are placed by line and station instead. Battery\n"
        "frames are written as battery rows, never as readings.\n\n"
        "  --format F        csv (default), xyz (x y value, for gridding), gpkg (GeoPackage\n"
        "                    layer \"readings\"), geojson (WGS 84 longitude/latitude)\n"
        "  --out PATH        the output (default: FILE with the format's extension); - for\n"
        "                    standard output (not gpkg). An existing output is replaced.\n"
        "  --channel C       conductivity, inphase or both (default both; xyz: conductivity)\n"
        "  --crs C           utm (default: UTM metres of the file's zone) or geographic\n"
        "                    (WGS 84 degrees), for xyz and gpkg\n"
        "  --no-battery      leave battery rows and their columns out\n"
        "  --max-gap SECONDS fixes further apart leave the readings between them without a\n"
        "                    position (default 3, the logger's own GPS break)\n\n"
        "Exit code: 0 written, 1 the file is foreign or damaged (what is whole is written and\n"
        "the damage is reported) or the output cannot be written, 2 usage.\n");
    return out == stdout ? 0 : 2;
}

// What the command line asked for, before the survey file has been looked at. The two Given flags
// record that an option was typed, which the layout cannot show because its fields hold a value
// either way; parse needs that to tell a default from a choice. An empty out means the name is
// derived from the input.
struct ExportOptionsLine {
    std::string file;
    std::string out;
    ExportLayout layout;
    bool channelGiven = false;
    bool crsGiven = false;
    double maxGapSeconds = DEFAULT_MAX_FIX_GAP_MS / 1000.0;
    bool help = false;
};

// Fills o from the words after the program name. On false, error holds the message and o may be
// half filled, so it must not be used. Rules that involve two options are checked after the loop,
// so the order in which the options are typed does not matter.
bool parse(int argc, char** argv, ExportOptionsLine& o, std::string& error)
{
    using namespace z31::options;
    for (int i = 1; i < argc; ++i) {
        const OptionWord word = splitOption(argv[i]);
        const std::string& name = word.name;
        std::string value;
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--no-battery") {
            o.layout.battery = false;
        } else if (name == "--format") {
            if (!optionValue(word, argc, argv, i, value, error))
                return false;
            if (value == "csv")
                o.layout.format = ExportFormat::Csv;
            else if (value == "xyz")
                o.layout.format = ExportFormat::Xyz;
            else if (value == "gpkg")
                o.layout.format = ExportFormat::Geopackage;
            else if (value == "geojson")
                o.layout.format = ExportFormat::Geojson;
            else
                return error = expectedError(name, "csv, xyz, gpkg or geojson", value), false;
        } else if (name == "--out") {
            if (!optionValue(word, argc, argv, i, o.out, error))
                return false;
            // An empty path has to be refused here because exportCommand reads an empty out as a
            // request for the default name.
            if (o.out.empty())
                return error = "--out needs a path", false;
        } else if (name == "--channel") {
            if (!optionValue(word, argc, argv, i, value, error))
                return false;
            o.channelGiven = true;
            if (value == "conductivity")
                o.layout.channel = ExportChannel::Conductivity;
            else if (value == "inphase")
                o.layout.channel = ExportChannel::Inphase;
            else if (value == "both")
                o.layout.channel = ExportChannel::Both;
            else
                return error = expectedError(name, "conductivity, inphase or both", value), false;
        } else if (name == "--crs") {
            if (!optionValue(word, argc, argv, i, value, error))
                return false;
            o.crsGiven = true;
            if (value == "utm")
                o.layout.crs = ExportCrs::Utm;
            else if (value == "geographic")
                o.layout.crs = ExportCrs::Geographic;
            else
                return error = expectedError(name, "utm or geographic", value), false;
        } else if (name == "--max-gap") {
            if (!optionValue(word, argc, argv, i, value, error))
                return false;
            // The limit is kept in seconds here and turned into milliseconds in exportCommand; the
            // upper bound of 3600 keeps that product at or below 3,600,000.
            if (!parseDouble(value, o.maxGapSeconds) || o.maxGapSeconds <= 0.0 || o.maxGapSeconds > 3600.0)
                return error = expectedError(name, "a number of seconds above 0, at most 3600", value), false;
        } else if (!surveyFileWord(name, o.file, error)) {
            // Words that match none of the options above go to surveyFileWord, and its refusal
            // ends the parse with the message it left in error.
            return false;
        }
    }
    // Help needs no survey file, so it returns before the checks below. A bad option still wins
    // over it, since the loop has already returned false by then.
    if (o.help)
        return true;
    if (o.file.empty())
        return error = "which survey file?", false;
    // An XYZ row has a single value column, so the channel falls back to conductivity unless
    // --channel was typed. This waits until the loop is over because --format may come after
    // --channel.
    if (o.layout.format == ExportFormat::Xyz && !o.channelGiven)
        o.layout.channel = ExportChannel::Conductivity;
    if (o.layout.format == ExportFormat::Geojson) {
        // The crs field alone cannot show whether UTM was asked for, so only a typed --crs utm is
        // refused; without the option the line below switches to geographic silently.
        if (o.crsGiven && o.layout.crs == ExportCrs::Utm)
            return error = "GeoJSON is always WGS 84 longitude/latitude; --crs utm does not apply to it", false;
        o.layout.crs = ExportCrs::Geographic;
    }
    // The GeoPackage writer is given a file name and not a stream, so there is nothing it could
    // send to standard output.
    if (o.layout.format == ExportFormat::Geopackage && o.out == "-")
        return error = "a GeoPackage cannot go to standard output", false;
    return true;
}

// The dot is part of the result, which goes to replace_extension as it stands. The return after
// the switch covers a value outside the enumerators.
const char* extensionOf(ExportFormat f)
{
    switch (f) {
    case ExportFormat::Csv: return ".csv";
    case ExportFormat::Xyz: return ".xyz";
    case ExportFormat::Geopackage: return ".gpkg";
    case ExportFormat::Geojson: return ".geojson";
    }
    return ".csv";
}

const char* formatName(ExportFormat f)
{
    switch (f) {
    case ExportFormat::Csv: return "CSV";
    case ExportFormat::Xyz: return "XYZ";
    case ExportFormat::Geopackage: return "GeoPackage";
    case ExportFormat::Geojson: return "GeoJSON";
    }
    return "";
}

// True when both paths lead to one existing file, even through different spellings or links. The
// output is tested first because equivalent reports an error for a missing file, and an output
// that does not exist yet cannot be the input. Errors go into ec and count as not the same.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// Prints the counts of a finished pass. Parts that do not apply are left out: zero reasons, the
// fix line when there are no fixes, and the coordinate line when nothing was placed.
void printSummary(FILE* out, const ExportSummary& s, Tick maxGapMs)
{
    std::fprintf(out, "readings: %ld (%ld battery frames), positioned %ld", s.readings, s.batteryRows, s.positioned);
    if (s.gridPlaced > 0)
        std::fprintf(out, " (%ld by line and station)", s.gridPlaced);
    std::fprintf(out, ", without a position %ld\n", s.readings - s.positioned);
    // Each count is paired with the words that follow it, so a new reason for an unplaced reading
    // needs one more row here and no change to the loop.
    const struct {
        long count;
        const char* what;
    } reasons[] = {{s.beforeFirstFix, "before the first fix of their line"},
                   {s.afterLastFix, "after the last fix of their line"},
                   {s.inGpsGap, "in GPS gaps"},
                   {s.noDirection, "on lines where the antenna never moved (no direction for the offsets)"},
                   {s.noFixes, "on lines without a GPS fix"},
                   {s.gridLineNotNumber, "on lines whose name is not a number (no line coordinate)"}};
    for (const auto& r : reasons) {
        if (r.count > 0)
            std::fprintf(out, "  %ld %s\n", r.count, r.what);
    }
    if (s.fixes > 0) {
        std::fprintf(out, "GPS fixes: %ld; longest gap %.3f s", s.fixes, s.longestGapMs / 1000.0);
        if (s.longestGapMs > 0)
            std::fprintf(out, " (line \"%s\", from tick %u)", s.longestGapLine.c_str(), s.longestGapStart);
        std::fprintf(out, "; gaps over %.3f s leave readings unplaced\n", maxGapMs / 1000.0);
    }
    // The order decides which system is named: latitude and longitude first, then local grid
    // fixes, then line and station. exportCommand ranks them the same way when it explains a
    // refused geographic export.
    if (s.geographic)
        std::fprintf(out, "coordinates: UTM zone %s (EPSG:%d), WGS 84\n", zoneText(s.zone, s.south).c_str(),
                     utmEpsg(s.zone, s.south));
    else if (s.gridFixes)
        std::fprintf(out, "coordinates: the total station's local grid, metres (no EPSG code)\n");
    else if (s.gridPlaced > 0)
        std::fprintf(out, "coordinates: line and station, in the survey's station units\n");
}

// Says where a damaged or cut file stopped; true when the damage makes the exit code 1.
bool reportDamage(FILE* out, const ExportSummary& s)
{
    // A partial last record is reported but left out of the return value, so exporting a survey
    // that is still being logged can exit with 0.
    if (s.trailingBytes > 0)
        std::fprintf(out,
                     "the file ends in a partial record of %zu bytes after record %ld (cut short or still being "
                     "written): what came before it is exported\n",
                     s.trailingBytes, s.records);
    // The stored index counts from zero and the message from one: an index of 4 is printed as
    // record 5.
    if (s.damagedRecords > 0)
        std::fprintf(out, "%ld damaged records skipped (no line feed where a record ends; the first is record %ld)\n",
                     s.damagedRecords, s.firstDamagedRecord + 1);
    if (s.readError)
        std::fprintf(out, "reading stopped on an error after record %ld: what came before it is exported\n", s.records);
    return s.damagedRecords > 0 || s.readError;
}

} // namespace

// Reads the survey twice. The first pass discards the rows and only learns the coordinate system,
// which the writer needs when it is made; the second feeds the rows to the writer. Problems with
// the input are therefore found before an output is created.
int exportCommand(int argc, char** argv)
{
    ExportOptionsLine o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(stderr, "z31 export: %s\n\n", error.c_str());
        return usage(stderr);
    }
    if (o.help)
        return usage(stdout);

    ExportOptions options;
    // Adding a half before the cast rounds to the nearest millisecond: 1.2346 s becomes 1235.1 and
    // is cut to 1235.
    options.maxFixGapMs = static_cast<Tick>(o.maxGapSeconds * 1000.0 + 0.5);
    const fs::path input = o.file;

    // First pass: which coordinate system the places are in, before any output exists.
    const ExportSummary first = exportSurvey(input, options, [](const ExportRow&) {});
    if (!first.opened || first.foreign) {
        std::fprintf(stderr, "z31 export: %s: %s\n", o.file.c_str(), first.error.c_str());
        return 1;
    }
    // A reference, so the facts from the first pass join the parsed choices in the one layout
    // handed to the writers.
    ExportLayout& layout = o.layout;
    layout.geographic = first.geographic;
    layout.zone = first.zone;
    layout.south = first.south;
    layout.gridPlaces = !first.geographic && (first.gridFixes || first.gridPlaced > 0);
    // This also stops GeoJSON for such files, since parse has set its crs to geographic.
    if (layout.crs == ExportCrs::Geographic && !first.geographic) {
        std::fprintf(stderr,
                     "z31 export: %s has no latitude/longitude positions (%s): export it as csv, or as xyz or "
                     "gpkg with --crs utm\n",
                     o.file.c_str(),
                     first.gridFixes        ? "its GPS gave local grid coordinates"
                     : first.gridPlaced > 0 ? "it is placed by line and station"
                                            : "it has no GPS fix");
        return 1;
    }

    const bool toStdout = o.out == "-";
    // With no --out the input's extension is swapped, so site.T31 exported as csv goes to site.csv
    // in the same folder.
    const fs::path output = toStdout        ? fs::path()
                            : o.out.empty() ? fs::path(input).replace_extension(extensionOf(layout.format))
                                            : fs::path(o.out);
    // Must come before the rename below, which would otherwise put the export in place of the
    // survey.
    if (!toStdout && sameFile(input, output)) {
        std::fprintf(stderr, "z31 export: the output %s is the survey file itself\n", output.string().c_str());
        return 1;
    }
    // Written beside the output and renamed into place, so a failed export
    // never leaves half a file under the output's name.
    ScratchFile scratch(toStdout ? fs::path() : partialName(output));
    // Clears a partial file left by an interrupted run. Opening with "wb" would empty it, but the
    // GeoPackage branch hands over only the name.
    scratch.remove();
    const fs::path& partial = scratch.path();

    // Stays null for GeoPackage and standard output, so the fclose below touches only a stream
    // opened here.
    FILE* file = nullptr;
    std::unique_ptr<RowWriter> writer;
    if (layout.format == ExportFormat::Geopackage) {
        writer = makeGeopackageWriter(layout, partial.string(), error);
    } else if (toStdout) {
        writer = makeTextWriter(layout, stdout);
    } else {
        // Binary mode keeps Windows from turning line feeds into carriage return and line feed.
        file = std::fopen(partial.string().c_str(), "wb");
        if (file)
            writer = makeTextWriter(layout, file);
        else
            error = "cannot create " + partial.string() + ": " + std::strerror(errno);
    }
    if (!writer) {
        std::fprintf(stderr, "z31 export: %s\n", error.c_str());
        return 1;
    }

    const ExportSummary s = exportSurvey(input, options, [&](const ExportRow& r) { writer->row(r); });
    bool ok = writer->finish(error);
    // The close comes before the check of ok, so the stream is closed even after finish failed,
    // and the earlier error is kept. Closing flushes the last buffered bytes, so a full disk may
    // show up only here; it must also precede the rename, since Windows can refuse to move an open
    // file.
    if (file && std::fclose(file) != 0 && ok) {
        ok = false;
        error = std::string("cannot write the output: ") + std::strerror(errno);
    }
    if (ok && !toStdout) {
        std::error_code ec;
        if (!scratch.moveTo(output, ec)) {
            ok = false;
            error = "cannot rename " + partial.string() + " to " + output.string() + ": " + ec.message();
        }
    }
    if (!ok) {
        std::fprintf(stderr, "z31 export: %s\n", error.c_str());
        return 1;
    }

    // When the rows go to standard output the report moves to stderr, so a program reading the
    // pipe sees only data.
    FILE* report = toStdout ? stderr : stdout;
    std::fprintf(report, "%s: %ld rows written to %s\n", formatName(layout.format), writer->written(),
                 toStdout ? "standard output" : output.string().c_str());
    printSummary(report, s, options.maxFixGapMs);
    const bool damaged = reportDamage(report, s);
    // Damage gives 1 although the output is in place with the whole records, so a script should
    // not take 1 to mean that no file was written.
    return damaged ? 1 : 0;
}

} // namespace z31::tool
