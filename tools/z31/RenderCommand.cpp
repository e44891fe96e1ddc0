// z31 render FILE --png OUT: a survey data file replayed onto the map and
// written as a picture, to check coverage and to see what the live map shows,
// optionally over background files (an earlier survey, planned lines).
#include "Commands.h"

#include "OptionParsing.h"

#include "config/QualitySettings.h"
#include "config/SettingValues.h"
#include "config/SettingsFile.h"
#include "datafile/RecordLayout.h"
#include "datafile/RecordReader.h"
#include "datafile/SurveyFileInfo.h"
#include "instrument/Em31Decoder.h"
#include "instrument/Em31Reading.h"
#include "map/ColourScale.h"
#include "map/FileGpsPoor.h"
#include "map/MapReplay.h"
#include "map/ui/SurveyPicture.h"
#include "platform/Paths.h"

#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace z31::tool {

namespace {

// The coarsest grid --grid-lines takes, in map units: a line every 1000 km is
// already no grid, and beyond it the lines' round coordinates lose their
// precision in pixels.
constexpr double PICTURE_GRID_MAX = 1e6;

// The limits come from the constants that parse checks against, so text and checks stay in step.
// The arguments must follow the order of the conversions in the text: the two window limits, the
// legend width, the two grid interval limits, then the pixel distance between lines.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 render FILE --png OUT [--view conductivity|inphase|positions]\n"
                 "                  [--width PIXELS] [--map-size UNITS] [--centre E,N] [--grid-lines M]\n"
                 "                  [--scale MIN:MAX|auto] [--background OTHER ...]\n"
                 "                  [--grid [--grid-method surface|idw] [--grid-cell M]]\n\n"
                 "Replays a survey data file onto the map, as review does, and writes the map\n"
                 "window with its grid and a legend of the colour scale as a PNG picture.\n\n"
                 "  --png OUT         the picture to write\n"
                 "  --view V          conductivity or inphase colour map, or positions;\n"
                 "                    default: the view of the settings\n"
                 "  --width PIXELS    side of the square map window (%d..%d, default 800);\n"
                 "                    the picture is %d pixels wider for the legend\n"
                 "  --map-size UNITS  map units across the window; default: fit all\n"
                 "  --centre E,N      the map window's middle at easting E, northing N (map\n"
                 "                    units, as the file records them); default: the middle of\n"
                 "                    the track. With --map-size, one place of a large survey\n"
                 "                    seen close up\n"
                 "  --grid-lines M    map units between grid lines (%.1f to %.0f); default: the\n"
                 "                    smallest of 0.5, 1, 2, 5, 10, 20, 50, ... that puts the\n"
                 "                    lines at least %d pixels apart, so that the grid of a\n"
                 "                    large survey does not veil it (the live map keeps the\n"
                 "                    settings' interval). North-south and east-west lines\n"
                 "                    lie on whole multiples of the interval and are labelled\n"
                 "                    with their easting (bottom) and northing (left); the\n"
                 "                    interval is printed and shown in the legend\n"
                 "  --scale MIN:MAX   the colour scale of the channel shown, for this picture\n"
                 "                    only (the settings file is not changed): conductivity in\n"
                 "                    mS/m, inphase in ppt, MIN below MAX\n"
                 "  --scale auto      the colour scale from the 2nd to the 98th percentile of\n"
                 "                    the channel's readings in the file (battery frames left\n"
                 "                    out), so the field's contrast shows. The scale used is\n"
                 "                    printed. The positions view has no colour scale: there\n"
                 "                    --scale is noted and has no effect\n"
                 "  --keep-tiles      after the picture, draw every tile of the track and keep\n"
                 "                    it, as review holds them once scrolled over the whole\n"
                 "                    survey (for measuring memory; the picture is the same)\n"
                 "  --grid            lay a grid of the channel shown under the survey: its\n"
                 "                    readings placed on the GPS track, gridded (cell a quarter\n"
                 "                    of the median line spacing, blanked beyond one line\n"
                 "                    spacing from any reading) and coloured on the same scale;\n"
                 "                    the swaths, grid lines and background files lie over it\n"
                 "  --grid-method M   surface (splines in tension, the default) or idw\n"
                 "                    (inverse distance)\n"
                 "  --grid-cell M     map units between grid nodes; default: see --grid\n"
                 "  --background OTHER  lay a background file under the survey (repeatable,\n"
                 "                    drawn in the order given): a survey data file of a\n"
                 "                    recognised family, or an ASCII point file read with the\n"
                 "                    settings' background file type, coordinates, columns and\n"
                 "                    delimiter; drawn in dark grey in the settings' background\n"
                 "                    display style, and its points widen fit all\n\n"
                 "Map units, instrument, dipole, component and antenna offsets come from the\n"
                 "file's header; scales, grid type, colours and marks from the settings file,\n"
                 "which is only read (the grid interval is the picture's own, see --grid-lines).\n\n"
                 "Exit code: 0 picture written (damage in the file is reported on standard\n"
                 "error), 1 no picture (unreadable or foreign file, a background file that is\n"
                 "neither a known data file nor readable points, no track, map too small,\n"
                 "picture not written), 2 usage.\n",
                 PICTURE_MIN_WINDOW, PICTURE_MAX_WINDOW, PICTURE_LEGEND_WIDTH, GRID_INTERVAL_MIN, PICTURE_GRID_MAX,
                 PICTURE_GRID_MIN_PIXELS);
    // The stream doubles as the outcome: help that was asked for goes to stdout and gives 0, bad
    // usage goes to stderr and gives 2.
    return out == stdout ? 0 : 2;
}

