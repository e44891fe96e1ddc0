// Decoding of position and GSA sentences: fix values, panel texts, validity, UTM zone
// choice, mask, indicator and warning sound.
#include "gps/PositionDecoder.h"

#include "gps/Utm.h"
#include "logging/AlertRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace z31 {
namespace {

// A hex escape takes in every hex digit after it, so "\xB036" in one literal would be a single
// character that is too large. Holding the sign in its own string and joining with + avoids that.
const std::string DEG = "\xC2\xB0"; // the degree sign in UTF-8

// The worked example of a GGA sentence (its checksum is the reader's concern).
const std::string EXAMPLE_GGA = "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70";

// gtest builds a new fixture for each test, so cfg and decoder start fresh there. Within one test
// they persist: cfg changes add up from one decode to the next, and the decoder carries zone,
// satellites, quality and indicator phase across calls.
class Decoder : public ::testing::Test {
protected:
    // Every call begins a new run, which sets the dilution back to NO_DILUTION but keeps the zone.
    // Tests that need a further sentence in the same run call decoder.decodePosition directly. The
    // call also rewrites pseudoGgaSlam, so leaving out slam turns that mode off.
    PositionResult decode(int kind, const std::string& sentence, bool slam = false)
    {
        cfg.nmeaData = kind;
        cfg.pseudoGgaSlam = slam ? 1 : 0;
        decoder.startRun(cfg);
        return decoder.decodePosition(sentence, cfg, connectionBroken);
    }

