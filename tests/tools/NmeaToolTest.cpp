// z31 nmea over real receiver captures, hand-made sentences and noise: the
// counts of tests/data/nmea/README.md, the columns of a worked example, the
// rows of rejected and held-back position sentences, the 910 ms rule against
// --all, and bad input that must never bring it down.
#include "NmeaChecksum.h"
#include "Z31Nmea.h"

#include "gps/Utm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace z31::test;

namespace {

class NmeaTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("z31-nmea-test-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    fs::path home_;
};

// The columns a position not handed on leaves empty.
const char* const DECODED_COLUMNS[] = {"valid", "latitude",       "longitude",      "northing", "easting",
                                       "units", "zone",           "satellites",     "quality",  "dilution",
                                       "mask",  "latitude_field", "longitude_field"};

bool decodedColumnsEmpty(const std::map<std::string, std::string>& row)
{
    for (const char* name : DECODED_COLUMNS) {
        const auto it = row.find(name);
        if (it == row.end() || !it->second.empty())
            return false;
    }
    return true;
}

std::uint64_t rowsWith(const NmeaRun& run, const std::string& status, const std::string& reason)
{
    std::uint64_t n = 0;
    for (const auto& row : run.rows)
        if (row.at("status") == status && row.at("reason") == reason)
            ++n;
    return n;
}

std::string withChecksum(const std::string& body) { return z31::test::withNmeaChecksum(body) + "\r\n"; }

// The second table of tests/data/nmea/README.md, row by row, and from its
// first table the sentences of the kind (a row each, accepted or rejected).
struct CaptureCase {
    const char* file;
    int kind;
    std::uint64_t lines, accepted, notDollar, noStar, badChecksum, positions, sentences;
};

const CaptureCase CAPTURES[] = {
    {"gpsd_nmea-rtk.log", 1, 244, 244, 0, 0, 0, 122, 122},
    {"gpsd_ublox-zed-f9p-nmea.log", 1, 1015, 1015, 0, 0, 0, 29, 29},
    {"gpsd_ac12_binary.log", 1, 472, 279, 34, 124, 35, 31, 31},
    {"gpsd_ac12_binary.log", 2, 472, 279, 34, 124, 35, 31, 31},
    // Six of its 16 GGA sentences carry a wrong checksum.
    {"gpsd_gp-320fw-2019-04-07-coldboot.log", 1, 134, 92, 2, 5, 35, 10, 16},
    {"gpsd_quectel-l76k-dual.log", 1, 2638, 1950, 380, 171, 137, 130, 130},
    {"gpsd_sounder.log", 1, 244, 244, 0, 0, 0, 0, 0},
    {"gpsd_sounder.log", 5, 244, 244, 0, 0, 0, 122, 122},
};

} // namespace

TEST_F(NmeaTool, RealCapturesRunToTheEndWithTheReadmeCounts)
{
    for (const CaptureCase& c : CAPTURES) {
        SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind));
        const fs::path file = fs::path(Z31_TEST_DATA) / "nmea" / c.file;
        for (bool all : {false, true}) {
            QStringList args{"--kind", QString::number(c.kind), QString::fromStdString(file.string())};
            if (all)
                args.prepend("--all");
            const NmeaRun run = runNmea(args, home_);
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(run.count("bytes"), fs::file_size(file));
            EXPECT_EQ(run.count("lines completed"), c.lines);
            EXPECT_EQ(run.count("accepted"), c.accepted);
            EXPECT_EQ(run.count("rejected, not $"), c.notDollar);
            EXPECT_EQ(run.count("rejected, no *"), c.noStar);
            EXPECT_EQ(run.count("rejected, bad checksum"), c.badChecksum);
            EXPECT_EQ(run.count("accepted position sentences"), c.positions);
            // One row for every position sentence: decoded when handed on (--all
            // hands on every one), empty when held back or rejected.
            EXPECT_EQ(run.positions.size(), run.count("positions handed on"));
            if (all)
                EXPECT_EQ(run.count("positions handed on"), c.positions);
            else
                EXPECT_LE(run.count("positions handed on"), c.positions);
            EXPECT_EQ(rowsWith(run, "accepted", "not handed on (910 ms)"),
                      c.positions - run.count("positions handed on"));
            EXPECT_LE(rowsWith(run, "rejected", "not $"), c.notDollar);
            EXPECT_LE(rowsWith(run, "rejected", "no *"), c.noStar);
            EXPECT_LE(rowsWith(run, "rejected", "bad checksum"), c.badChecksum);
            std::uint64_t accepted = 0;
            for (const auto& row : run.rows) {
                ASSERT_EQ(row.size(), run.header.size());
                if (row.at("status") == "accepted")
                    ++accepted;
                if (row.at("reason") != "handed on") {
                    EXPECT_TRUE(decodedColumnsEmpty(row));
                }
            }
            EXPECT_EQ(accepted, c.positions);
            EXPECT_EQ(run.rows.size(), c.sentences);
        }
    }
}

