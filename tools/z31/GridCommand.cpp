// z31 grid FILE --out GRID: the readings of a survey data file interpolated
// onto a regular grid (splines in tension or inverse distance), blanked far
// from the readings, written as a GeoTIFF, a Surfer 7 binary grid or x y z.
#include "Commands.h"
#include "ExportWriters.h"
#include "OptionParsing.h"
#include "ScratchFile.h"

#include "grid/Gridding.h"
#include "map/SurveyGridding.h"

#ifdef Z31_HAVE_GDAL
#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <mutex>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace z31::tool {

namespace {

namespace fs = std::filesystem;

// The value of a node without data in a GeoTIFF (also its no-data value).
constexpr float GTIFF_NO_DATA = -99999.0f;
// Percentages go to standard error once a grid has taken this long.
constexpr double PROGRESS_AFTER_SECONDS = 1.0;

// The stream also decides the exit code: help asked for goes to stdout and returns 0, a usage
// error goes to stderr and returns 2, so callers can return the result directly. The text repeats
// values held elsewhere, such as the -99999 of GTIFF_NO_DATA and the extensions of
// formatOfExtension(), so a change to either needs a change here too.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 grid FILE --out GRID [--format gtiff|gs7bg|xyz] [--method surface|idw]\n"
                 "                     [--cell M] [--tension T] [--blank M|none] [--radius M]\n"
                 "                     [--channel conductivity|inphase]\n\n"
                 "Interpolates the placed readings of a survey data file onto a regular grid. The\n"
                 "readings are placed as z31 export places them (battery frames and readings\n"
                 "without a position left out), reduced to one block median per grid node, then\n"
                 "interpolated, and nodes farther than the blanking distance from every reading\n"
                 "are left without a value.\n\n"
                 "  --out GRID        the grid to write; an existing one is replaced\n"
                 "  --format F        gtiff (GeoTIFF, float32, no-data -99999, UTM of the survey's\n"
                 "                    zone), gs7bg (Surfer 7 binary grid, no coordinate system in\n"
                 "                    the file) or xyz (x y value per node with a value, the\n"
                 "                    northern row first); default: from GRID's extension (.tif,\n"
                 "                    .tiff, .grd, .xyz)\n"
                 "  --method M        surface (default: continuous-curvature splines in tension)\n"
                 "                    or idw (inverse distance squared)\n"
                 "  --cell M          the node spacing; default a quarter of the median line\n"
                 "                    spacing rounded down to 1, 2, 2.5 or 5 times a power of ten\n"
                 "  --tension T       0 (minimum curvature) to 1; default 0.25 (surface only)\n"
                 "  --blank M         nodes farther than M from every reading get no value;\n"
                 "                    default the median line spacing (one line: two cells);\n"
                 "                    none keeps every node\n"
                 "  --radius M        the readings within M of a node make its value (idw only);\n"
                 "                    default the blanking distance\n"
                 "  --channel C       conductivity (default) or inphase\n\n"
                 "Distances are in the grid's units: metres for GPS surveys, the survey's station\n"
                 "units for runs placed by line and station. Nodes lie on whole multiples of the\n"
                 "cell from the readings' extent rounded out; the GeoTIFF's pixels are centred on\n"
                 "them (its corner is half a cell beyond the outer nodes).\n\n"
                 "Exit code: 0 written, 1 nothing to grid (unreadable or foreign file, no positions,\n"
                 "channel not recorded), the grid too large or not written, 2 usage.\n");
    return out == stdout ? 0 : 2;
}

// Unknown is the starting value and means that --format was not given. parse() replaces it from
// the extension of --out or fails, so except when help was asked for, gridCommand() goes on with
// one of the other three.
enum class GridFormat { Unknown, GeoTiff, Surfer, Xyz };

// What parse() fills in from the command line. Options that are not given keep the defaults of
// GridOptions, which go on to makeGrid() unchanged.
struct GridCommandLine {
    std::string file;
    std::string out;
    GridFormat format = GridFormat::Unknown;
    GridOptions grid;
    GridChannel channel = GridChannel::Conductivity;
    bool help = false;
};

