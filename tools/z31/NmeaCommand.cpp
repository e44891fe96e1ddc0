// z31 nmea: runs a GPS capture through the program's own NMEA reader and fix
// decoder, byte by byte, and prints what the position handler makes of every
// position it is handed, then the reader's counts. A field operator sees why
// the GPS indicator is red; we run receiver captures through the live code.
#include "Commands.h"

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "gps/CommaTokens.h"
#include "gps/GpsLink.h"
#include "gps/MapUnits.h"
#include "gps/NmeaFormat.h"
#include "gps/NmeaReader.h"
#include "gps/PositionDecoder.h"

#include <atomic>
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
constexpr int DEFAULT_BAUD = 9600;
constexpr int MANUAL_MODE = 2;
constexpr int AUTO_MODE = 0;
constexpr int MONITORING = 0;

struct NmeaOptions {
    std::optional<int> kind;
    bool slam = false;
    std::optional<int> rtsUnits;
    std::optional<int> mapUnits;
    std::optional<int> display;
    int baud = DEFAULT_BAUD;
    bool all = false;
    bool help = false;
    std::string input; // file name, or "-" for standard input
};

int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 nmea [options] FILE|-\n\n"
                 "Feeds a GPS capture (a file, or - for standard input) byte by byte through the\n"
                 "program's NMEA reader (as in Monitoring: nothing is recorded) and decodes every\n"
                 "position it hands on with the program's position handler (and, with kind 0, the\n"
                 "dilution of every GSA). Prints one CSV line per position, then the reader's counts.\n"
                 "Defaults come from the settings file; the options override them.\n\n"
                 "  --kind K          NMEA data kind 0..8: 0 GGA/GSA, 1 GGA, 2 POS, 3 LLK, 4 LLQ,\n"
                 "                    5 GLL, 6 GGK, 7 RTS pseudo-GGA, 8 pseudo-GLL\n"
                 "  --slam            the pseudo-GGA carries the SLAM fields (kind 7)\n"
                 "  --rts-units N     feet of a pseudo-GGA marked F: 0 international, 1 US survey\n"
                 "  --map-units N     northing/easting in 0 metres, 1 feet, 2 US survey feet\n"
                 "  --display N       coordinate display of the panel fields: 0 geodetic,\n"
                 "                    1 UTM metres, 2 UTM feet, 3 UTM US feet\n"
                 "  --baud N          line rate that sets the bytes' times (default %d; a byte is\n"
                 "                    10 bits, so 9600 baud gives 1.04 ms a byte)\n"
                 "  --all             hand on every accepted position sentence. By default the\n"
                 "                    live 910 ms rule applies to the bytes' times, so a receiver\n"
                 "                    sending faster than once a second shows about one a second\n"
                 "  --help            this text\n\n"
                 "Columns: time (UTC from the sentence), valid, latitude, longitude (degrees;\n"
                 "empty for grid kinds), northing, easting (map units), units, zone (UTM zone of\n"
                 "geographic fixes), satellites, quality, dilution, mask (met/failed against the\n"
                 "settings' GPS warning mask), then the latitude and longitude panel fields as\n"
                 "the program shows them; with --slam and kind 7 also the SLAM fields.\n",
                 DEFAULT_BAUD);
    return out == stdout ? 0 : 2;
}

bool parseInt(const char* text, int low, int high, int& value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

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
        struct Ranged {
            const char* name;
            int low;
            int high;
            const char* what;
        };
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
    if (!o.help && o.input.empty()) {
        error = "a capture file (or - for standard input) is expected";
        return false;
    }
    return true;
}

bool carries(const NmeaFormat& format, std::initializer_list<FixField> fields)
{
    for (int i = 0; i < format.fieldCount && i < MAX_FIX_FIELDS; ++i)
        for (FixField f : fields)
            if (format.fields[static_cast<std::size_t>(i)].field == f)
                return true;
    return false;
}

