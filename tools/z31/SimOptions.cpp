/*
 * Turns the command line of the simulator into a SimOptions, supplies its help text, and holds two
 * helpers for using the result. parseSimOptions makes one pass over the words, checking each value
 * by itself, and then checks the filled struct for choices that do not go together; the first
 * problem ends it with a message. chosenPattern later lays the walk choices over a pattern and
 * relies on the ranges the parser enforced, since it divides by the line spacing. escapeReceived
 * takes no options: it makes raw bytes printable, in the notation the help text gives for
 * --log-received.
 */
#include "SimOptions.h"

#include "config/SettingValues.h"

#include "OptionParsing.h"
#include "SimNmea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace z31::sim {

using namespace z31::options;

namespace {

// An antenna further than this from the instrument is a typing error.
constexpr double MAX_ANTENNA_OFFSET = 100.0; // metres

// Splits at the first separator, so "60:15" with ':' gives a = 60 and b = 15. A text without the
// separator fails before either number is touched, but a may already be written when b turns out
// bad. The callers therefore parse into locals and copy to the options only after the check.
bool parsePair(const std::string& text, char separator, double& a, double& b)
{
    const auto at = text.find(separator);
    return at != std::string::npos && parseDouble(text.substr(0, at), a) && parseDouble(text.substr(at + 1), b);
}

// Both ends are allowed. The comparisons are written so that a NaN fails them too, as every
// comparison with NaN is false.
bool parsePercent(const std::string& text, double& value)
{
    return parseDouble(text, value) && value >= 0.0 && value <= 100.0;
}

} // namespace

// The pattern comes in by value, so the caller's own copy stays as it was. Only what was given on
// the command line is replaced; without --line-spacing and --speed-mps the pattern is returned
// unchanged, even when --area was given.
SimWalker::Pattern chosenPattern(SimWalker::Pattern p, const SimOptions& o)
{
    if (o.lineSpacing) {
        // Lines stand at both edges of the square, hence one more line than gaps: 40 m at 1 m
        // spacing gives 41. The 1e-9 makes up for division falling just short of a whole number:
        // 1.2 / 0.1 comes out slightly under 12, and without it the walk would lose its 13th line.
        // A spacing wider than the side would give one line, which the clamp raises to 2. Clamping
        // comes before the cast because converting a double beyond the range of int is undefined.
        if (o.area)
            p.lineCount = static_cast<int>(std::clamp(std::floor(*o.area / *o.lineSpacing + 1e-9) + 1.0, 2.0, 1e6));
        p.lineSpacing = *o.lineSpacing;
    }
    if (o.walkSpeed)
        p.speed = *o.walkSpeed;
    return p;
}

// The result never contains a raw line break, so one chunk of bytes stays on one log line. It can
// also be turned back into the exact bytes, because a backslash in the data is doubled and a
// single one therefore starts an escape.
std::string escapeReceived(const std::uint8_t* bytes, std::size_t size)
{
    static const char HEX[] = "0123456789abcdef";
    std::string text;
    // A lower bound only: an escaped byte takes two or four characters, and the string grows when
    // there are any.
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = bytes[i];
        // The backslash has to be tested before the printable range, which includes it; otherwise
        // it would go out single and look like the start of an escape.
        if (b == '\\')
            text += "\\\\";
        else if (b == '\r')
            text += "\\r";
        else if (b == '\n')
            text += "\\n";
        else if (b >= 0x20 && b < 0x7F)
            text += static_cast<char>(b);
        else {
            // High half first, in lower case: 0x1B gives HEX[1] and HEX[11], so "\x1b". The byte
            // is unsigned, so both indexes stay within 0..15.
            text += "\\x";
            text += HEX[b >> 4];
            text += HEX[b & 0x0F];
        }
    }
    return text;
}

