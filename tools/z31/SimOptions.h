// Command-line options of `z31 sim`.
#pragma once

#include "SimWalker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace z31::sim {

// A stretch of the run during which a port sends nothing.
struct Silence {
    double start = 0.0;   // seconds after the simulator started
    double seconds = 0.0; // length
    bool covers(double t) const { return t >= start && t < start + seconds; }
};

struct SimOptions {
    std::optional<int> instrumentCom; // COM number, e.g. 4; default from the settings
    std::optional<int> gpsCom;
    bool vertical = true;               // dipole
    bool dipoleGiven = false;           // --dipole was given (--write: else the settings' dipole)
    double gpsRate = 1.0;               // epochs per second, 0 < rate <= 20
    int gpsKind = 0;                    // NMEA data kind ("GGA/GSA")
    bool gpsKindGiven = false;          // --gps-kind was given (--write: else the settings' kind)
    bool slam = false;                  // kind 7: pseudo-GGA with the SLAM fields
    bool rtsFeet = false;               // kind 7: grid values in international feet
    Geodetic origin{45.3876, -75.6960}; // a field on the edge of a city: plausible, northern and western
    bool originGiven = false;
    // Where the GPS antenna sits on the instrument (the walker): the sentences
    // give the antenna's position.
    AntennaOffset antennaOffset;
    bool antennaOffsetGiven = false;
    std::vector<Silence> em31Silences;
    // The instrument's adapter pulled out: its port and COM link are gone,
    // and come back as a new device under the same name.
    std::vector<Silence> em31Unplugs;
    std::vector<Silence> gpsSilences;
    // The receiver's fix poor (autonomous, 4 satellites, dilution 6): below
    // the program's warning mask, for trying the GPS quality check.
    std::vector<Silence> gpsPoor;
    double badChecksumPercent = 0.0; // share of sentences sent with a wrong checksum
    double garbagePercent = 0.0;     // share of frames/sentences preceded by random bytes
    std::optional<double> duration;  // seconds; none: until stopped
    std::optional<std::uint64_t> seed;
    // "<steady clock ms> <frame> <latitude> <longitude>" for each frame as its
    // carriage return goes out, in the clock of the program's ticks: the 12
    // characters of the frame (spaces and all) and where the walker (the
    // instrument) was at the frame's time, degrees "%.9f"; empty: no log.
    std::string frameLog;
    // Every byte the two simulated devices receive, appended one line per
    // chunk read: "EM31 <bytes>" or "GPS <bytes>", escaped as by
    // escapeReceived; empty: no log.
    std::string receivedLog;
    // --write: the survey data file of a simulated logging run, written at
    // once instead of playing the devices; empty: play them.
    std::string writeFile;
    std::optional<long> positions;     // --write: GPS epochs recorded
    std::optional<double> area;        // side of the square walked, metres; none: the walker's own block
    std::optional<double> lineSpacing; // metres between the walk's lines; none: 1 m, or what --area gives
    std::optional<double> walkSpeed;   // metres per second; none: 1.2, or what --area gives
    // --replay: a recorded survey file played on the ports instead of the walk.
    std::string replayFile;
    std::optional<double> replaySpeed; // recorded time divided by this; none: 1
    bool replayHold = false;           // --hold: the ports kept, silent, after the recording's end
    bool help = false;
};

// The walk `base` with the options' --line-spacing and --speed-mps: a square
// (--area) keeps its side and gets fewer or more lines across it; the open
// block keeps its line count and widens or narrows.
SimWalker::Pattern chosenPattern(SimWalker::Pattern base, const SimOptions& options);

// Parses argv[1..argc-1] (argv[0] is "sim"). Accepts "--name value" and
// "--name=value". Returns false with a message in `error` on bad input.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// Bytes as one line of the --log-received file: printable ASCII as it is,
// "\\" for a backslash, "\r", "\n", and "\xHH" (two lower-case hex digits)
// for every other byte.
std::string escapeReceived(const std::uint8_t* bytes, std::size_t size);

// The --help text.
std::string simUsage();

} // namespace z31::sim