// Shared by --cell, --blank and --radius. Zero is refused along with negative values, so "--cell
// 0" ends with the usage text instead of reaching the gridding. On failure the caller must not use
// `out`, which may already hold the refused number.
bool positive(const std::string& name, const std::string& value, double& out, std::string& error)
{
    if (!options::parseDouble(value, out) || out <= 0.0)
        return error = options::expectedError(name, "a distance above 0", value), false;
    return true;
}

// Only the last extension counts and its case does not matter: "north.v2.TIF" gives ".tif" and so
// a GeoTIFF. The lambda takes unsigned char because std::tolower is undefined for negative values,
// which a plain char can hold for non-ASCII letters.
GridFormat formatOfExtension(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".tif" || ext == ".tiff")
        return GridFormat::GeoTiff;
    if (ext == ".grd")
        return GridFormat::Surfer;
    if (ext == ".xyz")
        return GridFormat::Xyz;
    return GridFormat::Unknown;
}

// Words are taken from left to right, and a repeated option replaces the earlier value. Checks
// that need the whole command line (a file, an output, a known format) come after the loop, so the
// order of the words does not matter. On false, `error` holds the message that gridCommand()
// prints above the usage text.
bool parse(int argc, char** argv, GridCommandLine& o, std::string& error)
{
    using namespace z31::options;
    for (int i = 1; i < argc; ++i) {
        const OptionWord word = splitOption(argv[i]);
        const std::string& name = word.name;
        std::string value;
        // Help does not end the loop, so a wrong value elsewhere on the line is still reported as
        // an error: "--help --method foo" fails instead of printing the help to stdout.
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        const bool takesValue = name == "--out" || name == "--format" || name == "--method" || name == "--cell" ||
                                name == "--tension" || name == "--blank" || name == "--radius" || name == "--channel";
        // An option that takes a value must be in this list as well as in the chain below. Missing
        // here, it would reach its branch with an empty value.
        if (takesValue && !optionValue(word, argc, argv, i, value, error))
            return false;
        if (name == "--out") {
            if (value.empty())
                return error = "--out needs a path", false;
            o.out = value;
        } else if (name == "--format") {
            if (value == "gtiff")
                o.format = GridFormat::GeoTiff;
            else if (value == "gs7bg")
                o.format = GridFormat::Surfer;
            else if (value == "xyz")
                o.format = GridFormat::Xyz;
            else
                return error = expectedError(name, "gtiff, gs7bg or xyz", value), false;
        } else if (name == "--method") {
            if (value == "surface")
                o.grid.method = GridMethod::Surface;
            else if (value == "idw")
                o.grid.method = GridMethod::Idw;
            else
                return error = expectedError(name, "surface or idw", value), false;
        } else if (name == "--cell") {
            if (!positive(name, value, o.grid.cell, error))
                return false;
        } else if (name == "--tension") {
            double t = 0.0;
            // Both ends are allowed: 0 is minimum curvature and 1 is full tension, so positive()
            // does not fit here.
            if (!parseDouble(value, t) || t < 0.0 || t > 1.0)
                return error = expectedError(name, "a number from 0 to 1", value), false;
            o.grid.surface.tension = t;
        } else if (name == "--blank") {
            // A negative distance stands for no blanking. It cannot be typed as a number, since
            // positive() refuses anything at or below 0, so the word "none" is the one way to set
            // it.
            if (value == "none")
                o.grid.blank = -1.0;
            else if (!positive(name, value, o.grid.blank, error))
                return false;
        } else if (name == "--radius") {
            if (!positive(name, value, o.grid.idwRadius, error))
                return false;
        } else if (name == "--channel") {
            if (value == "conductivity")
                o.channel = GridChannel::Conductivity;
            else if (value == "inphase")
                o.channel = GridChannel::Inphase;
            else
                return error = expectedError(name, "conductivity or inphase", value), false;
        } else if (!surveyFileWord(name, o.file, error)) {
            return false;
        }
    }
    // Help comes before the completeness checks, so "z31 grid --help" works without a file or an
    // output.
    if (o.help)
        return true;
    if (o.file.empty())
        return error = "which survey file?", false;
    if (o.out.empty())
        return error = "--out GRID is needed", false;
    // The extension is looked at only when --format was not given. "--out a.tif --format xyz"
    // therefore writes text into a.tif, and an unusual extension is fine as long as the format is
    // named.
    if (o.format == GridFormat::Unknown)
        o.format = formatOfExtension(o.out);
    if (o.format == GridFormat::Unknown)
        return error = "the format of " + o.out + " is not known by its extension: give --format gtiff, gs7bg or xyz",
               false;
    return true;
}

