// z31 settings: shows the settings file the program would use, or removes it.
#include "Commands.h"

#include "config/ConfigLists.h"
#include "config/SettingsFile.h"
#include "config/SettingsLayout.h"
#include "config/SurveyConfig.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace z31::tool {

namespace {

// Returns the exit code with the text: 0 for help on stdout, 2 for a bad option on stderr.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 settings [--reset]\n\n"
                 "Loads the settings file as the program does at start-up (writing the\n"
                 "defaults when there is none) and prints every value, one per line.\n\n"
                 "  --reset   remove the settings file (Reset to Default); the next start\n"
                 "            begins from the defaults\n"
                 "  --help    show this help\n");
    return out == stdout ? 0 : 2;
}

// Writes the three low bytes in decimal, lowest first, and leaves out what lies above them:
// 0x00FF8040 gives "64,128,255".
std::string colourText(Colour c)
{
    return std::to_string(c & 0xFFu) + "," + std::to_string((c >> 8) & 0xFFu) + "," + std::to_string((c >> 16) & 0xFFu);
}

// The field pointer's type picks the text: a colour is split into its bytes here, and other types
// go through formatSettingsLine.
void printLine(const SettingsLine& line, SurveyConfig& cfg)
{
    const FieldPtr field = line.field(cfg);
    std::string value;
    if (auto p = std::get_if<Colour*>(&field)) {
        value = colourText(**p);
    } else {
        value = formatSettingsLine(line, cfg);
        // A whole number that stands for an entry of a list gets the entry's text in brackets.
        // listOffset turns the stored value into the list's index: a value of 3 with an offset of
        // 1 looks up entry 2.
        if (auto ip = std::get_if<int*>(&field); ip && !line.list.empty()) {
            const std::string_view text = listText(line.list, **ip - line.listOffset);
            // A value with no text in the list is printed as the bare number.
            if (!text.empty())
                value += " (" + std::string(text) + ")";
        }
    }
    std::printf("%s = %s\n", std::string(line.name).c_str(), value.c_str());
}

// Whether the file was there is noted before the removal, since afterwards a removed file and one
// that never existed look the same. Having nothing to remove counts as success.
int reset(const SettingsFile& file)
{
    std::error_code ec;
    const bool existed = std::filesystem::exists(file.path(), ec);
    SettingsFile(file.path()).remove();
    if (!existed) {
        std::printf("No settings file at %s; nothing to reset.\n", file.path().string().c_str());
        return 0;
    }
    // The outcome of remove is judged by looking again: a file still there means it failed.
    if (std::filesystem::exists(file.path(), ec)) {
        std::fprintf(stderr, "z31 settings: could not remove %s\n", file.path().string().c_str());
        return 1;
    }
    std::printf(
        "Settings reset to default: removed %s\n"
        "The next start begins from the defaults.\n",
        file.path().string().c_str());
    return 0;
}

} // namespace

// The options are read to the end before anything is done, so --reset followed by --help or by an
// unknown option removes nothing.
int settingsCommand(int argc, char** argv)
{
    bool doReset = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return usage(stdout);
        if (!std::strcmp(argv[i], "--reset")) {
            doReset = true;
            continue;
        }
        std::fprintf(stderr, "z31 settings: unknown option '%s'\n\n", argv[i]);
        return usage(stderr);
    }

    SettingsFile file;
    // Must come before loadAtStartup, which writes the defaults when there is no settings file and
    // would put back what was just removed.
    if (doReset)
        return reset(file);

    // A reference and not a copy: the load fills the same object that the lines below print from.
    SurveyConfig& cfg = config();
    loadAtStartup(cfg, file);

    std::printf("settings file = %s\n", file.path().string().c_str());
    for (const SettingsLine& line : settingsLines())
        printLine(line, cfg);

    // These are not among the settings lines, so they are listed by hand; a new derived value has
    // to be added here to be shown.
    std::printf("# derived values (not stored)\n");
    std::printf("framesPerReading = %d\n", cfg.framesPerReading);
    std::printf("readingIntervalMs = %d\n", cfg.readingIntervalMs);
    std::printf("cursorOuterPixels = %d\n", cfg.cursorOuterPixels);
    std::printf("cursorInnerPixels = %d\n", cfg.cursorInnerPixels);
    std::printf("cursorBandPercent = %d\n", cfg.cursorBandPercent);
    std::printf("swathLeft = %s\n", formatReal(cfg.swathLeft).c_str());
    std::printf("swathRight = %s\n", formatReal(cfg.swathRight).c_str());
    std::printf("conductivityStep = %s\n", formatReal(cfg.conductivityStep).c_str());
    std::printf("inphaseStep = %s\n", formatReal(cfg.inphaseStep).c_str());
    std::printf("currentStation = %s\n", formatReal(cfg.currentStation).c_str());
    std::printf("stationIncrement = %s\n", formatReal(cfg.stationIncrement).c_str());
    std::printf("runSurveyMode = %d\n", cfg.runSurveyMode);
    return 0;
}

} // namespace z31::tool