    SurveyConfig cfg;
    PositionDecoder decoder;
    int connectionBroken = 0;
};

TEST_F(Decoder, WorkedGgaExample)
{
    // The last two digits before the dot are minutes: 4336.5940 is 43 + 36.594 / 60 = 43.6099, and
    // 07936.6403 with W is -(79 + 36.6403 / 60) = -79.6106717. For the texts the minute fraction
    // becomes seconds: 0.594 * 60 = 35.64 and 0.6403 * 60 = 38.418.
    const PositionResult r = decode(0, EXAMPLE_GGA);
    const GpsFix& fix = decoder.fix();
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(fix.satellites, 11);
    EXPECT_EQ(fix.quality, 8);
    EXPECT_TRUE(fix.geographic);
    EXPECT_NEAR(fix.latitude, 43.6099, 1e-12);
    EXPECT_NEAR(fix.longitude, -79.610672, 1e-6);
    EXPECT_EQ(r.texts.satellites, "11");
    EXPECT_EQ(r.texts.quality, "RTK8");
    EXPECT_EQ(r.texts.latitude, "N43" + DEG + "36'35.6400\"");
    EXPECT_EQ(r.texts.longitude, "W079" + DEG + "36'38.4180\"");
    // Kind 0 takes its dilution from GSA sentences only; Geodetic shows no zone.
    EXPECT_FALSE(r.texts.dilution);
    EXPECT_FALSE(r.texts.zone);
    // 13:35:24 as seconds of the day: 13 * 3600 + 35 * 60 + 24 = 48924.
    EXPECT_DOUBLE_EQ(r.timeOfDay, 48924.0);
}

// One realistic sentence of each data kind.
struct KindCase {
    const char* name;
    int kind;
    bool slam;
    std::string sentence;
    // nullopt means the decoder leaves that panel field alone; an empty string is a set value and
    // clears it.
    std::optional<std::string> satellites, quality, latitude, longitude, dilution;
    bool geographic;
    double a, b; // latitude/longitude, or northing/easting in metres
    double timeOfDay;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DecodeKind : public Decoder, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DecodeKind, DecodesItsSentence)
{
    const KindCase& c = GetParam();
    const PositionResult r = decode(c.kind, c.sentence, c.slam);
    const GpsFix& fix = decoder.fix();
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(fix.geographic, c.geographic);
    EXPECT_EQ(r.texts.satellites, c.satellites);
    EXPECT_EQ(r.texts.quality, c.quality);
    EXPECT_EQ(r.texts.latitude, c.latitude);
    EXPECT_EQ(r.texts.longitude, c.longitude);
    EXPECT_EQ(r.texts.dilution, c.dilution);
    if (c.geographic) {
        EXPECT_DOUBLE_EQ(fix.latitude, c.a);
        EXPECT_DOUBLE_EQ(fix.longitude, c.b);
    } else {
        EXPECT_DOUBLE_EQ(fix.northing, c.a);
        EXPECT_DOUBLE_EQ(fix.easting, c.b);
        EXPECT_DOUBLE_EQ(r.northing, c.a);
        EXPECT_DOUBLE_EQ(r.easting, c.b);
    }
    EXPECT_NEAR(r.timeOfDay, c.timeOfDay, 1e-9);
}

// A std::string, because + cannot join two literals such as "N" and "41".
const std::string N = "N";
const std::string W = "W";

// Traced for Gga: the minutes "34.49795459" are cut to "34.49795" for the position, while the
// seconds text uses 0.49795459 * 60 = 29.8773. The longitude's 0.03431408 * 60 = 2.0588 is padded
// to seven characters. Kinds 3 and 4 send the easting before the northing and kind 7 the northing
// first, yet the northing goes to the latitude text in all three. Kind 7 fills no satellite,
// quality or dilution text, with slam or without.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeKind,
    ::testing::Values(
        // Survey-grade GGA with 8 decimals of a minute: the position uses the first 8
        // characters of the minutes, the seconds text the whole fraction.
        KindCase{"Gga", 1, false,
                 "$GNGGA,152310.40,4134.49795459,N,09345.03431408,W,4,14,0.8,278.161,M,-31.442,M,1.0,0133*6E", "14",
                 "RTK4", N + "41" + DEG + "34'29.8773\"", W + "093" + DEG + "45'2.0588 \"", "0.8", true,
                 41.0 + 34.49795 / 60.0, -(93.0 + 45.03431 / 60.0), 55390.4},
        // POS mode 1 is quality 2, but the name follows the received "1".
        KindCase{
            "Pos", 2, false,
            "$PASHR,POS,1,09,140512.00,4336.59401,N,07936.64032,W,142.53,,215.3,000.4,+000.1,1.8,0.9,1.5,1.2,BQ00*25",
            " 9", "AGPS", N + "43" + DEG + "36'35.6406\"", W + "079" + DEG + "36'38.4192\"", "1.8", true,
            43.0 + 36.59401 / 60.0, -(79.0 + 36.64032 / 60.0), 50712.0},
        KindCase{"Llk", 3, false, "$GPLLK,113616.00,041006,764413.024,M,3298212.728,M,3,08,1.2,1171.140,M*20", " 8",
                 "RTK3", "3298212.73   m", "764413.02    m", "1.2", false, 3298212.728, 764413.024, 41776.0},
        KindCase{"Llq", 4, false, "$GPLLQ,034137.00,210712,612115.910,M,4829484.450,M,2,15,0.011,135.250,M*0C", "15",
                 "DGPS", "4829484.45   m", "612115.91    m", "0.0", false, 4829484.45, 612115.91, 13297.0},
        KindCase{"Gll", 5, false, "$GPGLL,4336.5940,N,07936.6403,W,133524.00,A,D*7C", std::nullopt, std::nullopt,
                 N + "43" + DEG + "36'35.6400\"", W + "079" + DEG + "36'38.4180\"", std::nullopt, true,
                 43.0 + 36.594 / 60.0, -(79.0 + 36.6403 / 60.0), 48924.0},
        KindCase{"Ggk", 6, false, "$PTNL,GGK,172814.00,071296,3723.46587704,N,12202.26957864,W,3,06,1.7,EHT-6.777,M*4B",
                 " 6", "RTK3", N + "37" + DEG + "23'27.9526\"", W + "122" + DEG + "02'16.1747\"", "1.7", true,
                 37.0 + 23.46587 / 60.0, -(122.0 + 2.26957 / 60.0), 62894.0},
        KindCase{"PseudoGga", 7, false, "$GPGGA,102030.00,5012.340,N,1250.670,E,4,10,1.0,100.000,M,,,,*0D",
                 std::nullopt, std::nullopt, "5012.34      m", "1250.67      m", std::nullopt, false, 5012.34, 1250.67,
                 37230.0},
        KindCase{"PseudoGgaSlam", 7, true,
                 "$GPGGA,102030.00,5012.340,N,1250.670,E,4,87,12.345,100.000,M,-1.250,M,178.500,*5E", std::nullopt,
                 std::nullopt, "5012.34      m", "1250.67      m", std::nullopt, false, 5012.34, 1250.67, 37230.0},
        KindCase{"PseudoGll", 8, false, "$GPGLL,4336.5940,S,07936.6403,E,133524.00,A", std::nullopt, std::nullopt,
                 "S43" + DEG + "36'35.6400\"", "E079" + DEG + "36'38.4180\"", std::nullopt, true,
                 -(43.0 + 36.594 / 60.0), 79.0 + 36.6403 / 60.0, 48924.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Decoder, SlamValuesGoToTheirFields)
{
    // In slam mode the same tokens change meaning: the satellite token 87 becomes the confidence,
    // the HDOP token 12.345 goes to slamR, the -1.250 after the height unit to slamP and 178.500
    // to slamY.
    PositionResult r =
        decode(7, "$GPGGA,102030.00,5012.340,N,1250.670,E,4,87,12.345,100.000,M,-1.250,M,178.500,*5E", true);
    EXPECT_EQ(r.texts.slamConfidence, " 87");
    EXPECT_FALSE(r.texts.slamConfidenceWarning);
    EXPECT_EQ(r.texts.slamR, "  12.345");
    EXPECT_EQ(r.texts.slamP, "  -1.250");
    EXPECT_EQ(r.texts.slamY, " 178.500");

    // Confidence 0 goes on the warning background; missing tokens leave their fields.
    r = decoder.decodePosition("$GPGGA,102031.00,5012.340,N,1250.670,E,4,0,1.5", cfg, 0);
    EXPECT_TRUE(r.valid);
    // The confidence text is three wide with at least two digits, so 0 reads " 00" and 87 reads "
    // 87".
    EXPECT_EQ(r.texts.slamConfidence, " 00");
    EXPECT_TRUE(r.texts.slamConfidenceWarning);
    EXPECT_EQ(r.texts.slamR, "   1.500");
    EXPECT_FALSE(r.texts.slamP);
    EXPECT_FALSE(r.texts.slamY);
}

TEST_F(Decoder, QualityZeroInvalidOnlyForGgaKinds)
{
    struct Case {
        int kind;
        std::string sentence;
        int quality;
        bool valid;
    };
    const std::vector<Case> cases = {
        {0, "$GPGGA,133524,4336.5940,N,07936.6403,W,0,11,2.0,142.5,M,-35.4,M,,*70", 0, false},
        {1, "$GPGGA,133524,4336.5940,N,07936.6403,W,0,11,2.0,142.5,M,-35.4,M,,*70", 0, false},
        {2, "$PASHR,POS,0,05,140512.00,4336.59401,N,07936.64032,W,142.53,,215.3,000.4,+000.1,1.8,0.9,1.5,1.2,BQ00*28",
         1, true},
        {3, "$GPLLK,113616.00,041006,764413.024,M,3298212.728,M,0,08,1.2,1171.140,M*20", 0, true},
    };
    // Kinds 0 and 1 reject quality 0. Kind 2 stores the received mode plus one, so mode 0 becomes
    // quality 1, while its text follows the received "0". Kind 3 keeps 0 and stays valid, so the
    // text NO FIX does not by itself mean an invalid result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const PositionResult r = decode(c.kind, c.sentence);
        EXPECT_EQ(decoder.fix().quality, c.quality);
        EXPECT_EQ(r.texts.quality, "NO FIX");
        EXPECT_EQ(r.valid, c.valid);
    }
}

TEST(QualityName, FollowsTheFirstCharacter)
{
    // Only the first character counts: "15" gives AGPS just as "1" does, and "-1" starts with a
    // minus, which gives UNKW like a letter or an empty token.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0", "NO FIX"}, {"1", "AGPS"},  {"2", "DGPS"}, {"3", "RTK3"}, {"4", "RTK4"},  {"5", "RTK5"},
        {"9", "RTK9"},   {"15", "AGPS"}, {"A", "UNKW"}, {"", "UNKW"},  {"-1", "UNKW"},
    };
    for (const auto& [token, name] : cases)
        EXPECT_EQ(qualityName(token), name) << '"' << token << '"';
}