// A receiver at 10 Hz: the live rule hands on about one a second of the
// bytes' time, --all every one; and the fixes themselves decode as the
// receiver sent them.
TEST_F(NmeaTool, RtkCaptureDecodesAndTheRuleThinsIt)
{
    const fs::path file = fs::path(Z31_TEST_DATA) / "nmea" / "gpsd_nmea-rtk.log";
    const NmeaRun all = runNmea({"--kind", "1", "--all", QString::fromStdString(file.string())}, home_);
    ASSERT_EQ(all.exitCode, 0) << all.errors;
    ASSERT_EQ(all.positions.size(), 122u);
    // First sentence: $GNGGA,132819.60,4134.49795459,N,09345.03431408,W,2,10,0.9,...
    const auto& first = all.positions.front();
    EXPECT_EQ(first.at("time"), "13:28:19.60");
    EXPECT_EQ(first.at("valid"), "valid");
    // The minutes are cut to their first 8 characters (34.49795, about 2 cm).
    EXPECT_NEAR(std::stod(first.at("latitude")), 41 + 34.49795 / 60, 1e-9);
    EXPECT_NEAR(std::stod(first.at("longitude")), -(93 + 45.03431 / 60), 1e-9);
    EXPECT_EQ(first.at("zone"), "15");
    EXPECT_EQ(first.at("satellites"), "10");
    EXPECT_EQ(first.at("quality"), "DGPS");
    EXPECT_EQ(first.at("dilution"), "0.9");
    EXPECT_EQ(all.count("valid fixes"), 122u);

    const NmeaRun live = runNmea({"--kind", "1", QString::fromStdString(file.string())}, home_);
    ASSERT_EQ(live.exitCode, 0) << live.errors;
    // 22083 bytes at 9600 baud are 23 s of line time: about 23 positions.
    EXPECT_GE(live.positions.size(), 20u);
    EXPECT_LE(live.positions.size(), 27u);
}

// The worked example of the position handler (the sentence of the receiver
// manual with its checksum made right): every column as the program decodes it.
TEST_F(NmeaTool, ColumnsOfTheWorkedExample)
{
    const std::string gga = withChecksum("GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,");
    const NmeaRun run = runNmea({"--kind", "1", "-"}, home_, QByteArray::fromStdString(gga));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.positions.size(), 1u) << run.output;
    const auto& p = run.positions[0];
    EXPECT_EQ(p.at("time"), "13:35:24.00");
    EXPECT_NEAR(std::stod(p.at("latitude")), 43.6099, 1e-9);
    EXPECT_NEAR(std::stod(p.at("longitude")), -79.610671667, 1e-8);
    EXPECT_EQ(p.at("zone"), "17");
    // 612115.91 / 4829484.45 for the rounded -79.610672 of the worked example;
    // the sentence's -79.61067167 lies 2.6 cm further east.
    int zone = z31::NO_UTM_ZONE;
    const z31::UtmPoint utm = z31::geodeticToUtm(43.6099, -(79 + 36.6403 / 60), zone, false);
    EXPECT_NEAR(utm.easting, 612115.91 + 0.026, 0.005);
    EXPECT_NEAR(std::stod(p.at("easting")), utm.easting, 0.0005);
    EXPECT_NEAR(std::stod(p.at("northing")), utm.northing, 0.0005);
    EXPECT_EQ(p.at("units"), "m");
    EXPECT_EQ(p.at("satellites"), "11");
    EXPECT_EQ(p.at("quality"), "RTK8");
    EXPECT_EQ(p.at("dilution"), "2.0");
    EXPECT_EQ(p.at("mask"), "met");
    EXPECT_EQ(p.at("latitude_field"), "N43\u00b036'35.6400\"");
    EXPECT_EQ(p.at("longitude_field"), "W079\u00b036'38.4180\"");

    // In feet, with the UTM display.
    const NmeaRun feet =
        runNmea({"--kind", "1", "--map-units", "1", "--display", "1", "-"}, home_, QByteArray::fromStdString(gga));
    ASSERT_EQ(feet.positions.size(), 1u) << feet.output;
    EXPECT_NEAR(std::stod(feet.positions[0].at("easting")), utm.easting / 0.3048, 0.0005);
    EXPECT_EQ(feet.positions[0].at("units"), "ft");
    EXPECT_EQ(feet.positions[0].at("longitude_field"), "   612115.94 m");

    // The original *70 is wrong (the XOR is 74): rejected with kind 1, taken
    // unchecked by a plain pseudo-GGA, whose grid values are the tokens as sent.
    const std::string wrong = "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70\r\n";
    const NmeaRun rejected = runNmea({"--kind", "1", "-"}, home_, QByteArray::fromStdString(wrong));
    EXPECT_EQ(rejected.count("rejected, bad checksum"), 1u);
    EXPECT_TRUE(rejected.positions.empty());
    ASSERT_EQ(rejected.rows.size(), 1u) << rejected.output;
    EXPECT_EQ(rejected.rows[0].at("time"), "13:35:24.00");
    EXPECT_EQ(rejected.rows[0].at("status"), "rejected");
    EXPECT_EQ(rejected.rows[0].at("reason"), "bad checksum");
    EXPECT_TRUE(decodedColumnsEmpty(rejected.rows[0]));
    const NmeaRun pseudo = runNmea({"--kind", "7", "-"}, home_, QByteArray::fromStdString(wrong));
    ASSERT_EQ(pseudo.positions.size(), 1u) << pseudo.output;
    EXPECT_EQ(pseudo.positions[0].at("valid"), "valid");
    EXPECT_EQ(pseudo.positions[0].at("latitude"), "");
    EXPECT_NEAR(std::stod(pseudo.positions[0].at("northing")), 4336.594, 0.0005);
    EXPECT_NEAR(std::stod(pseudo.positions[0].at("easting")), 7936.6403, 0.0005);
}

