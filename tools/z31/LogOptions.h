// Command-line options of `z31 log`.
#pragma once

#include <optional>
#include <string>

namespace z31::logger {

struct LogOptions {
    std::optional<std::string> file;  // data file; none: the proposed name in the data folder
    bool append = false;              // an existing file may be continued (after the append checks)
    std::optional<double> duration;   // seconds of logging; none: until SIGINT or SIGTERM
    std::optional<int> instrumentCom; // COM numbers; none: the settings
    std::optional<int> gpsCom;
    std::optional<int> kind;               // NMEA data kind 0..8; none: the settings
    double fixWait = 60.0;                 // seconds to wait for the first GPS fix before the file is made
    std::optional<std::string> latencyLog; // write time of every reading record
    bool sound = true;
    bool help = false;

    // The settings file is left alone when the run differs from it.
    bool overridesSettings() const { return instrumentCom || gpsCom || kind; }
};

// Parses argv[1..argc-1] (argv[0] is "log"). Accepts "--name value" and
// "--name=value". False with a message in `error` on bad input.
bool parseLogOptions(int argc, char** argv, LogOptions& options, std::string& error);

std::string logUsage();

} // namespace z31::logger