TEST_F(Decoder, InvalidFixes)
{
    struct Case {
        const char* name;
        std::string sentence;
        std::optional<std::string> satellites, quality;
    };
    // The dot must stand at index 4 of the latitude and index 5 of the longitude, behind two or
    // three degree digits and two minute digits. "436.5940" has it at 3 and "7936.6403" at 4, so
    // both are refused although they read as numbers.
    const std::vector<Case> cases = {
        {"DotAtIndex3", "$GPGGA,133524,436.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70", "11", "RTK8"},
        {"LongitudeDotAtIndex4", "$GPGGA,133524,4336.5940,N,7936.6403,W,8,11,2.0,142.5,M,,M,,*70", "11", "RTK8"},
        {"NoDot", "$GPGGA,133524,43365940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70", "11", "RTK8"},
        {"OneSatellite", "$GPGGA,133524,4336.5940,N,07936.6403,W,8,1,2.0,142.5,M,-35.4,M,,*70", " 1", "RTK8"},
        {"BadHemisphere", "$GPGGA,133524,4336.5940,X,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70", "11", "RTK8"},
        {"EmptyHemisphere", "$GPGGA,133524,4336.5940,N,07936.6403,,8,11,2.0,142.5,M,-35.4,M,,*70", "11", "RTK8"},
        {"NoFixReceiverOutput", "$GPGGA,235948.00,,,,,0,00,99.99,,,,,,*6B", " 0", "NO FIX"},
        // A cut line: the missing satellites read 0, the missing quality clears its field.
        {"CutLine", "$GPGGA,133524,4336.5940,N", " 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionResult r = decode(1, c.sentence);
        EXPECT_FALSE(r.valid);
        EXPECT_FALSE(decoder.fix().valid);
        EXPECT_EQ(r.texts.latitude, "     N/A     ");
        EXPECT_EQ(r.texts.longitude, "     N/A     ");
        // Satellites and quality are still reported when the position is refused, so the panel can
        // show them beside N/A.
        EXPECT_EQ(r.texts.satellites, c.satellites);
        EXPECT_EQ(r.texts.quality, c.quality);
        EXPECT_FALSE(r.texts.zone);
    }
}

TEST_F(Decoder, InvalidFixChoosesNoZone)
{
    decode(1, "$GPGGA,133524,436.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70");
    // The first zone chosen stays in force for later fixes, so one taken from a damaged sentence
    // would put the following points on the wrong central meridian.
    EXPECT_EQ(decoder.fix().utmZone, NO_UTM_ZONE);
    EXPECT_EQ(decoder.fix().fileZone, NO_UTM_ZONE);
}

TEST_F(Decoder, GridKindWithEmptyCoordinateIsInvalid)
{
    // With 15 satellites and quality 3, only the empty coordinates are left to cause the refusal.
    // An empty token must not pass as a coordinate of 0.
    const PositionResult r = decode(4, "$GPLLQ,034137.00,210712,,M,,M,3,15,0.011,,M*15");
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.texts.latitude, "     N/A     ");
    EXPECT_EQ(r.texts.satellites, "15");
}

