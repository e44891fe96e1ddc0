#include "gps/MapUnits.h"
#include "gps/Utm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

using namespace z31;

namespace {

// Independent reference: Krüger's series to order n^6 as given in Karney 2011,
// "Transverse Mercator with an accuracy of a few nanometers" (J. Geodesy 85, eqs. 7-9,
// 14-15, 35). It goes through the conformal latitude and complex-form series instead of
// the power series in the longitude difference, and is accurate to a few nanometres
// within 4000 km of the central meridian, so any disagreement is the program's.
struct KrugerReference {
    double e = 0.0;
    double rectifyingRadius = 0.0; // A
    double alpha[7] = {};

    KrugerReference()
    {
        const double a = 6378137.0;
        const double f = 1.0 / 298.257223563;
        const double n = f / (2.0 - f);
        const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
        e = std::sqrt(f * (2.0 - f));
        rectifyingRadius = a / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);
        alpha[1] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
        alpha[2] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
        alpha[3] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
        alpha[4] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
        alpha[5] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
        alpha[6] = 212378941 * n6 / 319334400;
    }

    // dLon: longitude difference from the central meridian, degrees.
    UtmPoint project(double latitude, double dLon) const
    {
        const double d = std::numbers::pi / 180.0;
        const double tau = std::tan(latitude * d);
        const double lam = dLon * d;
        const double sigma = std::sinh(e * std::atanh(e * tau / std::hypot(1.0, tau)));
        const double tauP = tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
        const double xiP = std::atan2(tauP, std::cos(lam));
        const double etaP = std::asinh(std::sin(lam) / std::hypot(tauP, std::cos(lam)));
        double xi = xiP;
        double eta = etaP;
        for (int j = 1; j <= 6; ++j) {
            xi += alpha[j] * std::sin(2 * j * xiP) * std::cosh(2 * j * etaP);
            eta += alpha[j] * std::cos(2 * j * xiP) * std::sinh(2 * j * etaP);
        }
        const double k0 = 0.9996;
        return {k0 * rectifyingRadius * xi + (latitude < 0.0 ? 10000000.0 : 0.0),
                500000.0 + k0 * rectifyingRadius * eta};
    }
};

struct ProjectionCase {
    const char* name;
    double latitude;
    double longitude;
    int zoneIn; // used only when forced
    bool force;
    int expectedZone;
    double referenceDLon; // degrees from the expected zone's central meridian, by hand
    double tolerance;     // metres
};

// The program's series stops at the 8th power of the longitude difference; compared with
// the reference its truncation error is below 10 um within 3.5 degrees of the central
// meridian (measured over latitudes -84..84), so 25 um there still catches a dropped
// 7th-power easting term (83 um at 3 degrees on the equator). The error grows with the
// 9th power of the difference: below 0.5 mm at 6 degrees and 4 mm at 10 degrees and
// 15 N, where the 8th-power northing term alone is worth 32 mm.
constexpr double IN_ZONE = 25e-6;

