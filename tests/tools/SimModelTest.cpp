// The simulator's frames, sentences, walk and options, checked against the
// program's own decoders so the simulator speaks exactly what the program reads.
#include "SimEm31.h"
#include "SimField.h"
#include "SimNmea.h"
#include "SimOptions.h"
#include "SimWalker.h"

#include "config/SurveyConfig.h"
#include "gps/GpsLink.h"
#include "gps/NmeaReader.h"
#include "gps/PositionDecoder.h"
#include "instrument/Em31Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

using namespace z31;
using namespace z31::sim;

namespace {

// Round trip helper: the 12 characters before the carriage return go to the program's decoder, as
// readingFrame and batteryFrame return 13. The settings are the defaults, and a new ProfileSlots
// per call keeps anything the decoder leaves there from reaching the next frame.
Em31Reading decode(const std::string& frame)
{
    SurveyConfig cfg;
    ProfileSlots slots;
    return DecodeEm31Frame(std::string_view(frame).substr(0, 12), cfg, slots);
}

} // namespace

// Encodes a reading with readingFrame, checks the raw bytes, then decodes it and compares. The raw
// checks come first so that a failure shows whether the frame or its decoding is at odds with the
// expected values.
TEST(SimFrames, ReadingFramesDecodeToTheValueWithTheRightStatus)
{
    // The range is an expected result, not an input: readingFrame gets the two values, the dipole
    // and the marker, and must pick the range from the conductivity by itself.
    struct Case {
        double conductivity;
        double inphase;
        bool vertical;
        bool marker;
        int range;
    };
    const Case cases[] = {
        {7.3, 0.42, true, false, 10}, // 10 range: must not look like a battery frame
        {26.35, -1.7, true, false, 100}, {100.0, 0.3, true, false, 1000}, // the 100 range's full scale is 4000 counts: 100 needs 1000
        {99.9, 0.3, true, true, 100},    {150.0, 9.2, false, true, 1000}, {0.0, 0.0, false, false, 10},
        {-3.0, 24.0, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conductivity);
        const std::string frame = readingFrame(c.conductivity, c.inphase, c.vertical, c.marker);
        // 12 characters and the carriage return. This has to be an ASSERT, since the lines below
        // index up to frame[12].
        ASSERT_EQ(frame.size(), 13u);
        EXPECT_EQ(frame[0], 'T');
        EXPECT_EQ(frame[12], '\r');
        const unsigned status = static_cast<unsigned char>(frame[1]);
        EXPECT_EQ((status & STATUS_VERTICAL) != 0, c.vertical);
        EXPECT_EQ((status & STATUS_MARKER) != 0, c.marker);
        EXPECT_EQ(status & STATUS_BATTERY, 0u);
        // find gives the first match, so 12 also shows that neither the status byte nor a digit
        // position holds an earlier carriage return that would end the frame too soon.
        EXPECT_EQ(frame.find('\r'), 12u);

        const Em31Reading r = decode(frame);
        EXPECT_EQ(r.batteryFrame, 0);
        EXPECT_EQ(r.range, c.range);
        EXPECT_EQ(r.dipole, c.vertical ? 'V' : 'H');
        EXPECT_EQ(r.marker, c.marker ? 'M' : 'N');
        // Within half a count of the range's scale.
        EXPECT_NEAR(r.conductivity, c.conductivity, std::fabs(rangeScale(rangeCodeFor(c.conductivity))) / 2 + 1e-9);
        // Half of a 0.0025 step, the most that rounding to whole counts of that size can lose.
        // Unlike the conductivity's tolerance it does not depend on the range.
        EXPECT_NEAR(r.inphase, c.inphase, 0.00125 + 1e-9);
    }
}