// A whole-text int, without a copy of the view. from_chars accepts neither leading blanks nor a
// plus sign and reports a value too large for int through ec.
std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test catches trailing characters: "800px" converts to 800 but stops at the 'p', so
    // it is refused.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// --scale: the colour scale of the channel shown, for this picture only.
struct ScaleRequest {
    // While this is false the settings' scale stays. min and max count when this is set and
    // automatic is not.
    bool given = false;
    bool automatic = false; // from the readings' percentiles
    double min = 0.0;
    double max = 0.0;
};

// What parse collects for renderCommand. Options left out stay unset in picture, which lets
// renderCommand tell a typed view or grid interval from one that the settings or the picture must
// supply.
struct RenderOptions {
    std::string file;
    std::string png;
    SurveyPictureOptions picture;
    ScaleRequest scale;
};

// Leaves picture untouched when the text is refused, after printing the reason; the caller then
// just returns false.
bool parseGrid(std::string_view text, SurveyPictureOptions& picture)
{
    double interval = 0.0;
    // Both limits are themselves allowed. The comparisons are negated so that a NaN, which
    // compares false with everything, would also be refused.
    if (!options::parseDouble(std::string(text), interval) || !(interval >= GRID_INTERVAL_MIN) ||
        !(interval <= PICTURE_GRID_MAX)) {
        // A string_view need not end in a null character, so its length is passed as the precision
        // of %.*s.
        std::fprintf(stderr,
                     "z31 render: --grid-lines is the map units between grid lines, a number from %.1f to %.0f, not "
                     "'%.*s'\n",
                     GRID_INTERVAL_MIN, PICTURE_GRID_MAX, static_cast<int>(text.size()), text.data());
        return false;
    }
    picture.gridInterval = interval;
    return true;
}

// Splits at the first comma and needs a whole number on both sides: "500000,4649776" gives e
// 500000 and n 4649776, while "1,2,3" fails because "2,3" is not one number. The centre is set
// after both halves have passed.
bool parseCentre(std::string_view text, SurveyPictureOptions& picture)
{
    const std::size_t comma = text.find(',');
    double e = 0.0, n = 0.0;
    if (comma == std::string_view::npos || !options::parseDouble(std::string(text.substr(0, comma)), e) ||
        !options::parseDouble(std::string(text.substr(comma + 1)), n) || !std::isfinite(e) || !std::isfinite(n)) {
        std::fprintf(stderr, "z31 render: --centre is EASTING,NORTHING (two numbers), not '%.*s'\n",
                     static_cast<int>(text.size()), text.data());
        return false;
    }
    picture.centre = std::array<double, 2>{e, n};
    return true;
}