// Used in the closing summary and in the message of a build without GDAL. Unknown leaves the
// switch by break instead of a default label, so compilers that check enum switches can warn when
// a new format has no name here.
const char* formatName(GridFormat f)
{
    switch (f) {
    case GridFormat::GeoTiff: return "GeoTIFF";
    case GridFormat::Surfer: return "Surfer 7 binary grid";
    case GridFormat::Xyz: return "XYZ";
    case GridFormat::Unknown: break;
    }
    return "";
}

// Writes one line per node with a value. Grid row 0 is the southern row, so the rows are walked
// from the last one down to put the north first. Nodes without data are skipped, not written with
// a marker, so the file can hold fewer lines than the grid has nodes.
bool writeXyz(const Grid& grid, const fs::path& path, std::string& error)
{
    // Binary mode keeps "\n" as a single byte on every platform, so the same grid gives the same
    // file.
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return error = "cannot create " + path.string() + ": " + std::strerror(errno), false;
    // The stream uses this buffer until fclose(), so it has to live as long as the stream does.
    // setvbuf() must also come before the first write.
    std::vector<char> buffer(1 << 16);
    std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
    const GridNodes& n = grid.nodes;
    for (int r = n.rows - 1; r >= 0; --r) {
        for (int c = 0; c < n.columns; ++c) {
            const float v = grid.at(c, r);
            if (Grid::hasData(v))
                std::fprintf(f, "%.4f %.4f %.4f\n", n.x(c), n.y(r), static_cast<double>(v));
        }
    }
    // The error flag is read before fclose(), because the stream is gone afterwards. The result of
    // fclose() counts too: it flushes the last buffered part, and a full disk may show up only
    // there. It stands first in the condition below so that the file is closed even when an
    // earlier write failed.
    const bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed)
        return error = std::string("cannot write the grid: ") + std::strerror(errno), false;
    return true;
}

#ifdef Z31_HAVE_GDAL

// GDAL can fail without leaving a message, so the empty text is replaced to keep the printed error
// from ending in a bare colon.
std::string lastGdalError()
{
    const char* text = CPLGetLastErrorMsg();
    return text && *text ? text : "unknown GDAL error";
}