// The first of the five characters is kept for the sign, so the limit is 9999 in both directions
// although five digits could hold more: 123456 becomes 09999, not 99999.
TEST(SimFrames, ValuesBeyondFiveCharactersAreClamped)
{
    EXPECT_EQ(fiveCharCount(0), "00000");
    EXPECT_EQ(fiveCharCount(-120), "-0120");
    EXPECT_EQ(fiveCharCount(4000), "04000");
    EXPECT_EQ(fiveCharCount(-123456), "-9999");
    EXPECT_EQ(fiveCharCount(123456), "09999");
    const std::string frame = readingFrame(5000.0, -400.0, true, false);
    ASSERT_EQ(frame.size(), 13u);
    // Counts have the opposite sign to the values. 5000.0 runs into the lower limit and gives
    // -9999, -400.0 runs into the upper one and gives 09999; joined, they fill characters 2 to 11.
    // A change of sign in the encoder alone would turn the decoded readings around.
    EXPECT_EQ(frame.substr(2, 10), "-999909999");
}

// A battery frame has the layout of a reading frame, with the two levels in the places of
// conductivity and inphase; the status character tells them apart. The decoder therefore returns
// the levels in r.conductivity and r.inphase, and the dipole must still come through.
TEST(SimFrames, BatteryFrameCarriesTheTwoLevels)
{
    const std::string frame = batteryFrame(12.4, 11.9, true);
    ASSERT_EQ(frame.size(), 13u);
    EXPECT_EQ(frame[1], '3'); // the instrument's battery status with the vertical dipole
    const Em31Reading r = decode(frame);
    EXPECT_EQ(r.batteryFrame, 1);
    EXPECT_NEAR(r.conductivity, 12.4, 0.00125 + 1e-9);
    EXPECT_NEAR(r.inphase, 11.9, 0.00125 + 1e-9);
    EXPECT_EQ(decode(batteryFrame(12.4, 11.9, false)).dipole, 'H');
}

TEST(SimFrames, AnyTwoBytesAreAnsweredWithOK)
{
    // 0.5 is the longest wait in seconds for the second byte of a pair. The times are passed to
    // feed by the caller, so the test needs no real waiting.
    CommandListener listener(0.5);
    const std::uint8_t h = 'H';
    const std::uint8_t x = 'X';
    EXPECT_EQ(listener.feed(&h, 1, 10.0), "");
    EXPECT_EQ(listener.feed(&x, 1, 10.04), "OK");
    // A lone byte is forgotten when its partner is late.
    EXPECT_EQ(listener.feed(&h, 1, 20.0), "");
    // X comes 1.0 s after H, beyond the 0.5 s limit, so H is dropped and X becomes the first byte
    // of a new pair. The H at 21.1 is 0.1 s behind it and completes that pair.
    EXPECT_EQ(listener.feed(&x, 1, 21.0), "");
    EXPECT_EQ(listener.feed(&h, 1, 21.1), "OK");
    const std::uint8_t four[] = {'A', 'B', 'C', 'D'};
    // One call can complete several pairs: AB and CD get an OK each, joined in one reply.
    EXPECT_EQ(listener.feed(four, 4, 30.0), "OKOK");
    // One pair at 10.04, one at 21.1 and two at 30.0; the H dropped at 21.0 does not count.
    EXPECT_EQ(listener.commandsAnswered(), 4u);
}

TEST(SimNmea, ChecksumAndSentenceForm)
{
    const std::string body = "GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0";
    EXPECT_EQ(nmeaChecksum(body), 0x30);
    EXPECT_EQ(nmeaSentence(body), "$" + body + "*30\r\n");
    // The second argument is XORed into the checksum to spoil it on purpose: 0x30 ^ 0x0F = 0x3F.
    // The body itself stays intact.
    EXPECT_EQ(nmeaSentence(body, 0x0F), "$" + body + "*3F\r\n");
}