TEST_F(Decoder, DilutionFormats)
{
    struct Case {
        const char* token;
        double value;
        const char* text;
    };
    const std::vector<Case> cases = {{"0.8", 0.8, "0.8"},
                                     {"9.9", 9.9, "9.9"},
                                     {"10.0", 10.0, " 10"},
                                     {"12.6", 12.6, " 13"},
                                     {"99.99", 99.99, "100"}};
    // Below 10 the text has one decimal; from 10 on it is a whole number padded to three
    // characters, so 12.6 becomes " 13" and 99.99 becomes "100". The rounding touches the text
    // only, and the fix keeps the full value.
    for (const auto& [token, value, text] : cases) {
        const PositionResult r =
            decode(1, std::string("$GPGGA,133524,4336.5940,N,07936.6403,W,2,11,") + token + ",142.5,M,,M,,*00");
        EXPECT_EQ(r.texts.dilution, text) << token;
        EXPECT_DOUBLE_EQ(decoder.fix().dilution, value);
    }
    // A missing HDOP token keeps the value and the field.
    const PositionResult r = decoder.decodePosition("$GPGGA,133524,4336.5940,N,07936.6403,W,2,11", cfg, 0);
    EXPECT_FALSE(r.texts.dilution);
    // 99.99 comes from the loop's last row. It survives because this call goes past decode, whose
    // startRun would set NO_DILUTION.
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, 99.99);
}