std::string simUsage()
{
    // The limits and defaults below are plain text, not taken from the code, so a changed range in
    // parseSimOptions or a new row in the table of NMEA kinds has to be carried over here by hand.
    // The text contains a literal "%.9f": print it as data, not as a printf format.
    return "usage: z31 sim [options]\n"
           "Plays the EM31-MK2 and the GPS receiver on two virtual serial ports, linked\n"
           "as COM<n> in the ports folder for the ports of the current settings.\n"
           "\n"
           "  --instrument-port N     COM number of the instrument port (default: settings)\n"
           "  --gps-port N            COM number of the GPS port (default: settings)\n"
           "  --dipole V|H            dipole of the instrument (default V)\n"
           "  --gps-rate HZ           GPS epochs per second, up to 20 (default 1)\n"
           "  --gps-kind K            NMEA data kind: 0 GGA/GSA (default), 1 GGA, 2 POS,\n"
           "                          3 LLK, 4 LLQ, 5 GLL, 6 GGK, 7 RTS pseudo-GGA, 8 pseudo-GLL;\n"
           "                          3, 4 and 7 send local grid coordinates, the origin at\n"
           "                          5000 m north, 2000 m east\n"
           "  --slam                  kind 7: the pseudo-GGA carries the SLAM fields\n"
           "  --rts-feet              kind 7: grid values in international feet\n"
           "  --origin LAT,LON        start of the survey in degrees (default 45.3876,-75.6960)\n"
           "  --antenna-offset X:Y    the GPS antenna X metres to the right of the direction\n"
           "                          of travel and Y metres ahead of the instrument, as the\n"
           "                          settings' GPS offsets mean them (default 0:0): the\n"
           "                          sentences give the antenna's position, the walker\n"
           "                          carries the instrument\n"
           "  --em31-silence S:SECS   instrument sends nothing from S seconds on for SECS\n"
           "  --gps-silence S:SECS    GPS sends nothing from S seconds on for SECS\n"
           "  --gps-poor S:SECS       GPS fixes below the warning mask (autonomous, 4\n"
           "                          satellites, dilution 6) from S seconds on for SECS\n"
           "  --em31-unplug S:SECS    the instrument's port goes away from S seconds on for\n"
           "                          SECS (the virtual port closes and its COM link is\n"
           "                          removed), then returns as a new device linked under\n"
           "                          the same COM name, as a USB adapter plugged in again\n"
           "  --bad-checksum PERCENT  share of sentences sent with a wrong checksum\n"
           "  --garbage PERCENT       share of frames and sentences preceded by random bytes\n"
           "                          (none of them a carriage return before a frame)\n"
           "  --duration SECONDS      stop after this time (default: until interrupted)\n"
           "  --seed N                seed of the random faults and noise\n"
           "  --log-frames FILE       write \"<steady clock ms> <frame> <latitude> <longitude>\"\n"
           "                          as each frame is sent: the 12 characters of the frame\n"
           "                          (it may hold spaces) and where the instrument (the\n"
           "                          walker) was at the frame's time, in degrees (%.9f)\n"
           "  --log-received FILE     append every byte the instrument and the GPS receive,\n"
           "                          one line per chunk read: \"EM31 <bytes>\" or \"GPS <bytes>\",\n"
           "                          printable ASCII as it is, \\\\ for a backslash, \\r, \\n,\n"
           "                          and \\xHH for any other byte\n"
           "  --line-spacing M        metres between the walk's lines (default 1, or what\n"
           "                          --area gives); wider than the swath leaves holes\n"
           "  --speed-mps V           walking speed in metres per second (default 1.2, or\n"
           "                          what --area gives), up to 50: a walk too fast\n"
           "  --help                  this text\n"
           "\n"
           "usage: z31 sim --replay FILE [--speed N] [--hold] [options]\n"
           "Plays a recorded survey data file on the two ports as it was recorded: each\n"
           "reading's instrument frame and each GPS sentence (rejected lines too) at its\n"
           "recorded tick, the times divided by N (default 1; above 0, up to 1000). In\n"
           "Auto mode the file kept one frame in every frames-per-reading (from its header's\n"
           "reading period), so each reading's frame is sent that many times, one frame\n"
           "period apart, and a logging run against the replay takes its readings at the\n"
           "recorded rate. Pauses in the recording are silent. A file without GPS sentences\n"
           "plays the instrument alone (the GPS port stays silent). The replay ends with the\n"
           "file (or --duration); a damaged record stops it there, after what came before,\n"
           "with \"record N damaged\" and exit code 1. With --hold the ports stay linked\n"
           "and silent after the recording's end (commands still answered) until Ctrl+C or\n"
           "--duration, so a logging window against them meets a silent instrument and\n"
           "receiver rather than vanished ports. Only --instrument-port, --gps-port,\n"
           "--duration and --hold go with --replay.\n"
           "\n"
           "usage: z31 sim --write FILE --positions N [--area METRES] [options]\n"
           "Writes at once, without ports or waiting, the survey data file that z31 log\n"
           "would write for a run of N GPS epochs with the current settings: the file\n"
           "header, the line header, $STARTED, the readings (Auto mode), the GPS sentences,\n"
           "the swath bars and PAUSED. A run that reaches the program's position limit\n"
           "(28800 positions counted) stops recording there, as the program does, without\n"
           "PAUSED. The file must not exist. With --write only --dipole, --gps-rate,\n"
           "--gps-kind, --slam, --rts-feet, --origin, --antenna-offset, --line-spacing,\n"
           "--speed-mps and --seed apply.\n"
           "\n"
           "  --write FILE            the data file (.T31 is added to a name without one)\n"
           "  --positions N           GPS epochs recorded after Go, 1 or more\n"
           "  --area METRES           the walk covers a square of this side in back-and-forth\n"
           "                          lines spaced to fill it, at 1.2 m/s or faster (towed) when\n"
           "                          the run is short (default: a 40 m block in 1 m lines);\n"
           "                          --line-spacing sets fewer or more lines across it\n";
}