const ProjectionCase projectionCases[] = {
    {"northern, Toronto", 43.6099, -79.610672, 0, false, 17, 1.389328, IN_ZONE},
    {"southern, Cape Town", -33.9, 18.4, 0, false, 34, -2.6, IN_ZONE},
    {"central meridian north", 52.0, 9.0, 0, false, 32, 0.0, IN_ZONE},
    {"central meridian south", -41.3, 177.0, 0, false, 60, 0.0, IN_ZONE},
    {"zone boundary gets the eastern zone", 45.0, -78.0, 0, false, 18, -3.0, IN_ZONE},
    {"just west of a boundary", 45.0, -78.000001, 0, false, 17, 2.999999, IN_ZONE},
    {"zone edge, southern high latitude", -71.5, 150.0, 0, false, 56, -3.0, IN_ZONE},
    {"equator at the zone edge", 0.0, 5.999, 0, false, 31, 2.999, IN_ZONE},
    {"longitude 180 limited to zone 60", 10.0, 180.0, 0, false, 60, 3.0, IN_ZONE},
    {"longitude -180 limited to zone 1", -10.0, -180.0, 0, false, 1, -3.0, IN_ZONE},
    {"forced zone 17 across the edge", 43.6, -77.9, 17, true, 17, 3.1, IN_ZONE},
    {"forced zone 6 degrees out", -30.0, -75.0, 17, true, 17, 6.0, 0.5e-3},
    {"forced zone 10 degrees out", 15.0, -71.0, 17, true, 17, 10.0, 5e-3},
    {"antimeridian: zone 60 forced, point east of 180", -17.8, -179.5, 60, true, 60, 3.5, IN_ZONE},
    {"antimeridian: zone 1 forced, point west of 180", 65.0, 179.0, 1, true, 1, -4.0, 1e-4},
    {"antimeridian: zone 1 forced, point on 180", 51.0, 180.0, 1, true, 1, -3.0, IN_ZONE},
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class ProjectionTable : public ::testing::TestWithParam<ProjectionCase> {};

std::string caseName(const ::testing::TestParamInfo<ProjectionCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace

TEST(UtmConstants, MatchPublishedWgs84Values)
{
    // Derived constants as tabulated for WGS84 (NIMA TR8350.2, table 3.3).
    const UtmConstants k = initUtmConstants();
    EXPECT_NEAR(k.b, 6356752.314245, 1e-6);
    EXPECT_NEAR(k.e2, 6.69437999014e-3, 1e-14);
    EXPECT_NEAR(k.ep2, 6.73949674228e-3, 1e-14);
    EXPECT_NEAR(k.n, 1.679220386383705e-3, 1e-15);
    EXPECT_EQ(&utmConstants(), &utmConstants());
    EXPECT_EQ(utmConstants().arcA, k.arcA);
}

TEST_P(ProjectionTable, AgreesWithKrugerSeries)
{
    const ProjectionCase& c = GetParam();
    static const KrugerReference reference;
    int zone = c.zoneIn;
    const UtmPoint p = geodeticToUtm(c.latitude, c.longitude, zone, c.force);
    EXPECT_EQ(zone, c.expectedZone);
    const UtmPoint r = reference.project(c.latitude, c.referenceDLon);
    EXPECT_NEAR(p.northing, r.northing, c.tolerance);
    EXPECT_NEAR(p.easting, r.easting, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(GeodeticToUtm, ProjectionTable, ::testing::ValuesIn(projectionCases), caseName);

TEST(GeodeticToUtm, WorkedExamplesOfTheProgram)
{
    struct Example {
        const char* name;
        double latitude, longitude;
        int zone;
        double northing, easting;
    };
    // Reference values quoted to the centimetre.
    const Example examples[] = {
        {"Toronto", 43.6099, -79.610672, 17, 4829484.45, 612115.91},
        {"Cape Town", -33.9, 18.4, 34, 6245888.05, 259583.22},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        int zone = NO_UTM_ZONE;
        const UtmPoint p = geodeticToUtm(e.latitude, e.longitude, zone, false);
        EXPECT_EQ(zone, e.zone);
        EXPECT_NEAR(p.northing, e.northing, 0.005);
        EXPECT_NEAR(p.easting, e.easting, 0.005);
    }
}

TEST(GeodeticToUtm, OriginOfZoneIsExact)
{
    int zone = 0;
    const UtmPoint p = geodeticToUtm(0.0, 3.0, zone, false);
    EXPECT_EQ(zone, 31);
    EXPECT_EQ(p.easting, 500000.0);
    EXPECT_EQ(p.northing, 0.0);
}

TEST(GeodeticToUtm, PoleIsScaledQuarterMeridian)
{
    // WGS84 quarter meridian 10,001,965.729 m, scaled by 0.9996.
    int zone = 31;
    const UtmPoint p = geodeticToUtm(90.0, 3.0, zone, true);
    EXPECT_NEAR(p.northing, 0.9996 * 10001965.729, 1e-3);
    EXPECT_NEAR(p.easting, 500000.0, 1e-3);
}

TEST(GeodeticToUtm, ZoneChoiceFromLongitude)
{
    const struct {
        double longitude;
        int zone;
    } cases[] = {
        {-180.0, 1}, {-179.999, 1}, {-174.0, 2},    {-78.000001, 17}, {-78.0, 18},
        {-0.0, 31},  {0.0, 31},     {5.999999, 31}, {6.0, 32},        {179.999, 60},
        {180.0, 60}, {200.0, 60},   {-200.0, 1},    {1e300, 60},      {-1e300, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(utmZoneForLongitude(c.longitude), c.zone);
        int zone = 99;
        geodeticToUtm(10.0, c.longitude, zone, false);
        EXPECT_EQ(zone, c.zone);
    }
}

TEST(GeodeticToUtm, ForcedZoneIsNeverRewritten)
{
    int zone = 17;
    const UtmPoint p = geodeticToUtm(43.6, -77.9, zone, true);
    EXPECT_EQ(zone, 17);
    // 3.1 degrees east of -81: beyond the 834 km an in-zone point can reach at this latitude.
    EXPECT_GT(p.easting, 750000.0);

    int chosen = 17;
    const UtmPoint q = geodeticToUtm(43.6, -77.9, chosen, false);
    EXPECT_EQ(chosen, 18);
    EXPECT_LT(q.easting, 500000.0);
}

TEST(GeodeticToUtm, AntimeridianDoesNotJumpAcrossTheGlobe)
{
    // A survey straddling 180 degrees forced into zone 60: the same meridian written as
    // -179.5 or 180.5 is one place, and a step over the antimeridian is a step of metres.
    int zone = 60;
    const UtmPoint west = geodeticToUtm(-17.8, 179.99999, zone, true);
    const UtmPoint east = geodeticToUtm(-17.8, -179.99999, zone, true);
    const UtmPoint east360 = geodeticToUtm(-17.8, 180.00001, zone, true);
    EXPECT_NEAR(east.easting, east360.easting, 1e-6);
    EXPECT_NEAR(east.northing, east360.northing, 1e-6);
    const double step = std::hypot(east.easting - west.easting, east.northing - west.northing);
    EXPECT_NEAR(step, 2.12, 0.02); // 0.00002 degrees of longitude at 17.8 S
}

TEST(GeodeticToUtm, NonFiniteInputGivesNanAndKeepsZone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double latitude, longitude;
    } cases[] = {{nan, 10.0}, {10.0, nan}, {inf, 10.0}, {10.0, -inf}, {-inf, inf}};
    for (const auto& c : cases) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.longitude));
            int zone = 33;
            const UtmPoint p = geodeticToUtm(c.latitude, c.longitude, zone, force);
            EXPECT_EQ(zone, 33);
            EXPECT_TRUE(std::isnan(p.northing));
            EXPECT_TRUE(std::isnan(p.easting));
        }
    }
    EXPECT_EQ(utmZoneForLongitude(nan), NO_UTM_ZONE);
    EXPECT_EQ(utmZoneForLongitude(inf), NO_UTM_ZONE);
}

