// z31 nmea: runs a GPS capture, or a live receiver, through the program's own
// NMEA reader and fix decoder, byte by byte, and prints a row for every
// position sentence (what the position handler makes of it, or why it was not
// handed on), then the reader's counts. A field operator sees why the GPS
// indicator is red; we run receiver captures through the live code.
#include "Commands.h"
#include "NmeaLive.h"
#include "NmeaPrinter.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "gps/GpsLink.h"
#include "gps/GpsPortOpening.h"
#include "gps/NmeaFormat.h"
#include "gps/NmeaReader.h"
#include "platform/PortNames.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace z31::tool {

namespace {

// Where the replayed clock starts: as if the program had been running for a
// minute, so the first position is more than 910 ms after "never" (tick 0).
constexpr Tick REPLAY_START_TICK = 60000;
// A byte on an 8N1 line is ten bits long.
constexpr double BITS_PER_BYTE = 10.0;
// Used for captures only; a live run without --baud keeps the rate of the settings. At 9600 baud a
// byte lasts 1000 * 10 / 9600 = 1.04 ms.
constexpr int DEFAULT_BAUD = 9600;
// Longest live run, in seconds (a season).
constexpr double MAX_DURATION_S = 1e7;

// An empty optional means the option was not given and the settings value stands. A plain int
// could not show that, since 0 is a valid kind, unit and display.
struct NmeaOptions {
    std::optional<int> kind;
    bool slam = false;
    std::optional<int> rtsUnits;
    std::optional<int> mapUnits;
    std::optional<int> display;
    std::optional<int> baud;
    std::optional<int> portIndex; // --port COMn: n - 1
    std::optional<double> duration;
    bool all = false;
    bool help = false;
    std::string input; // file name, or "-" for standard input
};

// The stream decides the exit code: help that was asked for goes to stdout and gives 0, any other
// stream gives 2. The text is a printf format, so a literal percent sign in it must be doubled.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 nmea [options] FILE|-\n"
                 "       z31 nmea [options] --port COMn [--duration S]\n\n"
                 "Feeds a GPS capture (a file, or - for standard input) or a live receiver byte by\n"
                 "byte through the program's NMEA reader (as in Monitoring: nothing is recorded)\n"
                 "and decodes every position it hands on with the program's position handler (and,\n"
                 "with kind 0, the dilution of every GSA). Prints one CSV row per position sentence,\n"
                 "then the reader's counts. Defaults come from the settings file; the options\n"
                 "override them.\n\n"
                 "  --kind K          NMEA data kind 0..8: 0 GGA/GSA, 1 GGA, 2 POS, 3 LLK, 4 LLQ,\n"
                 "                    5 GLL, 6 GGK, 7 RTS pseudo-GGA, 8 pseudo-GLL\n"
                 "  --slam            the pseudo-GGA carries the SLAM fields (kind 7)\n"
                 "  --rts-units N     feet of a pseudo-GGA marked F: 0 international, 1 US survey\n"
                 "  --map-units N     northing/easting in 0 metres, 1 feet, 2 US survey feet\n"
                 "  --display N       coordinate display of the panel fields: 0 geodetic,\n"
                 "                    1 UTM metres, 2 UTM feet, 3 UTM US feet\n"
                 "  --port COMn       read the receiver on COMn, opened with the settings' GPS\n"
                 "                    line, each byte timed by its arrival; rows are printed as\n"
                 "                    the positions come. Ends after --duration or on Ctrl+C\n"
                 "                    (SIGINT) or SIGTERM, then prints the counts\n"
                 "  --duration S      with --port: stop after S seconds\n"
                 "  --baud N          a capture: line rate that sets the bytes' times (default %d;\n"
                 "                    a byte is 10 bits, so 9600 baud gives 1.04 ms a byte).\n"
                 "                    With --port: the line rate, one of the GPS port's rates\n"
                 "                    (4800 to 115200) instead of the settings' rate\n"
                 "  --all             hand on every accepted position sentence. By default the\n"
                 "                    live 910 ms rule applies to the bytes' times, so a receiver\n"
                 "                    sending faster than once a second shows about one a second\n"
                 "  --help            this text\n\n"
                 "Columns: time (UTC from the sentence), status (accepted or rejected), reason\n"
                 "(handed on; not handed on (910 ms); or why rejected: not $, no *, bad checksum),\n"
                 "then for a position handed on: valid, latitude, longitude (degrees; empty for\n"
                 "grid kinds), northing, easting (map units), units, zone (UTM zone of geographic\n"
                 "fixes), satellites, quality, dilution, mask (met/failed against the settings'\n"
                 "GPS warning mask), then the latitude and longitude panel fields as the program\n"
                 "shows them; with --slam and kind 7 also the SLAM fields. Sentences not handed on\n"
                 "are not decoded: those columns stay empty.\n",
                 DEFAULT_BAUD);
    return out == stdout ? 0 : 2;
}

