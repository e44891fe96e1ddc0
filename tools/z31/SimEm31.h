// Frames and the command answer of the simulated EM31-MK2.
#pragma once

#include <cstdint>
#include <string>

namespace z31::sim {

// 10.5 frames a second.
constexpr double EM31_FRAME_PERIOD_S = 1.0 / 10.5;

// Status byte bits as the program's decoder reads them.
constexpr unsigned STATUS_MARKER = 0x40;   // trigger/marker button pressed
constexpr unsigned STATUS_VERTICAL = 0x20; // vertical dipole
constexpr unsigned STATUS_BATTERY = 0x01;  // the two values are battery levels

// Range codes. Bit 0 doubles as the battery-frame flag, so a reading on the
// 10 mS/m range is sent with code 2, not 1: code 1 would turn it into a
// battery frame. Full scale is 4000 counts on every range.
constexpr unsigned RANGE_CODE_1000 = 0;   // scale -0.25 mS/m per count
constexpr unsigned RANGE_CODE_100 = 4;    // scale -0.025
constexpr unsigned RANGE_CODE_10 = 2;     // scale -0.0025
constexpr double INPHASE_SCALE = -0.0025; // ppt per count, on every range

// The range code whose full scale (4000 counts) holds |conductivity| mS/m.
unsigned rangeCodeFor(double conductivity);
// Scale factor of a range code (mS/m per count), as the decoder applies it.
double rangeScale(unsigned rangeCode);

// Five characters of a signed count: "-4000", "00120"; clamped to -9999..9999.
std::string fiveCharCount(long count);

// A reading frame: "T", status, conductivity and inphase counts, carriage return.
std::string readingFrame(double conductivity, double inphase, bool vertical, bool marker);
// A battery frame: the two battery levels in volts on the 10 range scale.
std::string batteryFrame(double volts1, double volts2, bool vertical);

// The instrument's side of the two-character command exchange: any two bytes
// received make one command, answered with "O" then "K". A lone byte is
// forgotten when its partner does not follow within `pairTimeoutS`.
class CommandListener {
public:
    explicit CommandListener(double pairTimeoutS = 0.5) : pairTimeoutS_(pairTimeoutS) {}
    // Feeds received bytes at time `now` (seconds); returns the answer to send
    // (empty when no command is complete).
    std::string feed(const std::uint8_t* data, std::size_t size, double now);
    std::size_t commandsAnswered() const { return answered_; }

private:
    double pairTimeoutS_;
    bool haveFirst_ = false;
    double firstTime_ = 0.0;
    std::size_t answered_ = 0;
};

} // namespace z31::sim