TEST_F(Decoder, RtsFeetAndUnits)
{
    // The two sentences differ only in the unit letter after the height: F makes the decoder read
    // northing and easting as feet, M as metres. International feet give 1000 * 0.3048 = 304.8 m.
    const std::string feet = "$GPGGA,102030.00,1000.000,N,2000.000,E,4,10,1.0,100.000,F,,,,*00";
    const std::string metres = "$GPGGA,102030.00,1000.000,N,2000.000,E,4,10,1.0,100.000,M,,,,*00";

    PositionResult r = decode(7, feet);
    EXPECT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 304.8);
    EXPECT_DOUBLE_EQ(decoder.fix().easting, 609.6);
    EXPECT_EQ(r.texts.latitude, "304.80       m");

    cfg.mapUnits = 1;
    r = decode(7, feet);
    // For mapUnits 1 the metres are multiplied by the rounded factor 3.28084, so 304.8 m becomes
    // 1000.000032 and not exactly 1000. The tolerance allows for this; the next check pins the
    // factor.
    EXPECT_NEAR(decoder.fix().northing, 1000.0, 1e-4);
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 304.8 * 3.28084);
    EXPECT_DOUBLE_EQ(r.northing, 304.8 * 3.28084);
    EXPECT_EQ(r.texts.latitude, "1000.00      ft"); // Geodetic display: by mapUnits
    EXPECT_FALSE(decoder.fix().geographic);

    // From here coordinateDisplay picks the unit of the text on its own: mapUnits is still 1 and
    // the stored value is in feet, yet display 1 shows metres.
    cfg.coordinateDisplay = 1;
    r = decode(7, feet);
    EXPECT_EQ(r.texts.latitude, "304.80       m");
    EXPECT_EQ(r.texts.longitude, "609.60       m");
    EXPECT_FALSE(r.texts.zone);

    cfg.coordinateDisplay = 3;
    // rtsUnits 1 reads the incoming feet as US survey feet, so 1000 of them are 304.800609601219
    // m. Display 3 converts back with the same unit and shows 1000.00.
    cfg.rtsUnits = 1;
    r = decode(7, feet);
    EXPECT_EQ(r.texts.latitude, "1000.00      USft");
    cfg.mapUnits = 0;
    r = decode(7, feet);
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 304.800609601219);

    cfg.coordinateDisplay = 2;
    r = decode(7, metres);
    // The letter M outranks rtsUnits, which is still 1 here: 1000 stays 1000 m, and display 2
    // shows 1000 * 3.28084 = 3280.84 ft.
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 1000.0);
    EXPECT_EQ(r.texts.latitude, "3280.84      ft");

    // Out-of-range unit codes fall back: rtsUnits to international feet, mapUnits and
    // coordinateDisplay to metres.
    cfg.rtsUnits = 7;
    cfg.mapUnits = -1;
    cfg.coordinateDisplay = 9;
    r = decode(7, feet);
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 304.8);
    EXPECT_EQ(r.texts.latitude, "304.80       m");
}

TEST_F(Decoder, GridValueInUsFeetMapUnits)
{
    cfg.mapUnits = 2;
    const PositionResult r = decode(3, "$GPLLK,113616.00,041006,764413.024,M,3298212.728,M,3,08,1.2,1171.140,M*20");
    // A metre is 3937 / 1200 = 3.28083333 US survey feet, which gives 10820886.26. The
    // international factor 3.28084 would give about 22 feet more at this distance.
    // coordinateDisplay is still 0, so the text follows mapUnits.
    EXPECT_DOUBLE_EQ(decoder.fix().northing, 3298212.728 * 3.2808333333333355);
    EXPECT_EQ(r.texts.latitude, "10820886.26  USft");
}

TEST_F(Decoder, ZoneChosenByFirstGeographicFixThenForced)
{
    cfg.coordinateDisplay = 1;
    PositionResult r = decode(1, EXAMPLE_GGA);
    const GpsFix& fix = decoder.fix();
    // UTM zones are 6 degrees wide, counted from 180 west: (180 - 79.61) / 6 = 16.73, so this is
    // zone 17. The later point at -77.9 gives 17.02 and would be zone 18 on its own.
    EXPECT_EQ(fix.utmZone, 17);
    EXPECT_EQ(fix.fileZone, 17);
    EXPECT_DOUBLE_EQ(fix.zoneLatitude, fix.latitude);
    EXPECT_DOUBLE_EQ(fix.zoneLongitude, fix.longitude);
    EXPECT_NEAR(fix.easting, 612115.91, 0.05);
    EXPECT_NEAR(fix.northing, 4829484.45, 0.05);
    EXPECT_EQ(r.texts.zone, "17");
    ASSERT_TRUE(r.texts.latitude && r.texts.longitude);
    // The second decimal, at index 11, is left out of the comparison, so the projection may differ
    // there by centimetres.
    EXPECT_EQ(r.texts.latitude->substr(0, 11), "  4829484.4") << *r.texts.latitude;
    EXPECT_EQ(r.texts.latitude->substr(12), " m");
    EXPECT_EQ(r.texts.longitude->substr(0, 10), "   612115.") << *r.texts.longitude;
    EXPECT_EQ(r.texts.longitude->size(), 14u);

    // A fix in zone 18 stays on zone 17's central meridian; the zone fields keep the
    // first fix.
    r = decoder.decodePosition("$GPGGA,133525,4336.5940,N,07754.0000,W,8,11,2.0,142.5,M,,M,,*00", cfg, 0);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(fix.utmZone, 17);
    EXPECT_EQ(fix.fileZone, 17);
    EXPECT_NEAR(fix.zoneLongitude, -79.610672, 1e-6);
    int zone = 17;
    // Passing true holds the conversion to zone 17, which gives the value the decoder must match.
    // The point lies 3.1 degrees east of that zone's central meridian at 81 west, just past the
    // usual 3, which puts the easting a little above 750000.
    const UtmPoint forced = geodeticToUtm(43.6099, -77.9, zone, true);
    EXPECT_DOUBLE_EQ(fix.easting, forced.easting);
    EXPECT_GT(fix.easting, 750000.0); // beyond the usual zone width
    EXPECT_EQ(r.texts.zone, "17");

    // A new run does not choose again.
    decoder.startRun(cfg);
    decoder.decodePosition("$GPGGA,133526,4336.5940,N,07754.0000,W,8,11,2.0,142.5,M,,M,,*00", cfg, 0);
    EXPECT_EQ(fix.utmZone, 17);
}