std::string printf1(const char* fmt, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

// A panel text as one CSV field: quoted, inner quotes doubled.
std::string csvQuoted(const std::optional<std::string>& text)
{
    std::string out = "\"";
    for (char c : text.value_or(std::string()))
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

// hh:mm:ss.ss of the sentence's time token, empty when the token is missing.
std::string timeText(const std::string& sentence, const NmeaFormat& format)
{
    const std::optional<std::string> token = commaToken(sentence, format.timeToken);
    if (!token || token->empty())
        return {};
    const double t = fixTimeOfDay(sentence, format);
    if (!std::isfinite(t) || t < 0.0)
        return {};
    const long long cs = std::llround(t * 100.0);
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", cs / 360000, cs / 6000 % 60, cs / 100 % 60,
                  cs % 100);
    return text;
}

class Replay {
public:
    Replay(const SurveyConfig& cfg, bool all, int baud)
        : cfg_(cfg),
          runMode_(all ? MANUAL_MODE : AUTO_MODE),
          msPerByte_(1000.0 * BITS_PER_BYTE / baud),
          slamColumns_(cfg.nmeaData == NMEA_RTS_PSEUDO_GGA && cfg.pseudoGgaSlam != 0),
          reader_(link_, runState_, runMode_, NmeaReaderSettings::fromConfig(cfg), hooks())
    {
        decoder_.startRun(cfg_);
        reader_.start(REPLAY_START_TICK);
    }

    void printHeader() const
    {
        const NmeaFormat& f = reader_.format();
        std::printf("# z31 nmea: kind %d %s, checksums %s, map units %s, %s\n", f.kind, f.name.c_str(),
                    f.verifyChecksum ? "verified" : "not verified",
                    unitSuffix(unitOfMapUnits(cfg_.mapUnits)),
                    runMode_ == MANUAL_MODE ? "every position handed on (--all)"
                                            : "910 ms rule on the bytes' times");
        std::printf("time,valid,latitude,longitude,northing,easting,units,zone,satellites,quality,dilution,mask,"
                    "latitude_field,longitude_field%s\n",
                    slamColumns_ ? ",slam_confidence,slam_r,slam_p,slam_y" : "");
    }

    void feed(const char* bytes, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const Tick now = tickOf(byteCount_++);
            reader_.feed(static_cast<std::uint8_t>(bytes[i]), now);
            reader_.poll(now);
        }
        std::fflush(stdout);
    }

    void printSummary() const
    {
        const NmeaReaderStats s = reader_.stats();
        const auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
        std::printf("# bytes: %llu\n", u(byteCount_));
        std::printf("# lines completed: %llu\n", u(s.linesCompleted));
        std::printf("# accepted: %llu\n", u(s.accepted));
        std::printf("# rejected, not $: %llu\n", u(s.rejectedNotDollar));
        std::printf("# rejected, no *: %llu\n", u(s.rejectedNoStar));
        std::printf("# rejected, bad checksum: %llu\n", u(s.rejectedBadChecksum));
        std::printf("# accepted position sentences: %llu\n", u(s.positionSentences));
        std::printf("# positions handed on: %llu\n", u(s.positionsHandedOn));
        std::printf("# dilution sentences handed on: %llu\n", u(s.dopHandedOn));
        std::printf("# valid fixes: %llu\n", u(validFixes_));
        std::printf("# mask met: %llu\n", u(maskMet_));
        std::printf("# silences over 3 s: %llu\n", u(s.connectionLosses));
    }

private:
    Tick tickOf(std::uint64_t byteIndex) const
    {
        // Wrapping like the live tick counter; a huge capture simply wraps.
        const double ms = std::floor(static_cast<double>(byteIndex) * msPerByte_);
        return REPLAY_START_TICK + static_cast<Tick>(std::fmod(ms, 4294967296.0));
    }

    NmeaReaderHooks hooks()
    {
        NmeaReaderHooks h;
        h.positionHandler = [this](std::string sentence) { onPosition(std::move(sentence)); };
        h.dopHandler = [this](std::string sentence) { decoder_.decodeDilution(std::move(sentence)); };
        return h;
    }

    void onPosition(std::string sentence)
    {
        const NmeaFormat& format = decoder_.format();
        const std::string time = timeText(sentence, format);
        const PositionResult r = decoder_.decodePosition(sentence, cfg_, 0);
        const GpsFix& fix = decoder_.fix();
        if (r.valid)
            ++validFixes_;
        if (r.maskMet)
            ++maskMet_;

        std::string line = time + (r.valid ? ",valid," : ",invalid,");
        const bool geographic = r.valid && fix.geographic;
        line += geographic ? printf1("%.9f", fix.latitude) + ',' + printf1("%.9f", fix.longitude) + ',' : ",,";
        line += r.valid ? printf1("%.3f", r.northing) + ',' + printf1("%.3f", r.easting) + ',' : ",,";
        line += std::string(unitSuffix(unitOfMapUnits(cfg_.mapUnits))) + ',';
        line += geographic ? std::to_string(fix.utmZone) + ',' : ",";
        line += carries(format, {FixField::Satellites}) ? std::to_string(fix.satellites) + ',' : ",";
        line += r.texts.quality.value_or(std::string()) + ',';
        const bool hasDilution =
            format.kind == NMEA_GGA_GSA || carries(format, {FixField::Pdop, FixField::Hdop, FixField::Gdop});
        line += hasDilution && fix.dilution != NO_DILUTION ? printf1("%.1f", fix.dilution) + ',' : ",";
        line += r.maskMet ? "met," : "failed,";
        line += csvQuoted(r.texts.latitude) + ',' + csvQuoted(r.texts.longitude);
        if (slamColumns_) {
            line += ',' + csvQuoted(r.texts.slamConfidence) + ',' + csvQuoted(r.texts.slamR) + ',' +
                    csvQuoted(r.texts.slamP) + ',' + csvQuoted(r.texts.slamY);
        }
        std::puts(line.c_str());
    }

    SurveyConfig cfg_;
    GpsLink link_;
    std::atomic<int> runState_{MONITORING};
    std::atomic<int> runMode_;
    double msPerByte_;
    bool slamColumns_;
    PositionDecoder decoder_;
    NmeaReader reader_;
    std::uint64_t byteCount_ = 0;
    std::uint64_t validFixes_ = 0;
    std::uint64_t maskMet_ = 0;
};

} // namespace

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
    cfg.pseudoGgaSlam = options.slam ? 1 : 0;
    if (options.rtsUnits)
        cfg.rtsUnits = *options.rtsUnits;
    if (options.mapUnits)
        cfg.mapUnits = *options.mapUnits;
    if (options.display)
        cfg.coordinateDisplay = *options.display;

    FILE* in = stdin;
    const bool fromStdin = options.input == "-";
    if (!fromStdin) {
        std::error_code ec;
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

    Replay replay(cfg, options.all, options.baud);
    replay.printHeader();
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        replay.feed(buffer, n);
        if (n < sizeof buffer) {
            failed = std::ferror(in) != 0;
            break;
        }
    }
    const int readErrno = errno;
    if (!fromStdin)
        std::fclose(in);
    replay.printSummary();
    std::fflush(stdout);
    if (failed) {
        std::fprintf(stderr, "z31 nmea: reading %s failed part way: %s\n",
                     fromStdin ? "standard input" : options.input.c_str(), std::strerror(readErrno));
        return 1;
    }
    return 0;
}

} // namespace z31::tool
