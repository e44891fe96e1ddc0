#include "gps/Utm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace z31 {

UtmConstants initUtmConstants()
{
    UtmConstants k;
    k.a = 6378137.0;
    k.inverseFlattening = 298.257223563;
    // Gives about 6,356,752.314 m, some 21.4 km less than a. The later constants build on a and b,
    // so these come first.
    k.b = k.a * (k.inverseFlattening - 1.0) / k.inverseFlattening;
    const double a2 = k.a * k.a;
    const double b2 = k.b * k.b;
    k.e2 = (a2 - b2) / a2;
    k.ep2 = (a2 - b2) / b2;
    k.n = (k.a - k.b) / (k.a + k.b);
    k.k0 = 0.9996;
    k.falseEasting = 500000.0;
    k.degToRad = 0.0174532925199433;

    // Meridian arc as a series in n (Helmert's form, truncated after n^5).
    const double n = k.n;
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    const double n5 = n4 * n;
    // arcA is metres per radian of latitude, about 6,367,449. The others are amplitudes of sine
    // corrections that shrink quickly, starting with arcB at about 16,039 m.
    k.arcA = k.a * (1.0 - n + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
    k.arcB = 3.0 * k.a / 2.0 * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
    k.arcC = 15.0 * k.a / 16.0 * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
    k.arcD = 35.0 * k.a / 48.0 * (n3 - n4 + 11.0 / 16.0 * n5);
    k.arcE = 315.0 * k.a / 512.0 * (n4 - n5);
    return k;
}

const UtmConstants& utmConstants()
{
    static const UtmConstants constants = initUtmConstants();
    return constants;
}

int utmZoneForLongitude(double longitude)
{
    // NaN has to be caught here: it would pass both limits below, since comparisons with it are
    // false, and converting it to int is undefined.
    if (!std::isfinite(longitude))
        return NO_UTM_ZONE;
    // Limit while still a double: a far-out longitude must not overflow the int.
    double zone = std::floor(longitude / 6.0) + 31.0;
    // Longitude 180 gives 30 + 31 = 61 and is pulled back to 60, while -180 gives 1 by itself.
    // Flooring matters west of Greenwich: -0.5 gives -1 + 31 = 30, where truncation would give 31.
    if (zone > 60.0)
        zone = 60.0;
    if (zone < 1.0)
        zone = 1.0;
    return static_cast<int>(zone);
}

// Zone 1 gives -177, zone 31 gives 3 and zone 60 gives 177.
double utmCentralMeridian(int zone) { return static_cast<double>(zone) * 6.0 - 183.0; }

UtmPoint geodeticToUtm(const UtmConstants& k, double latitude, double longitude, int& zone, bool forceZone)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (!forceZone)
        zone = utmZoneForLongitude(longitude);

    // A forced zone may lie across the antimeridian from the point (zone 60 for a point
    // at -179.9, or zone 1 for +179.9); the raw difference would then be near 360 degrees.
    // remainder() is exact and leaves differences inside -180..180 unchanged, so only
    // those outside need it (it is a slow library call, and nearly every point is inside).
    double dLonDeg = longitude - utmCentralMeridian(zone);
    if (!(dLonDeg >= -180.0 && dLonDeg <= 180.0))
        dLonDeg = std::remainder(dLonDeg, 360.0);

    const double phi = latitude * k.degToRad;
    const double dl = dLonDeg * k.degToRad;

    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = s / c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double c2 = c * c;
    const double eta2 = k.ep2 * c2;
    const double eta4 = eta2 * eta2;
    const double eta6 = eta4 * eta2;
    const double eta8 = eta4 * eta4;
    // Radius of curvature in the prime vertical, scaled to the central meridian.
    const double nuK0 = k.a * k.k0 / std::sqrt(1.0 - k.e2 * s * s);

    // Meridian arc A phi - B sin 2phi + C sin 4phi - D sin 6phi + E sin 8phi, the sines of
    // the multiples summed by Clenshaw's recurrence from sin 2phi and cos 2phi, which come
    // from s and c: one sine and cosine in all instead of five calls.
    const double sin2 = 2.0 * s * c;
    const double twoCos2 = 2.0 * (c - s) * (c + s);
    const double b4 = k.arcE;
    const double b3 = -k.arcD + twoCos2 * b4;
    const double b2 = k.arcC + twoCos2 * b3 - b4;
    const double b1 = -k.arcB + twoCos2 * b2 - b3;
    const double arc = k.arcA * phi + b1 * sin2;

    // The series' fixed divisors as products: a division costs several multiplications.
    constexpr double by24 = 1.0 / 24.0;
    constexpr double by720 = 1.0 / 720.0;
    constexpr double by40320 = 1.0 / 40320.0;
    constexpr double by6 = 1.0 / 6.0;
    constexpr double by120 = 1.0 / 120.0;
    constexpr double by5040 = 1.0 / 5040.0;

    const double nsc = nuK0 * s * c;
    const double T1 = arc * k.k0;
    const double T2 = 0.5 * nsc;
    const double T3 = nsc * c2 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * by24;
    const double T4 = nsc * c2 * c2 *
                      (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2 + 445.0 * eta4 + 324.0 * eta6 -
                       680.0 * t2 * eta4 + 88.0 * eta8 - 600.0 * t2 * eta6 - 192.0 * t2 * eta8) *
                      by720;
    const double T5 = nsc * c2 * c2 * c2 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) * by40320;

    const double nc = nuK0 * c;
    const double T6 = nc;
    const double T7 = nc * c2 * (1.0 - t2 + eta2) * by6;
    const double T8 = nc * c2 * c2 *
                      (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2 + 13.0 * eta4 + 4.0 * eta6 -
                       64.0 * t2 * eta4 - 24.0 * t2 * eta6) *
                      by120;
    const double T9 = nc * c2 * c2 * c2 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) * by5040;

    const double dl2 = dl * dl;

    // No hemisphere setting: the sign of the latitude alone picks the false northing.
    const double falseNorthing = phi < 0.0 ? 10000000.0 : 0.0;

    UtmPoint p;
    p.northing = falseNorthing + T1 + dl2 * (T2 + dl2 * (T3 + dl2 * (T4 + dl2 * T5)));
    p.easting = k.falseEasting + dl * (T6 + dl2 * (T7 + dl2 * (T8 + dl2 * T9)));
    return p;
}