TEST(GeodeticToUtm, AnyForcedZoneValueIsSafe)
{
    // A zone read from a damaged file must not overflow when its meridian is computed.
    for (int zone : {INT_MAX, INT_MIN, NO_UTM_ZONE, 0, 61}) {
        SCOPED_TRACE(zone);
        int z = zone;
        const UtmPoint p = geodeticToUtm(45.0, 10.0, z, true);
        EXPECT_EQ(z, zone);
        EXPECT_TRUE(std::isfinite(p.northing));
        EXPECT_TRUE(std::isfinite(p.easting));
    }
}

TEST(ProjectFix, FirstFixChoosesZoneLaterFixesAreForced)
{
    UtmZoneState state;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    projectFix(state, nan, -79.6);
    EXPECT_EQ(state.utmZone, NO_UTM_ZONE) << "a broken fix must not choose the zone";

    const UtmPoint first = projectFix(state, 43.6099, -79.610672);
    EXPECT_EQ(state.utmZone, 17);
    EXPECT_EQ(state.fileZone, 17);
    EXPECT_EQ(state.zoneLatitude, 43.6099);
    EXPECT_EQ(state.zoneLongitude, -79.610672);
    EXPECT_NEAR(first.easting, 612115.91, 0.005);

    // Walks into zone 18 territory: stays in zone 17, and the origin fix stays recorded.
    const UtmPoint later = projectFix(state, 43.6, -77.9);
    EXPECT_EQ(state.utmZone, 17);
    EXPECT_EQ(state.zoneLongitude, -79.610672);
    EXPECT_GT(later.easting, 750000.0);

    // A zone adopted from an appended file (fileZone untouched) is forced as well.
    UtmZoneState adopted;
    adopted.utmZone = 18;
    const UtmPoint inAdopted = projectFix(adopted, 43.6099, -79.610672);
    EXPECT_EQ(adopted.utmZone, 18);
    EXPECT_EQ(adopted.fileZone, NO_UTM_ZONE);
    EXPECT_LT(inAdopted.easting, 500000.0);
}