// Accepts a whole decimal number within low..high, both ends included. `value` is written only on
// success.
bool parseInt(const char* text, int low, int high, int& value)
{
    // strtol returns 0 for an empty text and leaves `end` on its terminator, so without this test
    // "" would pass as 0.
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but does not reset it on success; an old error would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The test on `end` refuses trailing characters such as "12x". The range is compared as long,
    // before the cast to int.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Takes a finite number above 0 and up to MAX_DURATION_S. strtod also reads "inf" and "nan", and a
// NaN would pass both comparisons, so isfinite has to refuse it.
bool parseSeconds(const char* text, double& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > MAX_DURATION_S)
        return false;
    value = v;
    return true;
}

// "COM6", "com6" or "6": the port index 5.
bool parsePort(const char* text, int& index)
{
    if (!text)
        return false;
    // The prefix is dropped only when something follows it: "COM" alone keeps its letters and then
    // fails as a number. The length test comes first so that the three characters exist before
    // they are read.
    if (std::strlen(text) > 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(text[2])) == 'M')
        text += 3;
    int com = 0;
    // The user's numbers are one above the port indices, so the index limits are raised by one for
    // the check and the result is lowered again below.
    if (!parseInt(text, COM_INDEX_MIN + 1, COM_INDEX_MAX + 1, com))
        return false;
    index = com - 1;
    return true;
}

// Values are separate words here: "--kind 3" works, while "--kind=3" is an unknown option. Each
// word is judged in order and the first error returns; rules between options wait until the loop
// is done, so their order on the command line does not matter.
bool parseOptions(int argc, char** argv, NmeaOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i] ? argv[i] : "";
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--slam") {
            o.slam = true;
            continue;
        }
        if (name == "--all") {
            o.all = true;
            continue;
        }
        if (name == "--port" || name == "--duration") {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            // The next word is taken as the value whatever it looks like: "--port --all" complains
            // about '--all' as a port.
            const char* text = argv[++i];
            int index = 0;
            double seconds = 0.0;
            // A wrong value makes both conditions false, so the last branch reports the error for
            // either option.
            if (name == "--port" && parsePort(text, index)) {
                o.portIndex = index;
            } else if (name == "--duration" && parseSeconds(text, seconds)) {
                o.duration = seconds;
            } else {
                error = name + ": " + (name == "--port" ? "a port COM1..COM99" : "a number of seconds above 0") +
                        " is expected, not '" + (text ? text : "") + "'";
                return false;
            }
            continue;
        }
        struct Ranged {
            const char* name;
            int low;
            int high;
            const char* what;
        };
        // One row per option with an integer value: the limits are inclusive and `what` completes
        // the error message. A new row also needs its own branch in the assignments below, where
        // the final else stores into baud.
        static const Ranged RANGED[] = {
            {"--kind", 0, NMEA_DATA_KINDS - 1, "a data kind 0..8"},
            {"--rts-units", 0, 1, "0 or 1"},
            {"--map-units", 0, 2, "0, 1 or 2"},
            {"--display", 0, 3, "0..3"},
            {"--baud", 50, 4000000, "a rate of 50..4000000 baud"},
        };
        const Ranged* ranged = nullptr;
        for (const Ranged& r : RANGED)
            if (name == r.name)
                ranged = &r;
        if (ranged) {
            int v = 0;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            const char* text = argv[++i];
            if (!parseInt(text, ranged->low, ranged->high, v)) {
                error = name + ": " + ranged->what + " is expected, not '" + (text ? text : "") + "'";
                return false;
            }
            if (name == "--kind")
                o.kind = v;
            else if (name == "--rts-units")
                o.rtsUnits = v;
            else if (name == "--map-units")
                o.mapUnits = v;
            else if (name == "--display")
                o.display = v;
            else
                o.baud = v;
            continue;
        }
        // A lone "-" has length 1, passes this test and becomes the input name that stands for
        // standard input.
        if (name.size() > 1 && name[0] == '-') {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (!o.input.empty()) {
            error = "one input only ('" + o.input + "' and '" + name + "')";
            return false;
        }
        o.input = name;
    }
    // Help skips the checks below, otherwise "--help" alone would fail for want of an input.
    if (o.help)
        return true;
    if (o.portIndex && !o.input.empty()) {
        error = "either --port or a capture file, not both";
        return false;
    }
    // A capture ends with its data, so a duration has meaning only for a live port.
    if (!o.portIndex && o.duration) {
        error = "--duration goes with --port";
        return false;
    }
    if (!o.portIndex && o.input.empty()) {
        error = "a capture file (or - for standard input) or --port COMn is expected";
        return false;
    }
    return true;
}