// Through an in-memory copy with the rows from the north, as rasters run.
bool writeRaster(const Grid& grid, GridFormat format, int epsg, const fs::path& path, std::string& error)
{
    // Drivers have to be registered before they can be looked up by name, and once per process is
    // enough.
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    const char* driverName = format == GridFormat::GeoTiff ? "GTiff" : "GS7BG";
    GDALDriverH driver = GDALGetDriverByName(driverName);
    GDALDriverH memory = GDALGetDriverByName("MEM");
    if (!driver || !memory)
        return error = std::string("this GDAL has no ") + driverName + " driver", false;
    const GridNodes& n = grid.nodes;
    // The MEM dataset gives GDALCreateCopy() a complete source with pixels, position and no-data
    // value. Every early return from here until the copy is made has to close it.
    GDALDatasetH mem = GDALCreate(memory, "", n.columns, n.rows, 1, GDT_Float32, nullptr);
    if (!mem)
        return error = "cannot hold the grid for writing: " + lastGdalError(), false;
    // Pixel-is-area: each pixel centred on its node.
    double transform[6] = {n.x0 - 0.5 * n.cell, n.cell, 0.0, n.north() + 0.5 * n.cell, 0.0, -n.cell};
    // The origin is the outer corner of the north-western pixel, half a cell beyond its node. With
    // x0 = 1000 and a cell of 5 the left edge is 997.5, and the centre of the first pixel falls
    // back on 1000. The last term is negative because raster rows run southwards while northings
    // grow northwards.
    GDALSetGeoTransform(mem, transform);
    GDALSetMetadataItem(mem, "AREA_OR_POINT", "Area", nullptr);
    // An epsg of 0 means that the places have no such code, and the GeoTIFF is then written
    // without a coordinate system. The Surfer format skips this step whatever the code is.
    if (epsg != 0 && format == GridFormat::GeoTiff) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        char* wkt = nullptr;
        if (OSRImportFromEPSG(srs, epsg) != OGRERR_NONE || OSRExportToWkt(srs, &wkt) != OGRERR_NONE) {
            OSRRelease(srs);
            GDALClose(mem);
            return error = "GDAL does not know EPSG:" + std::to_string(epsg), false;
        }
        GDALSetProjection(mem, wkt);
        CPLFree(wkt);
        OSRRelease(srs);
    }
    GDALRasterBandH band = GDALGetRasterBand(mem, 1);
    // GeoTIFF readers agree on a no-data number; Surfer grids have their own
    // blank value, which the driver writes for the band's no-data.
    const float noData = GTIFF_NO_DATA;
    // The value is set on the band before the copy, so that the driver sees it when it translates
    // or records it. The loop below puts the same number into every node without data.
    GDALSetRasterNoDataValue(band, noData);
    std::vector<float> row(static_cast<std::size_t>(n.columns));
    bool ok = true;
    for (int r = 0; r < n.rows && ok; ++r) {
        // Turns the grid over: with 4 rows, raster row 0 takes grid row 3 (the northern one) and
        // raster row 3 takes grid row 0.
        const int source = n.rows - 1 - r;
        for (int c = 0; c < n.columns; ++c) {
            const float v = grid.at(c, source);
            row[static_cast<std::size_t>(c)] = Grid::hasData(v) ? v : noData;
        }
        ok = GDALRasterIO(band, GF_Write, 0, r, n.columns, 1, row.data(), n.columns, 1, GDT_Float32, 0, 0) == CE_None;
    }
    if (!ok) {
        GDALClose(mem);
        return error = "cannot hold the grid for writing: " + lastGdalError(), false;
    }
    // No side file of GDAL's own beside the grid (it would keep the scratch name).
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    // The check after GDALClose() looks at the last error GDAL recorded. Without this reset, an
    // old error from an earlier call could make a good write count as failed.
    CPLErrorReset();
    char** create = nullptr;
    if (format == GridFormat::GeoTiff) {
        create = CSLSetNameValue(create, "COMPRESS", "DEFLATE");
        // Predictor 3 is the TIFF predictor for floating-point samples; it usually helps DEFLATE
        // with float32 data.
        create = CSLSetNameValue(create, "PREDICTOR", "3");
        // A classic TIFF cannot pass 4 GiB. The size is estimated before compression at 4 bytes a
        // node, with some room left for the rest of the file: 30000 x 30000 nodes make 3.6e9 bytes
        // and get BIGTIFF, 20000 x 20000 make 1.6e9 and do not.
        if (static_cast<double>(n.count()) * 4.0 > 3.5e9)
            create = CSLSetNameValue(create, "BIGTIFF", "YES");
    }
    GDALDatasetH out = GDALCreateCopy(driver, path.string().c_str(), mem, FALSE, create, nullptr, nullptr);
    CSLDestroy(create);
    GDALClose(mem);
    if (!out)
        return error = "cannot write " + path.string() + ": " + lastGdalError(), false;
    // Blocks may still be in GDAL's cache after the copy returns, so a write error can appear as
    // late as the flush or the close. That is why the error state is read after both and not only
    // the returned handle.
    GDALFlushCache(out);
    GDALClose(out);
    if (CPLGetLastErrorType() >= CE_Failure)
        return error = "cannot write " + path.string() + ": " + lastGdalError(), false;
    return true;
}