TEST_F(Decoder, ZoneAdoptedElsewhereIsForced)
{
    decoder.fix().utmZone = 18; // as the append check sets it from an existing file
    decode(1, EXAMPLE_GGA);
    EXPECT_EQ(decoder.fix().utmZone, 18);
    // fileZone records only a zone the decoder chose itself, so it stays unset when the zone was
    // supplied from outside.
    EXPECT_EQ(decoder.fix().fileZone, NO_UTM_ZONE);
}

TEST_F(Decoder, UtmInMapUnitsAndDisplayUnits)
{
    int zone = NO_UTM_ZONE;
    const UtmPoint utm = geodeticToUtm(43.6099, -(79.0 + 36.6403 / 60.0), zone, false);

    cfg.mapUnits = 1;
    cfg.coordinateDisplay = 2;
    PositionResult r = decode(1, EXAMPLE_GGA);
    // UTM metres are divided by 0.3048, whereas kind 7 coordinates are multiplied by 3.28084. At a
    // northing of 4.8 million metres the two differ by about half a foot, so they are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(decoder.fix().northing, utm.northing / 0.3048);
    EXPECT_DOUBLE_EQ(r.northing, utm.northing / 0.3048);
    ASSERT_TRUE(r.texts.latitude);
    EXPECT_EQ(r.texts.latitude->substr(12), " ft");
    // stod skips the leading spaces and stops at the unit. Rounding to two decimals moves the
    // value by at most 0.005, which 0.006 covers.
    EXPECT_NEAR(std::stod(*r.texts.latitude), utm.northing / 0.3048, 0.006);

    cfg.mapUnits = 2;
    cfg.coordinateDisplay = 3;
    r = decode(1, EXAMPLE_GGA);
    EXPECT_DOUBLE_EQ(decoder.fix().easting, utm.easting / 0.304800609601219);
    ASSERT_TRUE(r.texts.longitude);
    EXPECT_EQ(r.texts.longitude->substr(12), " USft");
    EXPECT_NEAR(std::stod(*r.texts.longitude), utm.easting / 0.304800609601219, 0.006);
}

TEST_F(Decoder, FieldsOfOtherKindsKeepTheirValues)
{
    decode(1, EXAMPLE_GGA);
    const PositionResult r = decode(5, "$GPGLL,4336.5940,N,07936.6403,W,133524.00,A,D*7C");
    // Kind 5 carries neither value, and the new run begun by decode does not clear them, so code
    // that reads the fix can see satellites and quality from an earlier sentence.
    EXPECT_EQ(decoder.fix().satellites, 11);
    EXPECT_EQ(decoder.fix().quality, 8);
    EXPECT_FALSE(r.texts.satellites);
    EXPECT_FALSE(r.texts.quality);
}

TEST_F(Decoder, GsaDilution)
{
    cfg.nmeaData = 0;
    decoder.startRun(cfg);
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, NO_DILUTION);

    DilutionResult d = decoder.decodeDilution("$GPGSA,A,3,20,,,,13,31,,04,,,,,02.7,01.4,02.3*05");
    EXPECT_TRUE(d.decoded);
    // Counting "$GPGSA" as token 1, the twelve satellite slots, empty ones included, fill tokens 4
    // to 15 and the dilution is token 16. Its text is left-aligned in four characters, unlike the
    // three-wide text of decodePosition.
    EXPECT_EQ(d.text, "2.7 ");
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, 2.7);

    d = decoder.decodeDilution("$GPGSA,A,3,20,,,,13,31,,04,,,,,12.25");
    EXPECT_EQ(d.text, "12.2"); // "%-4.1f" rounds 12.25 to even digits as printf does
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, 12.25);

    // 14 commas: no token 16.
    d = decoder.decodeDilution("$GPGSA,A,3,20,,,,13,31,,04,,,,02.7");
    EXPECT_FALSE(d.decoded);
    EXPECT_EQ(d.text, "N/A");
    // A line that cannot be decoded changes only the text; the last good dilution stays in the
    // fix.
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, 12.25);

    // A new run forgets the dilution.
    decoder.startRun(cfg);
    EXPECT_DOUBLE_EQ(decoder.fix().dilution, NO_DILUTION);
}

