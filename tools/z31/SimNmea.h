// Sentences of the simulated GPS receiver or robotic total station: the fix it
// reports at a moment of the walk, and one builder per data kind, each a row
// of one table.
#pragma once

#include "SimWalker.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace z31::sim {

// What the receiver knows at one epoch.
struct SimFix {
    double utcSeconds = 0.0; // seconds since midnight UTC
    Geodetic position;       // degrees
    double east = 0.0;       // local metres from the origin
    double north = 0.0;
    double heading = 0.0; // degrees from north
    double speed = 0.0;   // metres per second
    int quality = 4;      // 1 autonomous, 2 DGPS, 4 RTK fixed, 5 RTK float
    int satellites = 12;
    double hdop = 0.7;
    double pdop = 1.2;
    double vdop = 1.0;
    double altitude = 0.0;               // metres above mean sea level
    double geoidSeparation = 0.0;        // metres, geoid above the ellipsoid
    double correctionAge = 1.0;          // seconds since the last differential correction
    int stationId = 1;                   // differential reference station
    int year = 2024, month = 1, day = 1; // UTC date, for the kinds that send one
    // Attitude of a total station's SLAM unit, degrees, and its confidence 0..99.
    double roll = 0.0;
    double pitch = 0.0;
    int slamConfidence = 95;
};

// How the sender words what its data kind leaves open.
struct NmeaStyle {
    bool slam = false;    // pseudo-GGA with the SLAM confidence and attitude fields
    bool rtsFeet = false; // pseudo-GGA grid values in international feet ("F")
};

// The local grid of the grid kinds (LLK, LLQ, the total station's pseudo-GGA):
// the survey origin, where the walk starts, is at these grid coordinates in
// metres, and grid north is true north, so grid = origin + local metres.
constexpr double GRID_ORIGIN_NORTHING = 5000.0;
constexpr double GRID_ORIGIN_EASTING = 2000.0;
struct GridPoint {
    double northing = 0.0; // metres
    double easting = 0.0;
};
GridPoint gridPosition(const SimFix& fix);

// Receiver state `simSeconds` into the run, which began at `utcStartSeconds`
// past midnight UTC: the position of the antenna, mounted `antenna` from the
// walker (the instrument), a mostly RTK-fixed quality with stretches of float
// and DGPS, slowly varying satellites and dilution.
SimFix receiverFix(const SimWalker& walker, const Geodetic& origin, double simSeconds, double utcStartSeconds,
                   const AntennaOffset& antenna = {});

// The fix made poor, below the program's default warning mask on every count
// but the quality kind: autonomous, 4 satellites, dilution 6 (--gps-poor).
void makePoorFix(SimFix& fix);

// XOR of the characters between "$" and "*" (the body given here).
std::uint8_t nmeaChecksum(std::string_view body);
// "$" + body + "*hh" + CR LF. A non-zero `corruptMask` is XORed into the
// checksum, so the sentence arrives with a wrong one.
std::string nmeaSentence(std::string_view body, std::uint8_t corruptMask = 0);

// Field texts.
std::string nmeaTime(double utcSeconds); // hhmmss.ss
// "$" + body + CR LF, for senders that give no checksum.
std::string nmeaSentenceWithoutChecksum(std::string_view body);

// Field texts. Minutes carry `decimals` decimals (8 by default, as RTK
// receivers send them).
std::string nmeaTime(double utcSeconds);                                       // hhmmss.ss
std::string nmeaLatitude(double degrees, char& hemisphere, int decimals = 8);  // ddmm.mmmmmmmm
std::string nmeaLongitude(double degrees, char& hemisphere, int decimals = 8); // dddmm.mmmmmmmm

// Sentence bodies (without "$" and checksum), one per data kind's sentence.
std::string ggaBody(const SimFix& fix);
std::string gsaBody(const SimFix& fix);
std::string posBody(const SimFix& fix);                               // $PASHR,POS
std::string llkBody(const SimFix& fix);                               // $GPLLK, local grid
std::string llqBody(const SimFix& fix);                               // $GPLLQ, local grid
std::string gllBody(const SimFix& fix);                               // $GPGLL with status and mode
std::string ggkBody(const SimFix& fix);                               // $PTNL,GGK
std::string pseudoGgaBody(const SimFix& fix, const NmeaStyle& style); // total station, local grid
std::string pseudoGllBody(const SimFix& fix);                         // total station, geographic

// One data kind of the sender: the sentences of one epoch, in order.
struct NmeaKind {
    int kind;         // the program's NMEA data kind number
    const char* name; // as the program's GPS port dialog names it
    std::vector<std::string> (*epochBodies)(const SimFix& fix, const NmeaStyle& style);
    bool checksum; // false: sentences end without "*hh"
};

std::span<const NmeaKind> nmeaKinds();
// The row of `kind`, or nullptr when the simulator does not produce it.
const NmeaKind* findNmeaKind(int kind);

// The bytes of one epoch as they go on the line, every checksum right (none
// for kinds without), CR LF after each sentence.
std::string epochText(const NmeaKind& kind, const SimFix& fix, const NmeaStyle& style);

} // namespace z31::sim