#else

// Has the signature of the GDAL version, so gridCommand() calls it without an #ifdef of its own.
// It fails every time with a message that names the wanted format; the xyz format does not come
// through here and works in either build.
bool writeRaster(const Grid&, GridFormat format, int, const fs::path&, std::string& error)
{
    error = std::string("this z31 was built without GDAL, so it cannot write a ") + formatName(format) +
            " (install libgdal-dev and build again, or write --format xyz)";
    return false;
}

#endif

// Explains an empty set of points. With 120 readings, 20 of them battery rows, and noFixes = 100
// it gives "none of its 100 readings has a position (100 on lines without a GPS fix)". Reasons
// with a count of 0 are left out, and with no reason at all the brackets go too.
std::string noPositionText(const ExportSummary& s)
{
    std::string text = "none of its " + std::to_string(s.readings - s.batteryRows) + " readings has a position";
    const struct {
        long count;
        const char* what;
    } reasons[] = {
        {s.noFixes, "on lines without a GPS fix"},        {s.beforeFirstFix, "before the first fix of their line"},
        {s.afterLastFix, "after the last fix"},           {s.inGpsGap, "in GPS gaps"},
        {s.noDirection, "where the antenna never moved"}, {s.gridLineNotNumber, "on lines whose name is not a number"}};
    std::string why;
    for (const auto& r : reasons)
        if (r.count > 0)
            why += (why.empty() ? "" : ", ") + std::to_string(r.count) + " " + r.what;
    return why.empty() ? text : text + " (" + why + ")";
}

} // namespace

