// Geodetic latitude/longitude to UTM northing/easting on the WGS84 ellipsoid.
#pragma once

#include <optional>

namespace z31 {

// Zone value of a fix chain that has not chosen its zone yet.
constexpr int NO_UTM_ZONE = -9;

// WGS84 and Transverse Mercator constants with the meridian-arc coefficients
// (series in the third flattening n). Filled once, read-only afterwards.
struct UtmConstants {
    double a = 0.0; // semi-major axis, metres
    double inverseFlattening = 0.0;
    double b = 0.0;            // semi-minor axis, metres
    double e2 = 0.0;           // first eccentricity squared
    double ep2 = 0.0;          // second eccentricity squared
    double n = 0.0;            // third flattening (a - b) / (a + b)
    double k0 = 0.0;           // scale on the central meridian
    double falseEasting = 0.0; // metres
    double degToRad = 0.0;
    double arcA = 0.0; // meridian arc coefficients, metres
    double arcB = 0.0;
    double arcC = 0.0;
    double arcD = 0.0;
    double arcE = 0.0;
};

// Metres; southern points carry the 10,000,000 m false northing.
struct UtmPoint {
    double northing = 0.0;
    double easting = 0.0;
};

// Computes the WGS84 record.
UtmConstants initUtmConstants();

// The program's one WGS84 record, computed on first use (thread-safe) and never changed.
const UtmConstants& utmConstants();

// Zone whose strip holds the longitude (degrees): floor(lon / 6) + 31 limited to 1..60,
// no exception zones. A non-finite longitude has no zone: returns NO_UTM_ZONE.
int utmZoneForLongitude(double longitude);

// Central meridian of a zone, degrees. Evaluated in double so any int is safe.
double utmCentralMeridian(int zone);

// Converts latitude/longitude (degrees, north and east positive) to UTM metres.
// forceZone false: the zone is chosen from the longitude and written to `zone`.
// forceZone true: `zone` is used as it stands, so points beyond its edge are projected
// on that zone's central meridian. The longitude difference from the central meridian
// is wrapped into -180..180 degrees so a forced zone still works across the antimeridian.
// Latitudes at or beyond +-90 go through the same series (no input is rejected), but a
// NaN or infinite latitude or longitude gives NaN northing and easting and leaves
// `zone` untouched.
UtmPoint geodeticToUtm(const UtmConstants& k, double latitude, double longitude, int& zone, bool forceZone);
UtmPoint geodeticToUtm(double latitude, double longitude, int& zone, bool forceZone);

// UTM metres back to latitude/longitude (degrees) in `zone`, north or south of
// the equator: the inverse of geodeticToUtm above, found by Newton steps on it
// so a point converted there and back lands within a micrometre. Nothing for
// a zone outside 1..60, non-finite input, or a point the steps do not settle
// on (far beyond the zone's strip).
struct GeodeticPoint {
    double latitude = 0.0;
    double longitude = 0.0;
};
std::optional<GeodeticPoint> utmToGeodetic(double easting, double northing, int zone, bool south);

// The zone choice of the GPS chain: the first geographic fix of the program's lifetime
// picks the zone (utmZone and fileZone) and remembers where it was taken; every later
// fix is forced into that zone so the map stays one plane.
struct UtmZoneState {
    int utmZone = NO_UTM_ZONE;
    int fileZone = NO_UTM_ZONE; // copy written into the data file header
    double zoneLatitude = 0.0;  // degrees, of the fix that chose the zone
    double zoneLongitude = 0.0;
};

// Projects one geographic fix through the zone choice above. A non-finite fix chooses
// nothing and returns NaN coordinates.
UtmPoint projectFix(UtmZoneState& state, double latitude, double longitude);

} // namespace z31