TEST(SimNmea, FieldTexts)
{
    // Starts as a character that is no hemisphere, so a call that fails to set it is noticed.
    char h = '?';
    EXPECT_EQ(nmeaLatitude(45.5, h), "4530.00000000");
    EXPECT_EQ(h, 'N');
    EXPECT_EQ(nmeaLatitude(-33.25, h), "3315.00000000");
    EXPECT_EQ(h, 'S');
    // Longitude has three digits of degrees where latitude has two: 75.696 is 75 degrees and 0.696
    // * 60 = 41.76 minutes, written 07541.76. The sign goes into the hemisphere letter alone.
    EXPECT_EQ(nmeaLongitude(-75.696, h), "07541.76000000");
    EXPECT_EQ(h, 'W');
    EXPECT_EQ(nmeaLongitude(7.5, h), "00730.00000000");
    EXPECT_EQ(h, 'E');
    // Minutes that round up to 60 carry into the degrees.
    EXPECT_EQ(nmeaLatitude(45.9999999999999, h), "4600.00000000");
    // 3723.456 s is 1 h 2 min 3.456 s, rounded to hundredths.
    EXPECT_EQ(nmeaTime(3723.456), "010203.46");
    // Rounding gives 86400.00 s, which must wrap to midnight. Rounding the seconds after splitting
    // off hours and minutes would print 60.00 seconds instead.
    EXPECT_EQ(nmeaTime(86399.999), "000000.00");
}

// Feeds one epoch of each kind through the program's NMEA reader and fix decoder.
TEST(SimNmea, EpochsPassTheProgramsReaderAndDecodeToTheWalk)
{
    const SimWalker walker;
    const Geodetic origin{45.3876, -75.6960};
    for (const NmeaKind& kind : nmeaKinds()) {
        // The GGA kinds here; every kind with its own field map in SimKindsTest.
        if (kind.kind > 1)
            continue;
        SCOPED_TRACE(kind.name);
        SurveyConfig cfg;
        // Tells the program which kind to expect. It must be set before the reader's settings are
        // made from cfg below.
        cfg.nmeaData = kind.kind;
        GpsLink link;
        std::atomic<RunMode> runMode{RunMode::Auto};
        std::vector<std::string> positions;
        std::vector<std::string> dops;
        NmeaReaderHooks hooks;
        // The hooks hold references to positions and dops. Both vectors are declared before the
        // reader, so they outlive it.
        hooks.positionHandler = [&](std::string s, Tick) { positions.push_back(std::move(s)); };
        hooks.dopHandler = [&](std::string s, Tick) { dops.push_back(std::move(s)); };
        NmeaReader reader(link, runMode, NmeaReaderSettings::fromConfig(cfg), hooks);
        reader.start(0);

        std::vector<SimFix> fixes;
        for (int epoch = 0; epoch < 4; ++epoch) {
            // Epochs at 17, 18, 19 and 20 s of the walk, with ticks 1000 to 4000 below: 1000 ticks
            // for a simulated second.
            const double t = 17.0 + epoch * 1.0;
            fixes.push_back(receiverFix(walker, origin, t, 45000.0));
            // All sentences of an epoch go in as one block, so the reader has to find the sentence
            // boundaries itself.
            std::string bytes;
            for (const std::string& body : kind.epochBodies(fixes.back(), {}))
                bytes += nmeaSentence(body);
            reader.feed(bytes, static_cast<Tick>(1000 + epoch * 1000));
        }
        const NmeaReaderStats stats = reader.stats();
        EXPECT_EQ(stats.rejected(), 0u);
        ASSERT_EQ(positions.size(), 4u);
        // Kind 0 sends a GSA with its GGA, so four epochs give four dilution sentences; kind 1
        // sends none.
        EXPECT_EQ(dops.size(), kind.kind == 0 ? 4u : 0u);

        // One decoder takes all four sentences in order, after startRun, as in a survey run. Its
        // fix() holds the latest result, so it is compared before the next sentence is decoded.
        PositionDecoder decoder;
        decoder.startRun(cfg);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const PositionResult r = decoder.decodePosition(positions[i], cfg, 0);
            EXPECT_TRUE(r.valid);
            EXPECT_TRUE(r.maskMet);
            // The program reads at most eight characters of minutes (5 decimals, ~2 cm).
            EXPECT_NEAR(decoder.fix().latitude, fixes[i].position.latitude, 2e-7);
            EXPECT_NEAR(decoder.fix().longitude, fixes[i].position.longitude, 2e-7);
            EXPECT_EQ(decoder.fix().satellites, fixes[i].satellites);
            EXPECT_EQ(decoder.fix().quality, fixes[i].quality);
            // Seconds since midnight, 45017 for the first epoch. Sentence times have two decimals,
            // so rounding can shift them by 0.005 s.
            EXPECT_NEAR(r.timeOfDay, std::fmod(45000.0 + 17.0 + i, 86400.0), 0.006);
        }
        if (kind.kind == 0) {
            // The last GSA belongs to the last epoch, hence fixes.back(). The tolerance is half of
            // the last digit of a dilution printed with one decimal.
            const DilutionResult d = decoder.decodeDilution(dops.back());
            EXPECT_TRUE(d.decoded);
            EXPECT_NEAR(decoder.fix().dilution, fixes.back().pdop, 0.05 + 1e-9);
        }
    }
}