struct MaskCase {
    const char* name;
    int kind;
    int satellites;
    double dilution;
    int quality;
    bool met;
};

TEST(GpsMask, JudgesSatellitesDilutionAndQuality)
{
    SurveyConfig cfg;
    cfg.gpsMaskEnabled = 1;
    cfg.gpsMinSatellites = 5;
    cfg.gpsMaxDilution = 2.0;
    // The setting is one below the quality it asks for: 1 needs a fix quality of 2 or more.
    cfg.gpsMinQuality = 1; // "DGPS"
    // Both limits are inclusive: 5 satellites and dilution 2.0 pass, 2.01 fails. A negative
    // dilution lies below the maximum and passes too. Kinds 5, 7 and 8 pass even with 0 satellites
    // and dilution 99, because the mask does not judge them.
    const std::vector<MaskCase> cases = {
        {"AtTheLimits", 1, 5, 2.0, 2, true},
        {"GoodFix", 0, 11, 2.0, 2, true},
        {"QualityOne", 0, 11, 2.0, 1, false},
        {"FourSatellites", 1, 4, 1.0, 4, false},
        {"DilutionAbove", 1, 11, 2.01, 4, false},
        {"NoDilutionYet", 0, 11, -2.0, 2, true},
        {"GllHasNoQuality", 5, 0, 99.0, 0, true},
        {"PseudoGgaHasNoQuality", 7, 0, 99.0, 0, true},
        {"PseudoGllHasNoQuality", 8, 0, 99.0, 0, true},
        {"GridKindsAreJudged", 3, 8, 1.0, 1, false},
    };
    for (const MaskCase& c : cases) {
        GpsFix fix;
        fix.satellites = c.satellites;
        fix.dilution = c.dilution;
        fix.quality = c.quality;
        EXPECT_EQ(gpsMaskMet(fix, c.kind, cfg), c.met) << c.name;
    }

    GpsFix poor;
    cfg.gpsMaskEnabled = 0;
    EXPECT_TRUE(gpsMaskMet(poor, 1, cfg));

    // A huge minimum quality must not overflow into "always met".
    cfg.gpsMaskEnabled = 1;
    cfg.gpsMinQuality = INT_MAX;
    poor.satellites = 20;
    // The quality must be greater than the minimum, and no int is greater than INT_MAX. Computing
    // the minimum plus 1 instead would overflow, which is undefined for a signed int and often
    // turns negative.
    poor.quality = INT_MAX;
    EXPECT_FALSE(gpsMaskMet(poor, 1, cfg));
}

TEST_F(Decoder, IndicatorAlternatesAndShowsTheMask)
{
    // 4.0 leaves room for the HDOP of 2.0 in both sentences, so quality 8 against 0 makes the
    // difference.
    cfg.gpsMaxDilution = 4.0;
    const std::string good = EXAMPLE_GGA;
    const std::string noFix = "$GPGGA,133524,4336.5940,N,07936.6403,W,0,11,2.0,142.5,M,,M,,*00";

    PositionResult r = decode(1, good);
    EXPECT_TRUE(r.maskMet);
    // Each decode flips the phase. True colours the first circle and false the second, while the
    // other one is white; the colour is green when the mask is met and red when it is not.
    EXPECT_TRUE(r.indicator.phase);
    EXPECT_EQ(r.indicator.statusColour, rgb(0, 255, 0));
    EXPECT_EQ(r.indicator.firstCircle, rgb(0, 255, 0));
    EXPECT_EQ(r.indicator.secondCircle, rgb(255, 255, 255));

    // An invalid fix still drives the indicator, here in red.
    r = decoder.decodePosition(noFix, cfg, 0);
    EXPECT_FALSE(r.valid);
    EXPECT_FALSE(r.maskMet);
    EXPECT_FALSE(r.indicator.phase);
    EXPECT_EQ(r.indicator.firstCircle, rgb(255, 255, 255));
    EXPECT_EQ(r.indicator.secondCircle, rgb(255, 0, 0));

    // The phase carries over into the next run.
    decoder.startRun(cfg);
    r = decoder.decodePosition(good, cfg, 0);
    EXPECT_TRUE(r.indicator.phase);
    EXPECT_TRUE(decoder.indicatorPhase());
    EXPECT_EQ(r.indicator.firstCircle, rgb(0, 255, 0));
}

