// z31: the command-line companion of Zandor31.
#include "Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* summary;
};

const Command COMMANDS[] = {
    {"settings", z31::tool::settingsCommand, "print the settings file and its values (--reset removes it)"},
#ifndef _WIN32 // pseudo-terminals
    {"sim", z31::tool::simCommand, "play the instrument and the GPS receiver on virtual serial ports"},
#endif
    {"info", z31::tool::infoCommand, "summarise a survey data file: header, lines, record counts, time span, extent"},
    {"log", z31::tool::logCommand, "log a survey without windows: current settings, one status line a second"},
    {"nmea", z31::tool::nmeaCommand, "decode a GPS capture with the program's NMEA reader and fix decoder"},
    {"render", z31::tool::renderCommand, "replay a survey file onto the map and write it as a PNG picture"},
    {"export", z31::tool::exportCommand, "every reading with its position, as CSV, XYZ, GeoPackage or GeoJSON"},
    {"grid", z31::tool::gridCommand, "interpolate the readings onto a grid: GeoTIFF, Surfer 7 grid or x y z"},
    {"report", z31::tool::reportCommand, "the day-end report of a survey file as an A4 PDF or an HTML page"},
#ifndef _WIN32 // links to /dev devices; Windows names its COM ports itself
    {"ports", z31::tool::portsCommand, "list the serial ports and their COM names; link a COM name to a device"},
#endif
};

int usage(FILE* out)
{
    std::fprintf(out, "usage: z31 COMMAND [options]\n\ncommands:\n");
    for (const Command& c : COMMANDS)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\nz31 COMMAND --help shows the options of a command.\n");
    return out == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text into pictures needs the GUI application; it runs on the
    // offscreen platform unless the user chose one, so no display is needed.
    const bool drawing = argc > 1 && (!std::strcmp(argv[1], "render") || !std::strcmp(argv[1], "report"));
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        drawing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Files and serial lines always use "." as the decimal point, whatever the
    // user's locale (Qt has just applied it to the C library).
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2)
        return usage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))
        return usage(stdout);
    for (const Command& c : COMMANDS)
        if (!std::strcmp(argv[1], c.name))
            return c.run(argc - 1, argv + 1);
    std::fprintf(stderr, "z31: unknown command '%s'\n\n", argv[1]);
    return usage(stderr);
}