// The readings' percentiles that --scale auto spans: the bulk of the survey
// over the whole ramp, a few outliers (metal, a bad reading) clamped at the ends.
constexpr double AUTO_SCALE_LOW_PERCENT = 2.0;
constexpr double AUTO_SCALE_HIGH_PERCENT = 98.0;
// The narrowest automatic scale, for a file whose readings hardly vary.
constexpr double MIN_CONDUCTIVITY_SPAN = 1.0; // mS/m
constexpr double MIN_INPHASE_SPAN = 0.1;      // ppt

// Accepts "auto" or two numbers split at the first colon. Negative limits work: "-5:20" gives min
// -5 and max 20. On failure the request keeps what it held before.
bool parseScale(std::string_view text, ScaleRequest& scale)
{
    if (text == "auto") {
        // The whole request is replaced, here and for MIN:MAX below, so when --scale is repeated
        // the last one counts and no limits of an earlier one stay behind.
        scale = {true, true, 0.0, 0.0};
        return true;
    }
    const std::size_t colon = text.find(':');
    double min = 0.0;
    double max = 0.0;
    if (colon == std::string_view::npos || !options::parseDouble(std::string(text.substr(0, colon)), min) ||
        !options::parseDouble(std::string(text.substr(colon + 1)), max)) {
        std::fprintf(stderr, "z31 render: --scale is MIN:MAX (two numbers) or auto, not '%.*s'\n",
                     static_cast<int>(text.size()), text.data());
        return false;
    }
    // Equal limits are refused as well: "10:10" would leave the colours no range to spread over.
    if (!(min < max)) {
        std::fprintf(stderr, "z31 render: --scale MIN:MAX needs MIN below MAX, not '%.*s'\n",
                     static_cast<int>(text.size()), text.data());
        return false;
    }
    scale = {true, false, min, max};
    return true;
}

// The values of the channel `view` shows (1 conductivity, 2 inphase) of every
// reading record of `file`, decoded with the instrument settings of its header
// as the replay decodes them; none when the file cannot be read (the render
// then says why).
std::optional<std::vector<double>> channelValues(const std::string& file, SurveyConfig config, int view)
{
    std::string error;
    const std::optional<SurveyFileInfo> info = readSurveyFileInfo(file, error);
    if (!info || info->headers.empty())
        return std::nullopt;
    // The first header's settings apply to all records read below. config is this function's own
    // copy, so the caller's settings do not change; a field the header lacks keeps the value from
    // the settings.
    const SurveyHeader& header = info->headers.front();
    config.dipoleMode = header.dipoleMode.value_or(config.dipoleMode);
    config.component = header.component.value_or(config.component);
    config.surveyMode = header.surveyMode.value_or(config.surveyMode);
    config.em31Type = header.em31Type.value_or(config.em31Type);
    RecordReader reader(file);
    if (!reader.isOpen())
        return std::nullopt;
    std::vector<double> values;
    while (const std::optional<std::string_view> record = reader.next()) {
        // The empty test must come first, because the record's type is read from its first
        // character.
        if (record->empty() || !isReplayReadingRecord((*record)[0]))
            continue;
        // Made afresh for each record, so nothing the decoder leaves in it reaches the next one.
        ProfileSlots profile; // not used here
        const Em31Reading r = DecodeEm31Frame(parseReadingRecord(*record).frame, config, profile);
        if (r.batteryFrame != 0)
            continue; // battery levels, not the ground
        // Any view other than inphase yields conductivity, so the caller must not ask for the
        // positions view.
        values.push_back(view == VIEW_INPHASE ? r.inphase : r.conductivity);
    }
    // May be an empty list, which is not the same as nullopt: the file was read but held no usable
    // reading. The caller handles the two cases differently.
    return values;
}

