// The simulated operator: one walker whose position drives both the GPS
// sentences and the instrument readings, so a map of the run shows the field.
#pragma once

namespace z31::sim {

// A point of the walk in local metres from the survey origin (east, north),
// with where it lies on the survey pattern.
struct WalkPoint {
    double east = 0.0;      // metres east of the origin
    double north = 0.0;     // metres north of the origin
    double heading = 0.0;   // degrees clockwise from north, direction of travel
    long line = 0;          // survey line number, 0 first
    bool turning = false;   // on the half circle from one line onto the next
    double alongLine = 0.0; // metres walked on the current line (or turn)
};

// Back-and-forth survey lines running north and south, stepping east between
// lines; after `lineCount` lines the steps go back west, so the walk keeps
// covering the same block for as long as the simulator runs. Each turn is a
// half circle of diameter lineSpacing beyond the line's end, centred midway
// between the two line ends, the heading along it, as an operator walks round
// onto the next line; the last line of a sweep is not walked twice.
class SimWalker {
public:
    struct Pattern {
        double lineLength = 40.0; // metres
        double lineSpacing = 1.0; // metres
        int lineCount = 40;       // lines in one sweep of the block
        double speed = 1.2;       // metres per second
    };

    // Lines the length of `side` spaced so that a walk of `seconds` sweeps
    // the whole square once (the turns reach half a spacing beyond it). The operator walks (1.2 m/s) when that gives
    // lines at most a tenth of the side apart; a shorter walk is towed
    // faster, up to 5 m/s, and never slower than two lines need.
    static Pattern squarePattern(double side, double seconds);

    SimWalker() = default;
    explicit SimWalker(const Pattern& pattern) : pattern_(pattern) {}

    const Pattern& pattern() const { return pattern_; }
    // Position after `seconds` of walking (negative times give the start).
    WalkPoint at(double seconds) const;

private:
    double columnEast(long line) const;

    Pattern pattern_;
};

// Where the GPS antenna is on the instrument: `right` metres to the right of
// the direction of travel and `ahead` metres ahead of the instrument, as the
// survey settings' gpsOffsetX and gpsOffsetY give it.
struct AntennaOffset {
    double right = 0.0;
    double ahead = 0.0;
};

// The antenna's place when the instrument is at `p`, heading p.heading; the
// rest of `p` as it is.
WalkPoint antennaPoint(const WalkPoint& p, const AntennaOffset& offset);

struct Geodetic {
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0; // degrees, east positive
};

// Local metres to latitude/longitude around an origin on the WGS84 ellipsoid
// (meridian and prime-vertical radii at the origin): exact to millimetres over
// a survey block, which is all a simulated receiver needs.
Geodetic localToGeodetic(const Geodetic& origin, double east, double north);

} // namespace z31::sim
