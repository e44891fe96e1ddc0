// z31 render FILE --png OUT: a survey data file replayed onto the map and
// written as a picture, to check coverage and to see what the live map shows,
// optionally over background files (an earlier survey, planned lines).
#include "Commands.h"

#include "config/SettingsFile.h"
#include "map/ui/SurveyPicture.h"
#include "platform/Paths.h"

#include <QImageWriter>
#include <QString>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace z31::tool {

namespace {

int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 render FILE --png OUT [--view conductivity|inphase|positions]\n"
                 "                  [--width PIXELS] [--map-size UNITS]\n"
                 "                  [--background OTHER ...]\n\n"
                 "Replays a survey data file onto the map, as review does, and writes the map\n"
                 "window with its grid and a legend of the colour scale as a PNG picture.\n\n"
                 "  --png OUT         the picture to write\n"
                 "  --view V          conductivity or inphase colour map, or positions;\n"
                 "                    default: the view of the settings\n"
                 "  --width PIXELS    side of the square map window (%d..%d, default 800);\n"
                 "                    the picture is %d pixels wider for the legend\n"
                 "  --map-size UNITS  map units across the window; default: fit all\n"
                 "  --keep-tiles      keep every tile the replay draws, as the live map does\n"
                 "                    (for measuring memory; the picture is the same)\n"
                 "  --background OTHER  lay a background file under the survey (repeatable,\n"
                 "                    drawn in the order given): a survey data file of a\n"
                 "                    recognised family, or an ASCII point file read with the\n"
                 "                    settings' background file type, coordinates, columns and\n"
                 "                    delimiter; drawn in dark grey in the settings' background\n"
                 "                    display style, and its points widen fit all\n\n"
                 "Map units, instrument, dipole, component and antenna offsets come from the\n"
                 "file's header; scales, grid, colours and marks from the settings file, which\n"
                 "is only read.\n\n"
                 "Exit code: 0 picture written (damage in the file is reported on standard\n"
                 "error), 1 no picture (unreadable or foreign file, a background file that is\n"
                 "neither a known data file nor readable points, no track, map too small,\n"
                 "picture not written), 2 usage.\n",
                 PICTURE_MIN_WINDOW, PICTURE_MAX_WINDOW, PICTURE_LEGEND_WIDTH);
    return out == stdout ? 0 : 2;
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

struct RenderOptions {
    std::string file;
    std::string png;
    SurveyPictureOptions picture;
};

// False with a message on standard error for bad usage.
bool parse(int argc, char** argv, RenderOptions& o, bool& help)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        }
        if (arg == "--keep-tiles") {
            o.picture.keepAllTiles = true;
            continue;
        }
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
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            haveValue = true;
        }
        if (name != "--png" && name != "--view" && name != "--width" && name != "--map-size" &&
            name != "--background") {
            std::fprintf(stderr, "z31 render: unknown option '%s'\n", argv[i]);
            return false;
        }
        if (!haveValue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "z31 render: %s needs a value\n", argv[i]);
                return false;
            }
            value = argv[++i];
        }
        if (name == "--png") {
            o.png = std::string(value);
        } else if (name == "--background") {
            o.picture.backgrounds.emplace_back(std::string(value));
        } else if (name == "--view") {
            if (value == "conductivity")
                o.picture.colourMapView = 1;
            else if (value == "inphase")
                o.picture.colourMapView = 2;
            else if (value == "positions")
                o.picture.colourMapView = 0;
            else {
                std::fprintf(stderr, "z31 render: --view is conductivity, inphase or positions\n");
                return false;
            }
        } else {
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
    if (o.file.empty() || o.png.empty()) {
        std::fprintf(stderr, "z31 render: FILE and --png OUT are needed\n");
        return false;
    }
    return true;
}

} // namespace

int renderCommand(int argc, char** argv)
{
    RenderOptions options;
    bool help = false;
    if (!parse(argc, argv, options, help))
        return usage(stderr);
    if (help)
        return usage(stdout);

    SurveyConfig config;
    setDefaults(config);
    SettingsFile(Paths::settingsFile()).read(config); // never written here
    recomputeDerived(config);

    const SurveyPicture picture = renderSurveyPicture(options.file, config, options.picture);
    for (const std::string& w : picture.warnings)
        std::fprintf(stderr, "z31 render: %s: %s\n", options.file.c_str(), w.c_str());
    if (!picture.ok) {
        std::fprintf(stderr, "z31 render: %s: %s\n", options.file.c_str(), picture.error.c_str());
        return 1;
    }

    QImageWriter writer(QString::fromStdString(options.png), "png");
    if (!writer.write(picture.image)) {
        std::fprintf(stderr, "z31 render: cannot write %s: %s\n", options.png.c_str(),
                     writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    const char* view = picture.colourMapView == 1   ? "conductivity"
                       : picture.colourMapView == 2 ? "inphase"
                                                    : "positions";
    std::printf(
        "%s: %d x %d, %s, map size %d, %d bars, %d bands filled, %d bars marked, replay %.3f s, "
        "%zu tiles held (%.1f MiB), tile range columns %d..%d rows %d..%d\n",
        options.png.c_str(), picture.image.width(), picture.image.height(), view, picture.mapSize, picture.replay.bars,
        picture.replay.filledBands, picture.replay.markedBars, picture.replaySeconds, picture.tiles,
        picture.tileBytes / (1024.0 * 1024.0), picture.tileRange.tileMinColumn, picture.tileRange.tileMaxColumn,
        picture.tileRange.tileMinRow, picture.tileRange.tileMaxRow);
    for (const BackgroundSummary& b : picture.backgrounds) {
        if (b.family >= 0)
            std::printf("background %s: data file family %d, %d points", b.name.c_str(), b.family, b.records);
        else
            std::printf("background %s: ASCII%s, %d records", b.name.c_str(), b.fileType == 2 ? " with labels" : "",
                        b.records);
        std::printf(", %d off the map\n", b.invalid);
    }
    return 0;
}

} // namespace z31::tool