// Runs the steps in order: parse the words, read the placed readings, interpolate them, write to a
// scratch file, rename it to the output and print a summary. Each failing step prints one message
// to stderr and returns before the next. Errors and progress go to stderr and the summary to
// stdout, so the two can be redirected apart.
int gridCommand(int argc, char** argv)
{
    GridCommandLine o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(stderr, "z31 grid: %s\n\n", error.c_str());
        return usage(stderr);
    }
    if (o.help)
        return usage(stdout);

    // Started before the survey is read, so both the time in the summary and the delay before the
    // first percentage include reading the file.
    const auto started = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    const fs::path input = o.file;
    const fs::path output = o.out;
    const SurveyGridPoints survey = surveyGridPoints(input, {o.channel});
    if (!survey.read) {
        // The hint depends on the wording of the error from surveyGridPoints(). If the words
        // "inphase only" change there, the message still appears but without the advice.
        const bool inphase = survey.error.find("inphase only") != std::string::npos;
        std::fprintf(stderr, "z31 grid: %s: %s%s\n", o.file.c_str(), survey.error.c_str(),
                     inphase ? " (--channel inphase grids it)" : "");
        return 1;
    }
    if (survey.points.empty()) {
        std::fprintf(stderr, "z31 grid: %s: %s; there is nothing to grid\n", o.file.c_str(),
                     noPositionText(survey.summary).c_str());
        return 1;
    }
    std::error_code ec;
    // equivalent() compares the files themselves, so a link or another spelling of the same path
    // is caught too. exists() comes first because a new output has nothing to compare. Without
    // this check the final rename would put the grid in place of the survey.
    if (fs::exists(output, ec) && fs::equivalent(input, output, ec)) {
        std::fprintf(stderr, "z31 grid: the output %s is the survey file itself\n", output.string().c_str());
        return 1;
    }

    // Percentages once the grid takes a while, each tenth on a line of its
    // own, so a log keeps them readable.
    int shown = -1;
    const GridOutcome made = makeGrid(survey.points, o.grid, [&](double share) {
        const int percent = static_cast<int>(share * 100.0);
        // The integer division compares tenths: after 23 % is shown, nothing more appears until 30
        // % or above. The starting -1 divides to 0, so shares below 10 % are not printed.
        if (seconds() >= PROGRESS_AFTER_SECONDS && percent / 10 > shown / 10) {
            shown = percent;
            std::fprintf(stderr, "z31 grid: %3d%%\n", percent);
            std::fflush(stderr);
        }
        return true;
    });
    if (!made.made) {
        std::fprintf(stderr, "z31 grid: %s: %s\n", o.file.c_str(), made.error.c_str());
        return 1;
    }

    // The grid is written under a partial name beside its final one and takes the output's name
    // only when complete, so a failed write leaves an existing grid as it was. A scratch file left
    // from an earlier run is removed first.
    ScratchFile scratch(partialName(output));
    scratch.remove();
    const bool written = o.format == GridFormat::Xyz
                             ? writeXyz(made.grid, scratch.path(), error)
                             : writeRaster(made.grid, o.format, survey.epsg, scratch.path(), error);
    if (!written || !scratch.moveTo(output, ec)) {
        // The writers set `error` themselves when they fail. After a good write the fault is in
        // the rename, whose reason is in `ec`.
        if (written)
            error = "cannot rename " + scratch.path().string() + " to " + output.string() + ": " + ec.message();
        std::fprintf(stderr, "z31 grid: %s\n", error.c_str());
        return 1;
    }

    // The summary takes the cell, blanking distance and idw radius from the outcome and not from
    // the options, because each may be a default worked out from the survey.
    const GridNodes& n = made.grid.nodes;
    const char* unit = survey.units.c_str();
    std::printf("%s written to %s", formatName(o.format), output.string().c_str());
    if (o.format == GridFormat::GeoTiff)
        std::printf(" (float32, no-data %.0f)", static_cast<double>(GTIFF_NO_DATA));
    else if (o.format == GridFormat::Xyz)
        std::printf(" (%ld nodes with a value)", static_cast<long>(n.count()) - made.blankNodes);
    std::printf("\nnodes: %d x %d, cell: %g %s\n", n.columns, n.rows, n.cell, unit);
    std::printf("region: west %.6f east %.6f south %.6f north %.6f (the outer nodes)\n", n.x0, n.east(), n.y0,
                n.north());
    std::printf("readings: %ld gridded in %ld block medians", made.points, made.blocks);
    if (survey.withoutChannel > 0)
        std::printf(" (%ld without the channel left out)", survey.withoutChannel);
    if (made.lineSpacing > 0.0)
        std::printf("; median line spacing %.3f %s over %d lines", made.lineSpacing, unit, survey.lines);
    else
        std::printf("; one line, no line spacing");
    if (o.grid.method == GridMethod::Surface) {
        std::printf("\nmethod: surface, tension %g: %s after %d iterations (last change %.3g)\n",
                    o.grid.surface.tension, made.surface.converged ? "converged" : "not converged",
                    made.surface.iterations, made.surface.lastChange);
    } else {
        std::printf("\nmethod: idw, power %g, radius %g %s\n", o.grid.idwPower, made.idwRadius, unit);
    }
    // A blanking distance that is not finite means that no limit was applied. Nodes without a
    // value are still counted in that case.
    if (std::isfinite(made.blank))
        std::printf("blank: %g %s from the nearest reading; %ld of %zu nodes without a value\n", made.blank, unit,
                    made.blankNodes, n.count());
    else
        std::printf("blank: none; %ld of %zu nodes without a value\n", made.blankNodes, n.count());
    if (survey.crs == GridCrs::Utm)
        std::printf("coordinates: UTM zone %s (EPSG:%d), WGS 84%s\n", zoneText(survey.zone, survey.south).c_str(),
                    survey.epsg, o.format == GridFormat::GeoTiff ? "" : " (not stored in this format)");
    else if (survey.crs == GridCrs::LocalGrid)
        std::printf("coordinates: the total station's local grid, metres (no EPSG code)\n");
    else
        std::printf("coordinates: line and station, in %s (no EPSG code)\n", unit);
    std::printf("time: %.2f s\n", seconds());
    return 0;
}

} // namespace z31::tool
