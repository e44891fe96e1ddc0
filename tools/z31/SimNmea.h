// Sentences of the simulated GPS receiver: the fix it reports at a moment of
// the walk, and one builder per data kind, each a row of one table.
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
    double utcSeconds = 0.0;      // seconds since midnight UTC
    Geodetic position;            // degrees
    double east = 0.0;            // local metres from the origin
    double north = 0.0;
    double heading = 0.0;         // degrees from north
    double speed = 0.0;           // metres per second
    int quality = 4;              // 1 autonomous, 2 DGPS, 4 RTK fixed, 5 RTK float
    int satellites = 12;
    double hdop = 0.7;
    double pdop = 1.2;
    double vdop = 1.0;
    double altitude = 0.0;        // metres above mean sea level
    double geoidSeparation = 0.0; // metres, geoid above the ellipsoid
    double correctionAge = 1.0;   // seconds since the last differential correction
    int stationId = 1;            // differential reference station
};

// Receiver state `simSeconds` into the run, which began at `utcStartSeconds`
// past midnight UTC: the walker's position, a mostly RTK-fixed quality with
// stretches of float and DGPS, slowly varying satellites and dilution.
SimFix receiverFix(const SimWalker& walker, const Geodetic& origin, double simSeconds,
                   double utcStartSeconds);

// XOR of the characters between "$" and "*" (the body given here).
std::uint8_t nmeaChecksum(std::string_view body);
// "$" + body + "*hh" + CR LF. A non-zero `corruptMask` is XORed into the
// checksum, so the sentence arrives with a wrong one.
std::string nmeaSentence(std::string_view body, std::uint8_t corruptMask = 0);

// Field texts.
std::string nmeaTime(double utcSeconds);                  // hhmmss.ss
std::string nmeaLatitude(double degrees, char& hemisphere);  // ddmm.mmmmmmmm
std::string nmeaLongitude(double degrees, char& hemisphere); // dddmm.mmmmmmmm

// Sentence bodies (without "$" and checksum).
std::string ggaBody(const SimFix& fix);
std::string gsaBody(const SimFix& fix);

// One data kind of the receiver: the sentences of one epoch, in order.
struct NmeaKind {
    int kind;          // the program's NMEA data kind number
    const char* name;  // as the program's GPS port dialog names it
    std::vector<std::string> (*epochBodies)(const SimFix& fix);
};

std::span<const NmeaKind> nmeaKinds();
// The row of `kind`, or nullptr when the simulator does not produce it.
const NmeaKind* findNmeaKind(int kind);

} // namespace z31::sim