TEST_F(Decoder, WarningSoundOnlyWhenMaskFailsAndLinkIsUp)
{
    const std::string noFix = "$GPGGA,133524,4336.5940,N,07936.6403,W,0,11,2.0,142.5,M,,M,,*00";
    struct Case {
        const char* name;
        // A reference, so it must name a string that outlives the table, as noFix and EXAMPLE_GGA
        // do. A literal here would create a temporary string that is gone before the loop reads
        // it.
        const std::string& sentence;
        int connectionBroken;
        int gpsAudioWarning;
        bool play;
    };
    const std::vector<Case> cases = {
        {"MaskFails", noFix, 0, 1, true},
        {"Reconnecting", noFix, 1, 1, false},
        {"WarningOff", noFix, 0, 0, false},
        {"MaskMet", EXAMPLE_GGA, 0, 1, false},
    };
    for (const Case& c : cases) {
        cfg.gpsAudioWarning = c.gpsAudioWarning;
        connectionBroken = c.connectionBroken;
        // The decoder says the mask failed with the link up; the run's alert rule adds the option.
        const bool play = decode(1, c.sentence).maskWarning && alertClip(AlertEvent::GpsMaskFailed, cfg).has_value();
        EXPECT_EQ(play, c.play) << c.name;
    }
    EXPECT_EQ(SOUND_GPSWARNING, "SOUND_GPSWARNING");
}

} // namespace
} // namespace z31

namespace z31 {
namespace {

// Cut and damaged lines are what a serial link delivers at start-up and after a
// break: every prefix of real sentences, decoded with every kind, must either give a
// finite fix or the N/A texts.
TEST(DecoderRobustness, EveryPrefixOfEveryKindIsSafe)
{
    // The last line holds text that a number parser may turn into infinity or NaN, such as 1e999,
    // nan and -inf, and a satellite count too large for a 32-bit int.
    const std::vector<std::string> lines = {
        EXAMPLE_GGA,
        "$PASHR,POS,1,09,140512.00,4336.59401,N,07936.64032,W,142.53,,215.3,000.4,+000.1,1.8,0.9,1.5,1.2,BQ00*25",
        "$GPLLK,113616.00,041006,764413.024,M,3298212.728,M,3,08,1.2,1171.140,M*20",
        "$PTNL,GGK,172814.00,071296,3723.46587704,N,12202.26957864,W,3,06,1.7,EHT-6.777,M*4B",
        "$GPGGA,102030.00,5012.340,N,1250.670,E,4,87,12.345,100.000,F,-1.250,M,178.500,*5E",
        "$GPGLL,4336.5940,N,07936.6403,W,133524.00,A,D*7C",
        "$GPGGA,1e999,nan.0000,N,inf00.0000,W,9,99999999999,-inf,,,,,,*00",
    };
    SurveyConfig cfg;
    for (int coordinateDisplay : {0, 1}) {
        cfg.coordinateDisplay = coordinateDisplay;
        for (int kind = 0; kind < NMEA_DATA_KINDS; ++kind) {
            for (bool slam : {false, true}) {
                cfg.nmeaData = kind;
                cfg.pseudoGgaSlam = slam;
                // A new decoder for each combination keeps a zone chosen by one kind from reaching
                // the next. The lines share it, so each prefix also runs on the state that the
                // earlier ones left.
                PositionDecoder decoder;
                decoder.startRun(cfg);
                for (const std::string& line : lines) {
                    for (std::size_t length = 0; length <= line.size(); ++length) {
                        const PositionResult r = decoder.decodePosition(line.substr(0, length), cfg, 0);
                        const GpsFix& fix = decoder.fix();
                        if (r.valid) {
                            ASSERT_TRUE(std::isfinite(r.northing) && std::isfinite(r.easting))
                                << kind << ": " << line.substr(0, length);
                            ASSERT_TRUE(std::isfinite(r.timeOfDay));
                        } else {
                            ASSERT_EQ(r.texts.latitude, INVALID_POSITION_TEXT);
                        }
                        // Checked after refused lines too, because the dilution is kept from
                        // sentence to sentence and one infinite value could stay for the lines
                        // after it.
                        ASSERT_TRUE(std::isfinite(fix.dilution));
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace z31