TEST(SimNmea, CorruptedChecksumIsRejectedByTheProgram)
{
    SurveyConfig cfg;
    GpsLink link;
    std::atomic<RunMode> runMode{RunMode::Auto};
    NmeaReader reader(link, runMode, NmeaReaderSettings::fromConfig(cfg));
    reader.start(0);
    // One body serves all five sentences, so the checksum is the only thing that differs between
    // the refused and the accepted ones. The four masks are non-zero and so do change it.
    const std::string body = ggaBody(receiverFix(SimWalker(), {45.0, -75.0}, 3.0, 0.0));
    for (unsigned mask : {0x01u, 0x10u, 0x80u, 0xFFu})
        reader.feed(nmeaSentence(body, static_cast<std::uint8_t>(mask)), 10);
    // The correct sentence comes last to show that the reader still accepts input after four
    // rejections.
    reader.feed(nmeaSentence(body), 20);
    EXPECT_EQ(reader.stats().rejectedBadChecksum, 4u);
    EXPECT_EQ(reader.stats().accepted, 1u);
}

TEST(SimNmea, QualityVariesLikeAFieldReceiver)
{
    const SimWalker walker;
    std::vector<int> seen;
    for (double t = 0.0; t < 300.0; t += 1.0) {
        const SimFix f = receiverFix(walker, {45.0, -75.0}, t, 0.0);
        seen.push_back(f.quality);
        EXPECT_GE(f.satellites, 5);
        EXPECT_GT(f.hdop, 0.0);
        // PDOP combines the horizontal and vertical parts as a root of squares, so it cannot be
        // below HDOP.
        EXPECT_GE(f.pdop, f.hdop);
    }
    // These three qualities must turn up somewhere in the 300 samples; others may occur too.
    for (int q : {2, 4, 5})
        EXPECT_NE(std::find(seen.begin(), seen.end(), q), seen.end()) << q;
}

// --gps-poor: the same place, but a fix the program's default warning mask refuses.
TEST(SimNmea, APoorFixFailsTheDefaultMask)
{
    const SurveyConfig cfg; // mask on: DGPS, at most 4.0 dilution, at least 5 satellites
    for (const bool poor : {false, true}) {
        SCOPED_TRACE(poor ? "poor" : "as usual");
        SimFix fix = receiverFix(SimWalker(), {45.0, -75.0}, 10.0, 0.0);
        if (poor)
            makePoorFix(fix);
        PositionDecoder decoder;
        decoder.startRun(cfg);
        const PositionResult r = decoder.decodePosition(nmeaSentence(ggaBody(fix)), cfg, 0);
        // Validity and the mask are separate results: a poor fix still decodes as a valid
        // position, and only maskMet turns false.
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.maskMet, !poor);
    }
}