// The GPS baud index whose line rate is `baud`, if the GPS port offers it.
std::optional<int> gpsBaudIndexOf(SurveyConfig cfg, int baud)
{
    // Each index is tried through gpsLineSettings, so the list of rates is not repeated here.
    // `cfg` is a copy, and the trial values do not reach the caller's settings.
    constexpr int SEARCHED_INDICES = 32; // far more than the port's list
    for (int index = 0; index < SEARCHED_INDICES; ++index) {
        cfg.gpsBaudIndex = index;
        if (gpsLineSettings(cfg).baudRate == baud)
            return index;
    }
    return std::nullopt;
}

// A capture fed at the pace of a serial line of the given rate.
class Replay {
public:
    // The reader is built with link_ and the member runMode_, not the parameter, so what it is
    // given lives as long as the Replay does.
    Replay(const SurveyConfig& cfg, RunMode runMode, int baud, NmeaPrinter& printer)
        : runMode_(runMode),
          msPerByte_(1000.0 * BITS_PER_BYTE / baud),
          reader_(link_, runMode_, NmeaReaderSettings::fromConfig(cfg), printer.hooks())
    {
        reader_.start(REPLAY_START_TICK);
    }

    // Can be called with blocks of any size: byteCount_ runs on across calls, so block borders do
    // not affect the times. An empty block only flushes the output.
    void feed(const char* bytes, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const Tick now = tickOf(byteCount_++);
            // Reader and poll get the same tick for a byte, so whatever depends on time follows
            // the simulated line and not the speed of reading the file.
            reader_.feed(static_cast<std::uint8_t>(bytes[i]), now);
            reader_.poll(now);
        }
        std::fflush(stdout);
    }

    NmeaReaderStats stats() const { return reader_.stats(); }
    std::uint64_t bytes() const { return byteCount_; }

private:
    // The time comes from the byte's index and not from a running sum, so rounding errors do not
    // pile up. At 9600 baud byte 1000 falls at 1041.67 ms, floored to 1041, which gives tick
    // 61041.
    Tick tickOf(std::uint64_t byteIndex) const
    {
        // Wrapping like the live tick counter; a huge capture simply wraps.
        const double ms = std::floor(static_cast<double>(byteIndex) * msPerByte_);
        // The time is reduced below 2^32 ms (about 49.7 days) before the cast, because converting
        // a floating value that does not fit the integer type is undefined.
        return REPLAY_START_TICK + static_cast<Tick>(std::fmod(ms, 4294967296.0));
    }

    // Members are built in the order of declaration: link_ and runMode_ must stay above reader_,
    // whose constructor receives them.
    GpsLink link_;
    std::atomic<RunMode> runMode_;
    double msPerByte_;
    NmeaReader reader_;
    std::uint64_t byteCount_ = 0;
};