TEST(UtmToGeodetic, RoundTripsTheForwardProjection)
{
    struct Case {
        double latitude, longitude;
    };
    // Both hemispheres, the zone's edge, high latitudes and a point forced
    // well beyond its zone's strip.
    const Case cases[] = {{45.3876, -75.696}, {-33.8688, 151.2093}, {0.0001, 3.0}, {-0.0001, 3.0},
                          {64.1, -21.9},      {71.2, 25.8},         {49.9, 11.99}, {43.6, -77.9}};
    for (const Case& c : cases) {
        int zone = utmZoneForLongitude(c.longitude);
        if (c.longitude == -77.9)
            zone = 17; // forced, as a fix is after the zone was chosen elsewhere
        const UtmPoint p = geodeticToUtm(c.latitude, c.longitude, zone, true);
        const auto back = utmToGeodetic(p.easting, p.northing, zone, c.latitude < 0.0);
        ASSERT_TRUE(back.has_value()) << c.latitude << " " << c.longitude;
        EXPECT_NEAR(back->latitude, c.latitude, 1e-9) << c.longitude;
        EXPECT_NEAR(back->longitude, c.longitude, 1e-9) << c.latitude;
    }
}

TEST(UtmToGeodetic, RefusesWhatHasNoPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(utmToGeodetic(500000.0, 5000000.0, 0, false));
    EXPECT_FALSE(utmToGeodetic(500000.0, 5000000.0, 61, false));
    EXPECT_FALSE(utmToGeodetic(nan, 5000000.0, 18, false));
    EXPECT_FALSE(utmToGeodetic(500000.0, std::numeric_limits<double>::infinity(), 18, false));
}

TEST(MapUnits, FootFactorsMatchTheirDefinitions)
{
    // International foot 0.3048 m exactly; US survey foot 1200/3937 m (both by the 1959
    // US definitions, NIST).
    EXPECT_EQ(METRES_PER_FOOT, 0.3048);
    EXPECT_NEAR(METRES_PER_US_SURVEY_FOOT, 1200.0 / 3937.0, 1e-15); // quoted to 15 decimals
    // The rounded grid factor for US feet is the exact reciprocal; the one for
    // international feet is rounded in the sixth significant digit.
    EXPECT_NEAR(GRID_US_SURVEY_FEET_PER_METRE, 3937.0 / 1200.0, 1e-14);
    EXPECT_NEAR(GRID_FEET_PER_METRE * METRES_PER_FOOT, 1.0, 4e-8);
    EXPECT_GT(std::abs(GRID_FEET_PER_METRE * METRES_PER_FOOT - 1.0), 3e-8);
}

TEST(MapUnits, ConversionsByUnit)
{
    // Expected values computed in exact rational arithmetic from the definitions above.
    const struct {
        const char* name;
        double metres;
        LengthUnit unit;
        double converted;     // metres / exact factor
        double gridConverted; // metres * rounded grid factor
    } cases[] = {
        {"metres", 4829484.45, LengthUnit::Metres, 4829484.45, 4829484.45},
        {"feet, UTM northing", 4829484.45, LengthUnit::Feet, 15844765.255905513, 15844765.762938},
        {"US feet, UTM northing", 4829484.45, LengthUnit::UsSurveyFeet, 15844733.566375, 15844733.566375},
        {"feet, 304.8 m", 304.8, LengthUnit::Feet, 1000.0, 1000.000032},
        {"US feet, 1000 m", 1000.0, LengthUnit::UsSurveyFeet, 3280.8333333333335, 3280.8333333333335},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double tol = 1e-9 * std::max(1.0, std::abs(c.converted));
        EXPECT_NEAR(metresToUnit(c.metres, c.unit), c.converted, tol);
        EXPECT_NEAR(gridMetresToUnit(c.metres, c.unit), c.gridConverted, tol);
        EXPECT_NEAR(unitToMetres(c.converted, c.unit), c.metres, tol);
    }
    EXPECT_STREQ(unitSuffix(LengthUnit::Metres), "m");
    EXPECT_STREQ(unitSuffix(LengthUnit::Feet), "ft");
    EXPECT_STREQ(unitSuffix(LengthUnit::UsSurveyFeet), "USft");
}

TEST(MapUnits, SettingIndicesMapToUnits)
{
    // mapUnits counts from metres at 0; coordinateDisplay has "Geodetic" at 0.
    EXPECT_EQ(unitOfMapUnits(0), LengthUnit::Metres);
    EXPECT_EQ(unitOfMapUnits(1), LengthUnit::Feet);
    EXPECT_EQ(unitOfMapUnits(2), LengthUnit::UsSurveyFeet);
    EXPECT_EQ(unitOfMapUnits(7), LengthUnit::Metres);
    EXPECT_EQ(unitOfCoordinateDisplay(1), LengthUnit::Metres);
    EXPECT_EQ(unitOfCoordinateDisplay(2), LengthUnit::Feet);
    EXPECT_EQ(unitOfCoordinateDisplay(3), LengthUnit::UsSurveyFeet);
}