TEST(SimWalk, BackAndForthLinesAtWalkingSpeed)
{
    const SimWalker walker;
    const SimWalker::Pattern& p = walker.pattern();
    constexpr double PI = 3.14159265358979323846;
    // Half the spacing, so that a half circle starting on one line ends exactly on its neighbour.
    const double radius = p.lineSpacing / 2.0;
    // A line and the half circle onto the next.
    const double lineTime = (p.lineLength + PI * radius) / p.speed;
    // Northbound on even lines, southbound on odd ones, one spacing apart.
    EXPECT_EQ(walker.at(lineTime * 0.5).heading, 0.0);
    EXPECT_EQ(walker.at(lineTime * 1.5).heading, 180.0);
    EXPECT_NEAR(walker.at(lineTime * 1.5).east, p.lineSpacing, 1e-9);
    // After a sweep of the block the lines step back west, each turn onto the neighbouring line.
    EXPECT_NEAR(walker.at(lineTime * (p.lineCount - 0.5)).east, (p.lineCount - 1) * p.lineSpacing, 1e-9);
    // With five lines the columns run 0, 1, 2, 3, 4, 3, 2, 1, 0, 1: the outer lines are not walked
    // twice in a row. Line count 5 thus gives column 3 here, then column 0 at index 8 and column 1
    // at index 9.
    EXPECT_NEAR(walker.at(lineTime * (p.lineCount + 0.5)).east, (p.lineCount - 2) * p.lineSpacing, 1e-9);
    EXPECT_NEAR(walker.at(lineTime * (2 * p.lineCount - 1.5)).east, 0.0, 1e-9);
    EXPECT_NEAR(walker.at(lineTime * (2 * p.lineCount - 0.5)).east, p.lineSpacing, 1e-9);

    // The turns: half circles beyond the line ends, the heading along them.
    struct TurnPoint {
        double seconds;
        double east, north, heading;
    };
    const double L = p.lineLength, s = p.lineSpacing, turnTime = PI * radius / p.speed;
    const double lastEast = (p.lineCount - 1) * s;
    // A half circle at the north end has its centre at (s / 2, L). A quarter of the way round, the
    // walker is 45 degrees up from its western end, hence the square roots of 0.5. On the last
    // line the parity decides the end: lines count from 0 and even ones run north, so an odd count
    // finishes in the north.
    const TurnPoint turns[] = {
        {p.lineLength / p.speed + turnTime / 2, s / 2, L + radius, 90.0}, // north end, going east
        {p.lineLength / p.speed + turnTime / 4, s / 2 - radius * std::sqrt(0.5), L + radius * std::sqrt(0.5), 45.0},
        {lineTime + p.lineLength / p.speed + turnTime / 2, 1.5 * s, -radius, 90.0}, // south end, going east
        {lineTime * (p.lineCount - 1) + p.lineLength / p.speed + turnTime / 2,      // the sweep's last line
         lastEast - s / 2, (p.lineCount % 2 == 1 ? L + radius : -radius), 270.0},   // ends westward
    };
    for (const TurnPoint& t : turns) {
        SCOPED_TRACE(t.seconds);
        const WalkPoint w = walker.at(t.seconds);
        EXPECT_TRUE(w.turning);
        // In a turn alongLine starts again from zero at the line's end. The expected value is the
        // distance walked, less the completed lines with their turns, less the current line;
        // halfway through a turn that is PI * radius / 2.
        EXPECT_NEAR(w.alongLine, t.seconds * p.speed - std::floor(t.seconds / lineTime) * (L + PI * radius) - L, 1e-6);
        EXPECT_NEAR(w.east, t.east, 1e-6);
        EXPECT_NEAR(w.north, t.north, 1e-6);
        EXPECT_NEAR(w.heading, t.heading, 1e-6);
    }

    const double step = 0.05;
    WalkPoint last = walker.at(0.0);
    // A full sweep there and back takes 2 * lineCount - 2 lines, so this runs past it into the
    // next one and covers the turns at both sides of the block.
    for (double t = step; t < lineTime * 2.2 * p.lineCount; t += step) {
        const WalkPoint w = walker.at(t);
        const double moved = std::hypot(w.east - last.east, w.north - last.north);
        // A straight chord cannot be longer than the path walked, so this limit holds in the turns
        // as well. The lower limit leaves 1% for the chord cutting the curve; 6 cm on a 50 cm
        // radius loses under 0.1%.
        ASSERT_LE(moved, p.speed * step + 1e-9) << t;
        ASSERT_GE(moved, p.speed * step * 0.99) << t; // no jumps and no stops, also at the line ends
        // The heading is the direction of travel (within what a 6 cm chord
        // turns by where a line meets a half circle of 50 cm).
        const WalkPoint mid = walker.at(t - step / 2);
        // East comes first in atan2 to give a compass bearing, clockwise from north, instead of
        // the mathematical angle from east.
        const double travelled = std::atan2(w.east - last.east, w.north - last.north) * 180.0 / PI;
        // Folds the difference into -180 to 180, so that 359.9 against 0 counts as 0.1 degrees and
        // not as nearly a full turn.
        const double off = std::remainder(travelled - mid.heading, 360.0);
        ASSERT_LT(std::fabs(off), 1.5) << t;
        if (w.turning) {
            ASSERT_LT(w.alongLine, PI * radius + 1e-9) << t;
        } else {
            // On a line: its column, within its ends.
            ASSERT_NEAR(std::remainder(w.east, s), 0.0, 1e-9) << t;
            ASSERT_GE(w.north, 0.0);
            ASSERT_LE(w.north, p.lineLength);
            ASSERT_LE(w.alongLine, p.lineLength);
        }
        ASSERT_GE(w.north, -radius - 1e-9);
        ASSERT_LE(w.north, p.lineLength + radius + 1e-9);
        ASSERT_GE(w.east, -1e-9);
        ASSERT_LE(w.east, lastEast + 1e-9);
        last = w;
    }
}