// Every position sentence gets a row, rejected ones with the reason; lines
// that are not position sentences (the GSA, here with kind 1) get none.
TEST_F(NmeaTool, RejectedPositionSentencesGetARowWithTheReason)
{
    const std::string good = withChecksum("GPGGA,120000.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133");
    std::string badChecksum = withChecksum("GPGGA,120001.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133");
    char& digit = badChecksum[badChecksum.find('*') + 2];
    digit = digit == '0' ? '1' : '0';
    const std::string noStar = "$GPGGA,120002.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133\r\n";
    // The receiver's "$" lost on the line: the rest arrives as a line of its own.
    const std::string lostDollar =
        withChecksum("GPGGA,120003.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133").substr(1);
    const std::string stream =
        badChecksum + noStar + lostDollar + "$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*31\r\n" + good;

    struct Expected {
        const char* time;
        const char* status;
        const char* reason;
    };
    const Expected expected[] = {{"12:00:01.00", "rejected", "bad checksum"},
                                 {"12:00:02.00", "rejected", "no *"},
                                 {"12:00:03.00", "rejected", "not $"},
                                 {"12:00:00.00", "accepted", "handed on"}};
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "910 ms rule");
        QStringList args{"--kind", "1", "-"};
        if (all)
            args.prepend("--all");
        const NmeaRun run = runNmea(args, home_, QByteArray::fromStdString(stream));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.count("rejected, bad checksum"), 2u); // the GSA's too
        EXPECT_EQ(run.count("rejected, no *"), 1u);
        EXPECT_EQ(run.count("rejected, not $"), 1u);
        ASSERT_EQ(run.rows.size(), std::size(expected)) << run.output;
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(run.rows[i].at("time"), expected[i].time);
            EXPECT_EQ(run.rows[i].at("status"), expected[i].status);
            EXPECT_EQ(run.rows[i].at("reason"), expected[i].reason);
            EXPECT_EQ(decodedColumnsEmpty(run.rows[i]), i < 3);
        }
        EXPECT_EQ(run.rows[3].at("valid"), "valid");
        EXPECT_EQ(run.rows[3].at("satellites"), "12");
    }
}

TEST_F(NmeaTool, LiveRuleAgainstAll)
{
    // Five fixes back to back: 370 bytes, under 0.4 s of line time at 9600 baud.
    std::string stream;
    for (int i = 0; i < 5; ++i)
        stream += withChecksum("GPGGA,12000" + std::to_string(i) +
                               ".00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,"
                               "-34.1,M,1.0,0133");
    const NmeaRun live = runNmea({"--kind", "1", "-"}, home_, QByteArray::fromStdString(stream));
    EXPECT_EQ(live.count("accepted position sentences"), 5u);
    EXPECT_EQ(live.count("positions handed on"), 1u);
    EXPECT_EQ(live.positions.size(), 1u);
    // The four held back still get their rows, in order, undecoded.
    ASSERT_EQ(live.rows.size(), 5u);
    EXPECT_EQ(live.rows[0].at("reason"), "handed on");
    for (std::size_t i = 1; i < live.rows.size(); ++i) {
        EXPECT_EQ(live.rows[i].at("status"), "accepted");
        EXPECT_EQ(live.rows[i].at("reason"), "not handed on (910 ms)");
        EXPECT_EQ(live.rows[i].at("time"), "12:00:0" + std::to_string(i) + ".00");
        EXPECT_TRUE(decodedColumnsEmpty(live.rows[i]));
    }
    // At 300 baud a sentence takes 2.5 s of line time, so each is handed on.
    const NmeaRun slow = runNmea({"--kind", "1", "--baud", "300", "-"}, home_, QByteArray::fromStdString(stream));
    EXPECT_EQ(slow.count("positions handed on"), 5u);
    const NmeaRun all = runNmea({"--kind", "1", "--all", "-"}, home_, QByteArray::fromStdString(stream));
    EXPECT_EQ(all.count("positions handed on"), 5u);
    ASSERT_EQ(all.positions.size(), 5u);
    EXPECT_EQ(all.positions[4].at("time"), "12:00:04.00");
}