// False with a message on standard error for bad usage.
bool parse(int argc, char** argv, RenderOptions& o, bool& help)
{
    // Held aside until the loop is done, because --grid-method and --grid-cell may stand before
    // --grid on the command line.
    std::optional<GridMethod> gridMethod;
    std::optional<double> gridCell;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Help ends the parse at once with true, before FILE and --png are required. A bad word
        // standing before it has already returned false by then.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        }
        // The options without a value are matched here as whole words, before the code below that
        // would look for a value. "--grid" therefore does not catch "--grid-lines".
        if (arg == "--keep-tiles") {
            o.picture.keepAllTiles = true;
            continue;
        }
        if (arg == "--grid") {
            // A repeated --grid keeps the options already there.
            if (!o.picture.surveyGrid)
                o.picture.surveyGrid = GridOptions{};
            continue;
        }
        // A word without the leading "--" is the survey file. The values of options do not arrive
        // here, since the option that takes one has already moved i past it.
        if (arg.substr(0, 2) != "--") {
            if (!o.file.empty()) {
                std::fprintf(stderr, "z31 render: more than one FILE\n");
                return false;
            }
            o.file = std::string(arg);
            continue;
        }
        std::string_view name = arg, value;
        bool haveValue = false;
        // The first '=' splits the word, so "--background=a=b.dat" names the file "a=b.dat".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            haveValue = true;
        }
        // Checked before a value is fetched, so that an unknown last word is reported as unknown
        // and not as lacking a value. The final else of the chain below relies on this list: what
        // gets there is --width or --map-size. A new option with a value must be added both here
        // and to the chain.
        if (name != "--png" && name != "--view" && name != "--width" && name != "--map-size" &&
            name != "--background" && name != "--scale" && name != "--grid-lines" && name != "--centre" &&
            name != "--grid-method" && name != "--grid-cell") {
            std::fprintf(stderr, "z31 render: unknown option '%s'\n", argv[i]);
            return false;
        }
        if (!haveValue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "z31 render: %s needs a value\n", argv[i]);
                return false;
            }
            // The next word is taken whatever it starts with, which lets "--centre -20,35"
            // through. Moving i here makes the loop go on after the value.
            value = argv[++i];
        }
        if (name == "--png") {
            o.png = std::string(value);
        } else if (name == "--scale") {
            if (!parseScale(value, o.scale))
                return false;
        } else if (name == "--grid-lines") {
            if (!parseGrid(value, o.picture))
                return false;
        } else if (name == "--grid-method") {
            if (value != "surface" && value != "idw") {
                std::fprintf(stderr, "z31 render: --grid-method is surface or idw\n");
                return false;
            }
            gridMethod = value == "idw" ? GridMethod::Idw : GridMethod::Surface;
        } else if (name == "--grid-cell") {
            double cell = 0.0;
            // Zero must be refused, because a cell of 0.0 stands for "not given" at the end of the
            // parse.
            if (!options::parseDouble(std::string(value), cell) || !(cell > 0.0) || !std::isfinite(cell)) {
                std::fprintf(stderr, "z31 render: --grid-cell is the map units between grid nodes, above 0\n");
                return false;
            }
            gridCell = cell;
        } else if (name == "--centre") {
            if (!parseCentre(value, o.picture))
                return false;
        } else if (name == "--background") {
            o.picture.backgrounds.emplace_back(std::string(value));
        } else if (name == "--view") {
            if (value == "conductivity")
                o.picture.colourMapView = VIEW_CONDUCTIVITY;
            else if (value == "inphase")
                o.picture.colourMapView = VIEW_INPHASE;
            else if (value == "positions")
                o.picture.colourMapView = VIEW_POSITIONS;
            else {
                std::fprintf(stderr, "z31 render: --view is conductivity, inphase or positions\n");
                return false;
            }
        } else {
            // Converted once for both options. Each test below looks at !n before *n, so text that
            // is no whole number is refused without reading an empty optional.
            const std::optional<int> n = parseInt(value);
            if (name == "--width") {
                if (!n || *n < PICTURE_MIN_WINDOW || *n > PICTURE_MAX_WINDOW) {
                    std::fprintf(stderr, "z31 render: --width is a whole number of pixels, %d to %d\n",
                                 PICTURE_MIN_WINDOW, PICTURE_MAX_WINDOW);
                    return false;
                }
                o.picture.windowWidth = *n;
            } else {
                if (!n || *n < 1) {
                    std::fprintf(stderr, "z31 render: --map-size is a whole number of map units, at least 1\n");
                    return false;
                }
                o.picture.mapSize = *n;
            }
        }
    }
    // Tested after the loop, as the file and the options may come in any order.
    if (o.file.empty() || o.png.empty()) {
        std::fprintf(stderr, "z31 render: FILE and --png OUT are needed\n");
        return false;
    }
    // Without this, a method or cell typed without --grid would be dropped silently.
    if ((gridMethod || gridCell) && !o.picture.surveyGrid) {
        std::fprintf(stderr, "z31 render: --grid-method and --grid-cell go with --grid\n");
        return false;
    }
    // The values held aside go in now. A typed cell is above 0, so 0.0 cannot be mistaken for one
    // and leaves the cell size to the gridding.
    if (o.picture.surveyGrid) {
        o.picture.surveyGrid->method = gridMethod.value_or(GridMethod::Surface);
        o.picture.surveyGrid->cell = gridCell.value_or(0.0);
    }
    return true;
}

} // namespace