UtmPoint geodeticToUtm(double latitude, double longitude, int& zone, bool forceZone)
{
    return geodeticToUtm(utmConstants(), latitude, longitude, zone, forceZone);
}

std::optional<GeodeticPoint> utmToGeodetic(double easting, double northing, int zone, bool south)
{
    if (zone < 1 || zone > 60 || !std::isfinite(easting) || !std::isfinite(northing))
        return std::nullopt;
    const UtmConstants& k = utmConstants();
    // From here on northings are signed and continuous across the equator, so a step may cross it
    // without meeting the 10,000,000 m jump.
    const double targetNorthing = south ? northing - 10000000.0 : northing;
    // A first guess from the mean metres per degree, then Newton steps on the
    // forward projection with its Jacobian taken by differences; the forward
    // projection adds the false northing itself for a southern latitude.
    double latitude = targetNorthing / (k.k0 * 111132.95);
    double longitude = utmCentralMeridian(zone);
    const auto forward = [&](double lat, double lon) {
        // The projection wants a modifiable zone; a copy keeps the captured one out of its reach.
        int z = zone;
        UtmPoint p = geodeticToUtm(k, lat, lon, z, true);
        if (lat < 0.0)
            p.northing -= 10000000.0;
        return p;
    };
    {
        const double c = std::cos(latitude * k.degToRad);
        // Near a pole a degree of longitude shrinks to almost nothing and the division would throw
        // the guess far off, so the search then starts from the central meridian.
        if (c > 1e-6)
            longitude += (easting - k.falseEasting) / (k.k0 * 111319.49 * c);
    }
    constexpr double STEP_DEGREES = 1e-6;
    constexpr double SETTLED_METRES = 1e-7;
    for (int i = 0; i < 30; ++i) {
        const UtmPoint p = forward(latitude, longitude);
        const double dE = easting - p.easting;
        const double dN = targetNorthing - p.northing;
        // Testing before stepping means that the returned point has itself been projected and
        // found within 0.1 micrometre on both axes. The wrap brings a longitude such as 180.1 in
        // zone 60 back to -179.9.
        if (std::fabs(dE) < SETTLED_METRES && std::fabs(dN) < SETTLED_METRES)
            return GeodeticPoint{latitude, std::remainder(longitude, 360.0)};
        const UtmPoint pLat = forward(latitude + STEP_DEGREES, longitude);
        const UtmPoint pLon = forward(latitude, longitude + STEP_DEGREES);
        // The four slopes are metres per degree, each taken over a step of about 0.1 m on the
        // ground.
        const double eLat = (pLat.easting - p.easting) / STEP_DEGREES;
        const double nLat = (pLat.northing - p.northing) / STEP_DEGREES;
        const double eLon = (pLon.easting - p.easting) / STEP_DEGREES;
        const double nLon = (pLon.northing - p.northing) / STEP_DEGREES;
        // A determinant near zero means that the two directions no longer span the plane, so no
        // step can be solved for.
        const double det = eLat * nLon - eLon * nLat;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12)
            return std::nullopt;
        // Cramer's rule for the two corrections that cancel dE and dN together.
        latitude += (dE * nLon - dN * eLon) / det;
        longitude += (dN * eLat - dE * nLat) / det;
        // Keeps a wild step from reaching or passing a pole, where longitude stops having an
        // effect.
        latitude = std::clamp(latitude, -89.999, 89.999);
    }
    // After 30 rounds without settling, nothing is returned rather than an unconfirmed point.
    return std::nullopt;
}

UtmPoint projectFix(UtmZoneState& state, double latitude, double longitude)
{
    const bool chooseZone = state.utmZone == NO_UTM_ZONE;
    int zone = state.utmZone;
    const UtmPoint p = geodeticToUtm(latitude, longitude, zone, !chooseZone);
    // A non-finite fix leaves the local zone unset, so the state stays open for the next fix. A
    // first fix at longitude 7.5 stores zone 32; a later one at 12.3, in zone 33's strip, is still
    // projected on zone 32's meridian at 9 degrees.
    if (chooseZone && zone != NO_UTM_ZONE) {
        state.utmZone = zone;
        state.fileZone = zone;
        state.zoneLatitude = latitude;
        state.zoneLongitude = longitude;
    }
    return p;
}

} // namespace z31