// Feeds the whole input through a Replay and prints header, rows and counts. Returns 1 when the
// input cannot be opened or a read fails, else 0.
int replayCapture(const SurveyConfig& cfg, const NmeaOptions& options, RunMode runMode, NmeaPrinter& printer)
{
    FILE* in = stdin;
    const bool fromStdin = options.input == "-";
    if (!fromStdin) {
        std::error_code ec;
        // On some systems fopen opens a folder and only the read fails, so it is refused by name
        // first. If the test itself fails it answers false, and fopen then reports the reason.
        if (std::filesystem::is_directory(options.input, ec)) {
            std::fprintf(stderr, "z31 nmea: cannot read %s: it is a folder\n", options.input.c_str());
            return 1;
        }
        in = std::fopen(options.input.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "z31 nmea: cannot read %s: %s\n", options.input.c_str(), std::strerror(errno));
            return 1;
        }
    }

    // The parser's lower limit of 50 keeps this divisor of the byte time above zero.
    const int baud = options.baud.value_or(DEFAULT_BAUD);
    Replay replay(cfg, runMode, baud, printer);
    printer.printHeader(runMode == RunMode::Manual
                            ? "every position handed on (--all)"
                            : "910 ms rule on the bytes' times at " + std::to_string(baud) + " baud");
    char buffer[65536];
    bool failed = false;
    for (;;) {
        // The bytes of a short read are fed before its cause is looked at, so the tail of a
        // capture is not lost. A short count means end of file or an error, and ferror tells
        // which. A file of exactly 65536 bytes takes a second read that returns 0.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        replay.feed(buffer, n);
        if (n < sizeof buffer) {
            failed = std::ferror(in) != 0;
            break;
        }
    }
    // Copied because fclose and the summary's output can change errno before the message uses it.
    const int readErrno = errno;
    if (!fromStdin)
        std::fclose(in);
    // Printed after a failed read too: the counts then cover the part that was fed.
    printer.printSummary(replay.stats(), replay.bytes());
    if (failed) {
        std::fprintf(stderr, "z31 nmea: reading %s failed part way: %s\n",
                     fromStdin ? "standard input" : options.input.c_str(), std::strerror(readErrno));
        return 1;
    }
    return 0;
}

} // namespace

// Returns 0 on success, 1 when the capture or the port fails, and 2 for bad options. The
// configuration is built in layers, settings first and options over them, and is complete before a
// printer or reader is made from it.
int nmeaCommand(int argc, char** argv)
{
    NmeaOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "z31 nmea: %s\n(z31 nmea --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help)
        return usage(stdout);

    // The settings as the program would load them, never written here.
    SurveyConfig cfg;
    SettingsFile().read(cfg);
    if (options.kind)
        cfg.nmeaData = *options.kind;
    // Unlike its neighbours this flag has no "not given" state, so it decides the field either
    // way.
    cfg.pseudoGgaSlam = options.slam ? 1 : 0;
    if (options.rtsUnits)
        cfg.rtsUnits = *options.rtsUnits;
    if (options.mapUnits)
        cfg.mapUnits = *options.mapUnits;
    if (options.display)
        cfg.coordinateDisplay = *options.display;
    // --all is expressed as a run mode: Manual hands on every accepted position, Auto keeps the
    // 910 ms rule. Replay and live run both take the choice from here.
    const RunMode runMode = options.all ? RunMode::Manual : RunMode::Auto;

    if (!options.portIndex) {
        NmeaPrinter printer(cfg, false);
        return replayCapture(cfg, options, runMode, printer);
    }
    cfg.gpsPort = *options.portIndex;
    if (options.baud) {
        // The parser lets through any rate a capture may have; a live port needs one from its own
        // list. 250000 passes the parser, for example, but is refused here.
        const std::optional<int> index = gpsBaudIndexOf(cfg, *options.baud);
        if (!index) {
            std::fprintf(stderr,
                         "z31 nmea: --baud %d: the GPS port offers 4800, 9600, 19200, 38400, 57600 "
                         "and 115200 baud\n",
                         *options.baud);
            return 2;
        }
        cfg.gpsBaudIndex = *index;
    }
    NmeaPrinter printer(cfg, true);
    // An empty duration runs until a stop signal; the live run's result is the exit code.
    return runLiveNmea(cfg, runMode, options.duration, printer);
}

} // namespace z31::tool