// Runs parse, settings, scale, GPS check, render and PNG in that order: the scale must be in
// config before the render draws with it, and the poor GPS segments must be in the picture
// options. The report goes to stdout once the picture is written; messages about trouble go to
// stderr.
int renderCommand(int argc, char** argv)
{
    RenderOptions options;
    bool help = false;
    if (!parse(argc, argv, options, help))
        return usage(stderr);
    if (help)
        return usage(stdout);

    SurveyConfig config;
    // The order matters: defaults first, so that a setting missing from the file still has a
    // value, then the file over them, then the derived values from the result.
    setDefaults(config);
    SettingsFile(Paths::settingsFile()).read(config); // never written here
    recomputeDerived(config);

    // The scale goes into this render's copy of the settings only.
    const int shownView = std::clamp(options.picture.colourMapView.value_or(config.colourMapView), 0, 2);
    // Stays empty unless a usable scale is found, and then the settings' limits hold. It is kept
    // to the end for the report.
    std::optional<std::pair<double, double>> scale;
    // View 0, the positions, has no colour scale, so the file is not read for percentiles there.
    if (options.scale.given && shownView != 0) {
        if (!options.scale.automatic) {
            scale = std::make_pair(options.scale.min, options.scale.max);
        } else if (const std::optional<std::vector<double>> values = channelValues(options.file, config, shownView)) {
            // The last argument is the least width of the scale, in the unit of the channel shown.
            // Finding no range is not fatal: the message is printed and the render goes on with
            // the settings' scale.
            scale = percentileRange(*values, AUTO_SCALE_LOW_PERCENT, AUTO_SCALE_HIGH_PERCENT,
                                    shownView == 2 ? MIN_INPHASE_SPAN : MIN_CONDUCTIVITY_SPAN);
            if (!scale)
                std::fprintf(stderr, "z31 render: %s: no readings to scale by; the settings' scale is used\n",
                             options.file.c_str());
        }
        // The conditional picks the field that is assigned. With --scale 5:40 and the inphase
        // view, inphaseMin becomes 5 and inphaseMax 40, and the conductivity limits keep their
        // values.
        if (scale) {
            (shownView == 2 ? config.inphaseMin : config.conductivityMin) = scale->first;
            (shownView == 2 ? config.inphaseMax : config.conductivityMax) = scale->second;
        }
    }

    // The file records neither the warning mask nor the poor time: the
    // settings' own judge its sentences, as the live checks would today.
    const QualitySettingsRead quality = loadQualitySettings(qualitySettingsPathBeside(Paths::settingsFile()));
    // A message here does not stop the render; the settings returned along with it are used.
    if (!quality.message.empty())
        std::fprintf(stderr, "z31 render: %s\n", quality.message.c_str());
    // Judges the file with the same config the render gets. The segments go into the picture, and
    // the result is kept for the counts printed at the end.
    const FileGpsPoor poor = fileGpsPoor(options.file, {config, quality.settings});
    options.picture.gpsPoor = poor.segments;

    const SurveyPicture picture = renderSurveyPicture(options.file, config, options.picture);
    // Printed before ok is tested, so the warnings also come out when the render failed and can
    // help to explain why.
    for (const std::string& w : picture.warnings)
        std::fprintf(stderr, "z31 render: %s: %s\n", options.file.c_str(), w.c_str());
    if (!picture.ok) {
        std::fprintf(stderr, "z31 render: %s: %s\n", options.file.c_str(), picture.error.c_str());
        return 1;
    }

    // The format is named outright, so the output is PNG whatever suffix the name has.
    QImageWriter writer(QString::fromStdString(options.png), "png");
    if (!writer.write(picture.image)) {
        // The byte array from toLocal8Bit is a temporary that lives until the end of this
        // statement, long enough for the pointer passed to fprintf.
        std::fprintf(stderr, "z31 render: cannot write %s: %s\n", options.png.c_str(),
                     writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    // Named from the view the picture reports, not from the option, which may not have been given.
    const char* view = picture.colourMapView == VIEW_CONDUCTIVITY ? "conductivity"
                       : picture.colourMapView == VIEW_INPHASE    ? "inphase"
                                                                  : "positions";
    // Dividing by 1024.0 * 1024.0 keeps the fraction: 1572864 bytes print as 1.5 MiB.
    std::printf(
        "%s: %d x %d, %s, map size %d, %d bars, %d bands filled, %d bars marked, replay %.3f s, "
        "%zu tiles held (%.1f MiB), tile range columns %d..%d rows %d..%d\n",
        options.png.c_str(), picture.image.width(), picture.image.height(), view, picture.mapSize, picture.replay.bars,
        picture.replay.filledBands, picture.replay.markedBars, picture.replaySeconds, picture.tiles,
        picture.tileBytes / (1024.0 * 1024.0), picture.tileRange.tileMinColumn, picture.tileRange.tileMaxColumn,
        picture.tileRange.tileMinRow, picture.tileRange.tileMaxRow);
    std::printf("first picture: %.3f s, %d tiles drawn for it; index of the file's drawings %.1f MiB\n",
                picture.firstPictureSeconds, picture.tilesDrawnFirst, picture.indexBytes / (1024.0 * 1024.0));
    // Printed with the mask off as well; the words in brackets tell the reader which case the
    // counts belong to.
    std::printf("GPS below the warning mask for %g s or longer (%s): %zu stretch(es), %zu track segments dashed\n",
                quality.settings.gpsPoorTime, config.gpsMaskEnabled ? "the settings' mask" : "the mask is off",
                poor.stretches.size(), poor.segments.size());
    // A set gridInterval means the user typed it; otherwise the interval was chosen to suit the
    // picture's scale.
    std::printf("grid: %s (%s)\n", picture.gridText.c_str(),
                options.picture.gridInterval ? "--grid-lines" : "readable at this scale");
    // surveyGrid is read below without a test, which relies on a grid being made just when --grid
    // has set it.
    if (picture.grid.made) {
        const GridNodes& n = picture.grid.grid.nodes;
        std::printf(
            "grid under the survey: %s, %d x %d nodes of %.3f %s, %ld readings, line spacing %.2f, "
            "blanked beyond %.2f (%ld nodes blank)\n",
            options.picture.surveyGrid->method == GridMethod::Idw ? "inverse distance" : "surface", n.columns, n.rows,
            n.cell, "map units", picture.grid.points, picture.grid.lineSpacing, picture.grid.blank,
            picture.grid.blankNodes);
    }
    for (const BackgroundSummary& b : picture.backgrounds) {
        // A family of 0 or more marks a survey data file; a negative one marks an ASCII point
        // file, where fileType 2 means the points carry labels.
        if (b.family >= 0)
            std::printf("background %s: data file family %d, %d points", b.name.c_str(), b.family, b.records);
        else
            std::printf("background %s: ASCII%s, %d records", b.name.c_str(), b.fileType == 2 ? " with labels" : "",
                        b.records);
        // Ends the line that either branch above began without a line break.
        std::printf(", %d off the map\n", b.invalid);
    }
    // The scale is printed if the view drawn is the one it was worked out for. When --scale auto
    // found nothing, scale is empty and no line appears, as stderr has already had the reason.
    if (options.scale.given && picture.colourMapView == VIEW_POSITIONS)
        std::printf("scale: none in the positions view; --scale has no effect\n");
    else if (scale && picture.colourMapView == shownView)
        std::printf("scale: %.2f to %.2f %s (%s)\n", scale->first, scale->second, shownView == 2 ? "ppt" : "mS/m",
                    options.scale.automatic ? "2nd to 98th percentile" : "--scale");
    // Warnings and a fallback to the settings' scale still count as success, because the picture
    // was written.
    return 0;
}

} // namespace z31::tool
