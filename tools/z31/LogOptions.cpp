/*
 * Turns the argument list of `z31 log` into a filled LogOptions and supplies the help text that
 * describes the same options. The parser walks the words once, left to right: flags are settled
 * first, then each option with a value has it fetched, checked and stored. The first bad word ends
 * the walk with a message and false. Port and kind fields stay empty unless given, which is how
 * overridesSettings() can tell whether the run departs from the settings.
 */
#include "LogOptions.h"

#include "OptionParsing.h"

namespace z31::logger {

using namespace z31::options;

// The defaults and ranges in this text are written by hand: 60 seconds repeats LogOptions::fixWait
// and 0..8 repeats the check in parseLogOptions, so they have to change together.
std::string logUsage()
{
    return "usage: z31 log [options]\n"
           "Runs a logging run without windows: opens the instrument and GPS ports of the\n"
           "settings, creates the data file, goes to Logging, prints one status line a\n"
           "second, and pauses and closes the file after --duration or on SIGINT/SIGTERM.\n"
           "Every message of the run is printed on standard error with its title.\n"
           "\n"
           "  --file PATH             data file (default: the proposed name in the data folder)\n"
           "  --append                an existing file is continued after the append checks\n"
           "                          (a missing one is created); without it an existing\n"
           "                          file is never touched\n"
           "  --duration SECONDS      log for this long, then pause and exit\n"
           "  --instrument-port N     COM number of the instrument port (default: settings)\n"
           "  --gps-port N            COM number of the GPS port (default: settings)\n"
           "  --kind K                NMEA data kind 0..8 (default: settings)\n"
           "                          (with any of these three the settings file is not written)\n"
           "  --fix-wait SECONDS      longest wait for the first GPS fix before the file is\n"
           "                          made (default 60)\n"
           "  --latency-log FILE      write \"<reading number> <steady clock ms>\" when each\n"
           "                          reading record has been written\n"
           "  --no-sound              play no alert sounds\n"
           "  --help                  this text\n"
           "\n"
           "Exit code: 0 the run logged and ended cleanly; 1 the run could not start (the\n"
           "reason is printed); 2 bad options; 3 the data file refused a write and\n"
           "recording stopped (everything written before is intact).\n";
}

// A repeated option overwrites the earlier one. On false, `o` keeps whatever was stored before the
// bad word. --help does not end the loop, so a bad word after it still gives an error.
bool parseLogOptions(int argc, char** argv, LogOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const OptionWord word = splitOption(argv[i]);
        const std::string& name = word.name;
        const bool hasValue = word.hasValue;
        // Flags match only without an attached value; one written with a value falls through to
        // the unknown option error.
        if (!hasValue && (name == "--help" || name == "-h")) {
            o.help = true;
            continue;
        }
        if (!hasValue && name == "--append") {
            o.append = true;
            continue;
        }
        if (!hasValue && name == "--no-sound") {
            o.sound = false;
            continue;
        }
        // `i` is passed along so that a value standing in its own word is consumed and not read as
        // the next option.
        auto next = [&](std::string& out) { return optionValue(word, argc, argv, i, out, error); };
        std::string v;
        if (name == "--file" || name == "--latency-log") {
            if (!next(v))
                return false;
            if (v.empty()) {
                error = name + " needs a file name";
                return false;
            }
            (name == "--file" ? o.file : o.latencyLog) = v;
        } else if (name == "--duration" || name == "--fix-wait") {
            if (!next(v))
                return false;
            double d = 0.0;
            // The ceiling of 1e7 seconds is about 115 days.
            if (!parseDouble(v, d) || d <= 0.0 || d > 1e7) {
                error = expectedError(name, "a number of seconds above 0", v);
                return false;
            }
            if (name == "--duration")
                o.duration = d;
            else
                o.fixWait = d;
        } else if (name == "--instrument-port" || name == "--gps-port") {
            if (!next(v))
                return false;
            int com = 0;
            if (!parseComNumber(v, com)) {
                error = expectedError(name, "a COM number 1..99", v);
                return false;
            }
            (name == "--gps-port" ? o.gpsCom : o.instrumentCom) = com;
        } else if (name == "--kind") {
            if (!next(v))
                return false;
            long long k = 0;
            // The range is checked on the long long, before the cast to int could cut off high
            // digits.
            if (!parseInt(v, k) || k < 0 || k > 8) {
                error = expectedError(name, "an NMEA data kind 0..8", v);
                return false;
            }
            o.kind = static_cast<int>(k);
        } else {
            // Plain words end up here too: the data file has to come through --file.
            error = "unknown option '" + name + "'";
            return false;
        }
    }
    return true;
}

} // namespace z31::logger