TEST(SimWalk, SquarePatternSweepsTheSquareInTheTimeGiven)
{
    constexpr double PI = 3.14159265358979323846;
    struct Case {
        double side, seconds;
    };
    for (const Case c : {Case{40, 3600}, Case{100, 200}, Case{100, 40}, Case{200, 3600}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.side) + " m in " + std::to_string(c.seconds) + " s");
        const SimWalker::Pattern p = SimWalker::squarePattern(c.side, c.seconds);
        // With fewer than two lines the spacing, side / (lineCount - 1), would have no meaning.
        ASSERT_GE(p.lineCount, 2);
        EXPECT_NEAR(p.lineSpacing * (p.lineCount - 1), c.side, 1e-9);
        // The lines and the half circles between them fit in the walk, one more line does not.
        const double walked = p.speed * c.seconds;
        // The spacings add up to the side, so the half circles total PI * side / 2 whatever the
        // line count. Eleven lines over 100 m make 1100 + 157.1 = 1257.1 m.
        const double sweep = p.lineCount * c.side + (p.lineCount - 1) * PI * p.lineSpacing / 2.0;
        EXPECT_LE(sweep, walked * (1 + 1e-9));
        if (p.speed > 1.2 + 1e-9 && p.speed < 5.0 - 1e-9)
            EXPECT_NEAR(sweep, walked, 1e-6); // towed just fast enough
        // At 1.2 m/s, 3600 s is 4320 m. That holds 106 lines of 40 m (4240 + 62.8 = 4302.8 m) but
        // not 107 (4342.8 m).
        EXPECT_GT(sweep + c.side + PI * p.lineSpacing / 2.0, walked);
        // Walked at 1.2 m/s while that gives lines at most a tenth of the side apart.
        if (p.speed <= 1.2 + 1e-9)
            EXPECT_LE(p.lineSpacing, c.side / 10.0 + 1e-9);
        // Above 5 m/s the pattern must be down to its minimum of two lines. The 100 m square in 40
        // s is such a case: two lines and a turn are 357.1 m, which takes 8.9 m/s.
        EXPECT_TRUE(p.speed <= 5.0 + 1e-9 || p.lineCount == 2) << p.speed;
    }
}