// Returns false at the first problem, with o holding whatever was stored up to then, so o is
// meaningful as a whole only after true. A repeated option replaces its earlier value, except for
// the four START:SECONDS options, which collect their intervals.
bool parseSimOptions(int argc, char** argv, SimOptions& o, std::string& error)
{
    // Starts at 1 because argv[0] is the program's or command's own name, not an option.
    for (int i = 1; i < argc; ++i) {
        const OptionWord word = splitOption(argv[i]);
        const std::string& name = word.name;
        const bool hasValue = word.hasValue;
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad word further along still makes the function
            // return false, with o.help already set.
            o.help = true;
            continue;
        }
        // A switch written with a value does not match here or in the next test. It falls through
        // the whole chain and is reported as an unknown option.
        if (name == "--hold" && !hasValue) {
            o.replayHold = true;
            continue;
        }
        if ((name == "--slam" || name == "--rts-feet") && !hasValue) {
            (name == "--slam" ? o.slam : o.rtsFeet) = true;
            continue;
        }
        // The loop index is captured by reference, so when optionValue moves it past a value that
        // stands in its own word, the loop continues after that value. The callers return false
        // without writing a message, as error is handed on to optionValue.
        auto next = [&](std::string& out) { return optionValue(word, argc, argv, i, out, error); };
        auto nextFileName = [&](std::string& out) {
            if (!next(out))
                return false;
            // An empty file name in the options means that the option was not given, which is how
            // the combination checks at the end read it. An empty name from the user is refused
            // here so that it cannot pass for a missing option.
            if (out.empty())
                error = std::string(name) + " needs a file name";
            return !out.empty();
        };
        std::string v;
        if (name == "--instrument-port" || name == "--gps-port") {
            int com = 0;
            if (!next(v))
                return false;
            // The number goes into a local first, so the optional port is set only by a valid
            // value. An optional left unset stands for the port from the settings.
            if (!parseComNumber(v, com)) {
                error = expectedError(name, "a COM number 1..99", v);
                return false;
            }
            (name == "--gps-port" ? o.gpsCom : o.instrumentCom) = com;
        } else if (name == "--dipole") {
            if (!next(v))
                return false;
            if (v == "V" || v == "v")
                o.vertical = true;
            else if (v == "H" || v == "h")
                o.vertical = false;
            else {
                error = "--dipole: V or H is expected, not '" + v + "'";
                return false;
            }
            // V is the default too, so o.vertical alone cannot show whether the option was given.
            // The --replay check needs to know, and it refuses even a --dipole V that would change
            // nothing.
            o.dipoleGiven = true;
        } else if (name == "--gps-rate") {
            if (!next(v))
                return false;
            if (!parseDouble(v, o.gpsRate) || o.gpsRate <= 0.0 || o.gpsRate > 20.0) {
                error = "--gps-rate: a rate above 0 and up to 20 Hz is expected, not '" + v + "'";
                return false;
            }
        } else if (name == "--gps-kind") {
            long long k = 0;
            if (!next(v))
                return false;
            // The table of kinds decides what is accepted, so a new row there is allowed here
            // without a change to this code.
            if (!parseInt(v, k) || !findNmeaKind(static_cast<int>(k))) {
                // The list in the message is built from the same table, and the comma goes before
                // each entry but the first: "0 GGA/GSA, 1 GGA, 2 POS" and so on.
                std::string kinds;
                for (const NmeaKind& row : nmeaKinds())
                    kinds += (kinds.empty() ? "" : ", ") + std::to_string(row.kind) + " " + row.name;
                error = "--gps-kind: one of " + kinds + " is expected, not '" + v + "'";
                return false;
            }
            o.gpsKind = static_cast<int>(k);
            // Recorded apart from the number, because --gps-kind 0 equals the default and must
            // still be refused with --replay.
            o.gpsKindGiven = true;
        } else if (name == "--origin") {
            if (!next(v))
                return false;
            double lat = 0.0;
            double lon = 0.0;
            if (!parsePair(v, ',', lat, lon) || std::fabs(lat) > 84.0 || std::fabs(lon) > 180.0) {
                error = "--origin: LAT,LON in degrees (|LAT| <= 84) is expected, not '" + v + "'";
                return false;
            }
            // Stored only after both numbers passed, latitude first. The flag lets --replay refuse
            // an origin that was typed in, even one equal to the default.
            o.origin = {lat, lon};
            o.originGiven = true;
        } else if (name == "--antenna-offset") {
            if (!next(v))
                return false;
            double right = 0.0;
            double ahead = 0.0;
            // X is to the right and Y ahead, so negative values mean left and behind: "-0.5:1.2"
            // is half a metre left and 1.2 m ahead. The tests ask for "not within the limit"
            // rather than "beyond the limit", so that a NaN is refused as well.
            if (!parsePair(v, ':', right, ahead) || !(std::fabs(right) <= MAX_ANTENNA_OFFSET) ||
                !(std::fabs(ahead) <= MAX_ANTENNA_OFFSET)) {
                error = "--antenna-offset: X:Y in metres (each within 100 m) is expected, not '" + v + "'";
                return false;
            }
            o.antennaOffset = {right, ahead};
            o.antennaOffsetGiven = true;
        } else if (name == "--em31-silence" || name == "--gps-silence" || name == "--em31-unplug" ||
                   name == "--gps-poor") {
            if (!next(v))
                return false;
            // The four options share one form: "60:15" begins 60 s into the run and lasts 15 s. A
            // start of 0 is allowed, a length of 0 is not. Each use appends to the list of its own
            // option, in the order typed; the intervals are neither sorted nor merged here.
            Silence s;
            if (!parsePair(v, ':', s.start, s.seconds) || s.start < 0.0 || s.seconds <= 0.0) {
                error = name + ": START:SECONDS with START >= 0 and SECONDS > 0 is expected, not '" + v + "'";
                return false;
            }
            (name == "--gps-silence"   ? o.gpsSilences
             : name == "--em31-unplug" ? o.em31Unplugs
             : name == "--gps-poor"    ? o.gpsPoor
                                       : o.em31Silences)
                .push_back(s);
        } else if (name == "--bad-checksum" || name == "--garbage") {
            if (!next(v))
                return false;
            double p = 0.0;
            if (!parsePercent(v, p)) {
                error = name + ": a percentage 0..100 is expected, not '" + v + "'";
                return false;
            }
            (name == "--garbage" ? o.garbagePercent : o.badChecksumPercent) = p;
        } else if (name == "--duration") {
            if (!next(v))
                return false;
            // The duration stays unset unless a valid value is given, and unset means no time
            // limit, so there is no special number for "endless".
            double d = 0.0;
            if (!parseDouble(v, d) || d <= 0.0) {
                error = "--duration: a number of seconds above 0 is expected, not '" + v + "'";
                return false;
            }
            o.duration = d;
        } else if (name == "--seed") {
            long long s = 0;
            if (!next(v))
                return false;
            // Read as a signed number so that -1 is refused here; the cast to an unsigned type
            // below would otherwise turn it into a huge seed. As the seed is optional, --seed 0
            // still counts as given.
            if (!parseInt(v, s) || s < 0) {
                error = "--seed: a whole number >= 0 is expected, not '" + v + "'";
                return false;
            }
            o.seed = static_cast<std::uint64_t>(s);
        } else if (name == "--log-received") {
            if (!nextFileName(o.receivedLog))
                return false;
        } else if (name == "--log-frames") {
            if (!nextFileName(o.frameLog))
                return false;
        } else if (name == "--write") {
            if (!nextFileName(o.writeFile))
                return false;
        } else if (name == "--positions") {
            long long n = 0;
            if (!next(v))
                return false;
            // The upper bound keeps the value within a 32-bit long, which is what long is on some
            // platforms, so the cast below cannot change it.
            if (!parseInt(v, n) || n < 1 || n > 10000000) {
                error = "--positions: a whole number of epochs from 1 is expected, not '" + v + "'";
                return false;
            }
            o.positions = static_cast<long>(n);
        } else if (name == "--area") {
            double a = 0.0;
            if (!next(v))
                return false;
            // Both limits are allowed values. The side is only stored here; it affects the number
            // of lines in chosenPattern when --line-spacing is given as well.
            if (!parseDouble(v, a) || a < 1.0 || a > 100000.0) {
                error = "--area: a side of 1 to 100000 metres is expected, not '" + v + "'";
                return false;
            }
            o.area = a;
        } else if (name == "--line-spacing" || name == "--speed-mps" || name == "--speed") {
            // Three options with the same rule, above 0 up to a limit, differ only in that limit
            // and in where the number goes. --speed is the factor for playing a recording, while
            // --speed-mps is the walking speed.
            double x = 0.0;
            if (!next(v))
                return false;
            // Upper limits against typing errors: a 10 km line gap, a car on a
            // motorway, a day in under two minutes.
            const double limit = name == "--line-spacing" ? 10000.0 : name == "--speed-mps" ? 50.0 : 1000.0;
            // The limit itself is accepted. Zero has to be refused because the line spacing is a
            // divisor in chosenPattern, and the negated comparison catches a NaN too.
            if (!parseDouble(v, x) || !(x > 0.0) || x > limit) {
                char range[64];
                // %g prints the limits without trailing zeros, as 10000, 50 and 1000.
                std::snprintf(range, sizeof range, "a number above 0 and up to %g", limit);
                error = expectedError(name, range, v);
                return false;
            }
            (name == "--line-spacing" ? o.lineSpacing : name == "--speed-mps" ? o.walkSpeed : o.replaySpeed) = x;
        } else if (name == "--replay") {
            if (!nextFileName(o.replayFile))
                return false;
        } else {
            error = "unknown option '" + name + "'";
            return false;
        }
    }
    // From here on the checks concern combinations. They wait until every word has been read, so
    // the order on the command line does not matter: --slam may stand before or after --gps-kind
    // 7. With both switches set, the message names --slam.
    if ((o.slam || o.rtsFeet) && o.gpsKind != NMEA_RTS_PSEUDO_GGA) {
        error = std::string(o.slam ? "--slam" : "--rts-feet") + " goes with --gps-kind 7 (RTS pseudo-GGA)";
        return false;
    }
    // Has to come before the --replay check, which does not list these two: without --write they
    // are refused here, and with it the replay check names --write.
    if (o.writeFile.empty() && (o.positions || o.area)) {
        error = std::string(o.positions ? "--positions" : "--area") + " goes with --write FILE";
        return false;
    }
    if (!o.writeFile.empty()) {
        // The number of epochs is what ends a written run, so it is required, while --area may be
        // left out.
        if (!o.positions) {
            error = "--write needs --positions N";
            return false;
        }
        // Nothing is played on a port and no real time passes.
        const char* live = o.instrumentCom              ? "--instrument-port"
                           : o.gpsCom                   ? "--gps-port"
                           : !o.em31Silences.empty()    ? "--em31-silence"
                           : !o.gpsSilences.empty()     ? "--gps-silence"
                           : o.badChecksumPercent > 0.0 ? "--bad-checksum"
                           : o.garbagePercent > 0.0     ? "--garbage"
                           : o.duration                 ? "--duration"
                           : !o.frameLog.empty()        ? "--log-frames"
                           : !o.receivedLog.empty()     ? "--log-received"
                                                        : nullptr;
        // Only one conflict is reported at a time: the first in the order of the list above, not
        // the first one typed.
        if (live) {
            error = std::string(live) + " does not go with --write";
            return false;
        }
    }
    if (o.replayHold && o.replayFile.empty()) {
        error = "--hold goes with --replay FILE";
        return false;
    }
    // The message points to --speed-mps because the two names are easily confused when a walking
    // speed is meant.
    if (o.replaySpeed && o.replayFile.empty()) {
        error = "--speed goes with --replay FILE (the walking speed is --speed-mps)";
        return false;
    }
    // Reached only when the --write checks have passed, so --write with --replay but without
    // --positions is told about the missing count first. As above, the first match in the list is
    // the one named.
    if (!o.replayFile.empty()) {
        // The recording decides what is sent; none of the walk's choices apply.
        const char* walk = !o.writeFile.empty()         ? "--write"
                           : o.dipoleGiven              ? "--dipole"
                           : o.gpsRate != 1.0           ? "--gps-rate"
                           : o.gpsKindGiven             ? "--gps-kind"
                           : o.slam                     ? "--slam"
                           : o.rtsFeet                  ? "--rts-feet"
                           : o.antennaOffsetGiven       ? "--antenna-offset"
                           : o.originGiven              ? "--origin"
                           : o.lineSpacing              ? "--line-spacing"
                           : o.walkSpeed                ? "--speed-mps"
                           : !o.em31Silences.empty()    ? "--em31-silence"
                           : !o.gpsSilences.empty()     ? "--gps-silence"
                           : !o.em31Unplugs.empty()     ? "--em31-unplug"
                           : !o.gpsPoor.empty()         ? "--gps-poor"
                           : o.badChecksumPercent > 0.0 ? "--bad-checksum"
                           : o.garbagePercent > 0.0     ? "--garbage"
                           : o.seed                     ? "--seed"
                           : !o.frameLog.empty()        ? "--log-frames"
                           : !o.receivedLog.empty()     ? "--log-received"
                                                        : nullptr;
        if (walk) {
            error = std::string(walk) + " does not go with --replay";
            return false;
        }
    }
    // Compares the ports only when both were given as options. The settings are not read here, so
    // a port that comes from them takes no part in this test.
    if (o.instrumentCom && o.gpsCom && *o.instrumentCom == *o.gpsCom) {
        error = "the instrument and the GPS need two different ports";
        return false;
    }
    return true;
}

} // namespace z31::sim