// Kind 0 takes its dilution from the GSA (PDOP) that precedes the next GGA.
TEST_F(NmeaTool, GsaDilutionWithKindZero)
{
    const std::string stream =
        withChecksum("GPGGA,120000.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133") +
        "$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*30\r\n" +
        withChecksum("GPGGA,120001.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133");
    const NmeaRun run = runNmea({"--kind", "0", "--all", "-"}, home_, QByteArray::fromStdString(stream));
    ASSERT_EQ(run.positions.size(), 2u) << run.output;
    EXPECT_EQ(run.count("dilution sentences handed on"), 1u);
    EXPECT_EQ(run.positions[0].at("dilution"), ""); // none yet in this run
    EXPECT_EQ(run.positions[1].at("dilution"), "3.6");
    // The default mask allows a dilution up to 4.0.
    EXPECT_EQ(run.positions[1].at("mask"), "met");
}

TEST_F(NmeaTool, NoiseAndEndlessLinesNeverBringItDown)
{
    std::mt19937 rng(31);
    std::string noise(300000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng() & 0xFF);
    // Runs of "$" and sentence-like bytes without line ends, and one good fix
    // at the end that must still come through.
    noise += std::string(5000, '$') + std::string(5000, 'G') + "\n";
    noise += withChecksum("GPGGA,120000.00,4522.0000,N,07542.0000,W,4,12,0.7,74.0,M,-34.1,M,1.0,0133");
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        const NmeaRun run =
            runNmea({"--kind", QString::number(kind), "--all", "-"}, home_, QByteArray::fromStdString(noise));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.count("bytes"), noise.size());
        EXPECT_EQ(run.count("lines completed"), run.count("accepted") + run.count("rejected, not $") +
                                                    run.count("rejected, no *") + run.count("rejected, bad checksum"));
        EXPECT_GT(run.count("lines completed"), 0u);
        // Five minutes of noise at 9600 baud: a verifying kind accepts none of
        // it, so the 3 s silences are noticed (and counted, not fatal).
        if (kind != 7 && kind != 8) {
            EXPECT_GT(run.count("silences over 3 s"), 0u);
        }
    }
    const NmeaRun gga = runNmea({"--kind", "1", "--all", "-"}, home_, QByteArray::fromStdString(noise));
    ASSERT_FALSE(gga.positions.empty());
    EXPECT_EQ(gga.positions.back().at("time"), "12:00:00.00");
    EXPECT_EQ(gga.positions.back().at("valid"), "valid");
}

TEST_F(NmeaTool, UnreadableInputAndBadOptions)
{
    const NmeaRun missing = runNmea({(home_ / "no-such-capture.log").c_str()}, home_);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("cannot read"), std::string::npos) << missing.errors;
    EXPECT_TRUE(missing.positions.empty());

    const NmeaRun folder = runNmea({home_.c_str()}, home_);
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.errors.find("folder"), std::string::npos) << folder.errors;

    for (const QStringList& bad :
         {QStringList{"--kind", "9", "-"}, QStringList{"--map-units", "x", "-"}, QStringList{"--frobnicate", "-"},
          QStringList{}, QStringList{"a.log", "b.log"}, QStringList{"--port", "COM6", "a.log"},
          QStringList{"--duration", "4", "-"}, QStringList{"--port", "COM0"}, QStringList{"--port", "LPT1"},
          QStringList{"--port", "COM100"}, QStringList{"--port", "COM6", "--duration", "0"},
          QStringList{"--port", "COM6", "--baud", "9601"}}) {
        const NmeaRun run = runNmea(bad, home_);
        EXPECT_EQ(run.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_FALSE(run.errors.empty());
    }
    const NmeaRun help = runNmea({"--help"}, home_);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--all"), std::string::npos);
}