TEST(SimWalk, SentencesGiveTheAntennaWhereTheOffsetPutsIt)
{
    const SimWalker walker;
    const SimWalker::Pattern& p = walker.pattern();
    const Geodetic origin{45.0, -75.0};
    const AntennaOffset antenna{0.4, 1.5}; // right of the direction of travel, ahead
    constexpr double PI = 3.14159265358979323846;
    const double lineTime = (p.lineLength + PI * p.lineSpacing / 2.0) / p.speed;
    struct Case {
        const char* name;
        double seconds;
        double dEast, dNorth; // antenna minus walker
    };
    // The offset turns with the heading: east gets right * cos + ahead * sin, north gets ahead *
    // cos - right * sin. Heading east (90 degrees), 0.4 right and 1.5 ahead become 1.5 east and
    // 0.4 south. The third time is the middle of the first turn, where the heading is exactly 90.
    const Case cases[] = {
        {"northbound", lineTime * 0.5, 0.4, 1.5},
        {"southbound", lineTime * 1.5, -0.4, -1.5},
        {"heading east in the turn", p.lineLength / p.speed + PI * p.lineSpacing / 4.0 / p.speed, 1.5, -0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkPoint w = walker.at(c.seconds);
        const SimFix fix = receiverFix(walker, origin, c.seconds, 0.0, antenna);
        EXPECT_NEAR(fix.east - w.east, c.dEast, 1e-9);
        EXPECT_NEAR(fix.north - w.north, c.dNorth, 1e-9);
        // Degrees worked out from the expected metres, so a fix whose position ignored the offset
        // would fail even with correct east and north.
        const Geodetic g = localToGeodetic(origin, w.east + c.dEast, w.north + c.dNorth);
        EXPECT_NEAR(fix.position.latitude, g.latitude, 1e-12);
        EXPECT_NEAR(fix.position.longitude, g.longitude, 1e-12);
        // Without an offset the sentences give the walker.
        const SimFix plain = receiverFix(walker, origin, c.seconds, 0.0);
        EXPECT_NEAR(plain.east, w.east, 1e-12);
        EXPECT_NEAR(plain.north, w.north, 1e-12);
    }
}

// The last check is 100 / 78846.8 = 0.00127 degrees east of 179.9999. That is 180.00117, which has
// to come back as -179.99883; the tolerance of 1e-4 is small against the step.
TEST(SimWalk, LocalMetresToDegrees)
{
    const Geodetic origin{45.0, -75.0};
    // Around 45 degrees north a degree of latitude spans 111132.954 m of the
    // WGS84 meridian (44.5 to 45.5 degrees) and a degree of longitude 78846.8 m.
    EXPECT_NEAR(localToGeodetic(origin, 0.0, 111132.954).latitude, 46.0, 1e-4);
    EXPECT_NEAR(localToGeodetic(origin, 0.0, -111132.954).latitude, 44.0, 1e-4);
    EXPECT_NEAR(localToGeodetic(origin, 78846.8, 0.0).longitude, -74.0, 1e-5);
    // Across the antimeridian the longitude wraps.
    EXPECT_NEAR(localToGeodetic({45.0, 179.9999}, 100.0, 0.0).longitude, -179.9988, 1e-4);
}

TEST(SimField, ShowsStructureOverTheBlock)
{
    // Start values outside the field's expected limits, so the first sample replaces them. The
    // block is sampled at 81 by 81 points, half a metre apart.
    double minC = 1e9, maxC = -1e9, maxI = -1e9;
    for (double e = 0.0; e <= 40.0; e += 0.5)
        for (double n = 0.0; n <= 40.0; n += 0.5) {
            const FieldValue v = fieldAt(e, n);
            minC = std::min(minC, v.conductivity);
            maxC = std::max(maxC, v.conductivity);
            maxI = std::max(maxI, v.inphase);
        }
    EXPECT_GE(minC, 2.0);
    EXPECT_LE(maxC, 100.0);
    // Guards against a field that stays within its limits but is nearly flat, which would show
    // nothing on a map.
    EXPECT_GT(maxC - minC, 40.0);
    EXPECT_GT(maxI, 5.0); // the pipe
    // Smooth: neighbouring half-metre points never differ by a jump.
    for (double e = 0.0; e < 40.0; e += 0.5)
        EXPECT_LT(std::fabs(fieldAt(e + 0.5, 20.0).conductivity - fieldAt(e, 20.0).conductivity), 10.0);
}

TEST(SimOptionsTest, ParsesGoodAndRefusesBadInput)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Many rows come in pairs around a limit, such as a GPS rate of 20 and 21. Others cover the
    // --name=value form, repeated silences, two devices on one port, and options that exclude each
    // other, such as --replay with --gps-poor. A new option needs at least one row of each
    // outcome.
    const Case cases[] = {
        {{}, true},
        {{"--instrument-port", "4", "--gps-port=6"}, true},
        {{"--instrument-port", "0"}, false},
        {{"--instrument-port", "4x"}, false},
        {{"--instrument-port", "5", "--gps-port", "5"}, false},
        {{"--dipole", "H"}, true},
        {{"--dipole", "X"}, false},
        {{"--gps-rate", "20"}, true},
        {{"--gps-rate", "21"}, false},
        {{"--gps-rate", "0"}, false},
        {{"--gps-kind", "1"}, true},
        {{"--gps-kind", "9"}, false},
        {{"--origin", "-33.9,18.4"}, true},
        {{"--origin", "91,0"}, false},
        {{"--origin", "45"}, false},
        {{"--em31-silence", "2:3", "--em31-silence", "10:1"}, true},
        {{"--gps-silence", "2"}, false},
        {{"--em31-unplug", "10:6"}, true},
        {{"--em31-unplug", "10:-6"}, false},
        {{"--gps-silence", "2:0"}, false},
        {{"--gps-poor", "20:8"}, true},
        {{"--gps-poor", "20"}, false},
        {{"--replay", "F", "--gps-poor", "20:8"}, false},
        {{"--bad-checksum", "12.5", "--garbage", "100"}, true},
        {{"--bad-checksum", "101"}, false},
        {{"--duration", "5"}, true},
        {{"--duration", "-1"}, false},
        {{"--duration"}, false},
        {{"--antenna-offset", "-0.3:1.2"}, true},
        {{"--antenna-offset", "0.5"}, false},
        {{"--antenna-offset", "1:x"}, false},
        {{"--antenna-offset", "nan:0"}, false},
        {{"--antenna-offset", "0:250"}, false},
        {{"--write", "F", "--positions", "5", "--antenna-offset", "0:1"}, true},
        {{"--seed", "42"}, true},
        {{"--seed", "x"}, false},
        {{"--frobnicate"}, false},
    };
    for (const Case& c : cases) {
        // Owns the text that argv points into. It must be complete before the pointers are taken,
        // because a later insertion could move the strings.
        std::vector<std::string> storage{"sim"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        SimOptions o;
        std::string error;
        const bool ok = parseSimOptions(static_cast<int>(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, c.ok) << (c.args.empty() ? std::string("(none)") : c.args[0]) << ": " << error;
        // A refusal must come with a message, and a success must leave the message empty.
        EXPECT_EQ(error.empty(), ok);
    }

    std::vector<std::string> storage{
        "sim",          "--dipole", "H", "--gps-rate",        "5", "--em31-silence",   "2:3",
        "--duration=7", "--seed",   "9", "--instrument-port", "8", "--antenna-offset", "-0.3:1.25"};
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    EXPECT_FALSE(o.vertical);
    EXPECT_EQ(o.gpsRate, 5.0);
    ASSERT_EQ(o.em31Silences.size(), 1u);
    // 2:3 is a start and a length, not an end: the silence runs from 2 s up to but not including 5
    // s.
    EXPECT_TRUE(o.em31Silences[0].covers(2.0));
    EXPECT_TRUE(o.em31Silences[0].covers(4.99));
    EXPECT_FALSE(o.em31Silences[0].covers(5.0));
    // The fallbacks here differ from the expected values, so an option that was not stored fails
    // the comparison instead of passing by chance.
    EXPECT_EQ(o.duration.value_or(0.0), 7.0);
    EXPECT_EQ(o.seed.value_or(0), 9u);
    EXPECT_EQ(o.instrumentCom.value_or(0), 8);
    // The GPS port was not given and must stay unset, so that the rest of the program can tell it
    // from a chosen one.
    EXPECT_FALSE(o.gpsCom.has_value());
    // The text is right:ahead, in that order; a negative first number puts the antenna to the
    // left.
    EXPECT_EQ(o.antennaOffset.right, -0.3);
    EXPECT_EQ(o.antennaOffset.ahead, 1.25);
}
