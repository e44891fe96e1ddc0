// Every NMEA data kind of the simulator, decoded by `z31 nmea` with the
// program's own reader and field maps: each position must be the walker's,
// latitude/longitude for the geographic kinds and local grid metres or feet
// for LLK, LLQ and the total station's pseudo-GGA.
//
// Tolerances follow the sentences' printed precision: the program reads at
// most eight characters of minutes (5 decimals, 1e-5 minute = 1.7e-7 degree,
// under 2 cm), grid values go out with 3 decimals (mm, or 0.3 mm in feet),
// and z31 nmea prints degrees with 9 decimals and map units with 3.
#include "SimNmea.h"
#include "SimOptions.h"
#include "SimProcess.h"
#include "SimWalker.h"
#include "Z31Nmea.h"

#include "config/SurveyConfig.h"
#include "gps/GpsPortOpening.h"
#include "gps/MapUnits.h"
#include "gps/Utm.h"
#include "platform/qt/QtSerialPort.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;
using namespace z31::sim;
using namespace z31::test;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr double MINUTE_CUT_DEGREES = 1.0 / 60.0 * 1e-5 + 1e-9;
constexpr double UTM_TOLERANCE_M = 0.025;
constexpr Geodetic ORIGIN{45.3876, -75.6960};
constexpr double UTC_START = 45000.0; // 12:30:00 UTC

struct KindCase {
    const char* label;
    int kind;
    bool slam = false;
    bool rtsFeet = false;
    int mapUnits = 0; // 0 metres, 1 feet, 2 US survey feet
};

const KindCase CASES[] = {
    {"GGA/GSA", 0},
    {"GGA", 1},
    {"GGA in US survey feet", 1, false, false, 2},
    {"POS", 2},
    {"LLK", 3},
    {"LLQ", 4},
    {"GLL", 5},
    {"GGK", 6},
    {"pseudo-GGA metres", 7},
    {"pseudo-GGA feet", 7, false, true},
    {"pseudo-GGA feet on a feet map", 7, false, true, 1},
    {"pseudo-GGA SLAM metres", 7, true},
    {"pseudo-GGA SLAM feet", 7, true, true},
    {"pseudo-GLL", 8},
};

bool gridKind(int kind) { return kind == 3 || kind == 4 || kind == 7; }
bool carriesSatellites(int kind) { return kind != 5 && kind != 8 && kind != 7; }

std::string clockText(double utcSeconds)
{
    const long long cs = std::llround(utcSeconds * 100.0) % 8640000LL;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", cs / 360000, cs / 6000 % 60, cs / 100 % 60,
                  cs % 100);
    return text;
}

QStringList nmeaArgs(const KindCase& c)
{
    QStringList args{"--kind", QString::number(c.kind), "--map-units", QString::number(c.mapUnits), "--all"};
    if (c.slam)
        args << "--slam";
    // The simulator's feet are international feet.
    args << "--rts-units"
         << "0";
    return args;
}

class SimKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("z31-sim-kinds-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        // The simulator's ports are opened here through the same ports folder.
        ::setenv("ZANDOR31_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("ZANDOR31_HOME");
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    fs::path home_;
};

} // namespace

TEST(SimKindsTable, EveryKindHasOneRowAndTheProgramsIdentifier)
{
    ASSERT_EQ(nmeaKinds().size(), 9u);
    const SimFix fix = receiverFix(SimWalker(), ORIGIN, 10.0, UTC_START);
    const char* ids[] = {"GGA", "GGA", "POS", "LLK", "LLQ", "GLL", "GGK", "GGA", "GLL"};
    for (int k = 0; k < 9; ++k) {
        const NmeaKind* row = findNmeaKind(k);
        ASSERT_NE(row, nullptr) << k;
        const std::string text = epochText(*row, fix, {});
        EXPECT_NE(text.find(ids[k]), std::string::npos) << text;
        // Pseudo-GLL goes out without checksums, every other kind with them.
        EXPECT_EQ(text.find('*') != std::string::npos, k != 8) << text;
    }
    EXPECT_EQ(findNmeaKind(9), nullptr);
}

TEST(SimKindsTable, SlamAndFeetBelongToThePseudoGga)
{
    const auto parse = [](std::vector<const char*> args, SimOptions& o, std::string& error) {
        args.insert(args.begin(), "sim");
        return parseSimOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o, error);
    };
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--gps-kind", "7", "--slam", "--rts-feet"}, o, error)) << error;
    EXPECT_TRUE(o.slam);
    EXPECT_TRUE(o.rtsFeet);
    for (const auto& args :
         {std::vector<const char*>{"--slam"}, std::vector<const char*>{"--gps-kind", "1", "--rts-feet"}}) {
        SimOptions other;
        EXPECT_FALSE(parse(args, other, error));
        EXPECT_NE(error.find("--gps-kind 7"), std::string::npos) << error;
    }
    // The feet are international feet: 1000 m of grid northing is 3280.840 ft.
    SimFix fix;
    fix.north = 1000.0 - GRID_ORIGIN_NORTHING;
    const std::string body = pseudoGgaBody(fix, {false, true});
    EXPECT_NE(body.find(",3280.840,N,"), std::string::npos) << body;
}

// Generated epochs over five minutes of the walk (all qualities, line ends
// and turns), written as a capture and decoded by z31 nmea.
TEST_F(SimKinds, EveryPositionDecodesToTheWalker)
{
    const SimWalker walker;
    for (const KindCase& c : CASES) {
        SCOPED_TRACE(c.label);
        const NmeaKind* kind = findNmeaKind(c.kind);
        ASSERT_NE(kind, nullptr);
        const NmeaStyle style{c.slam, c.rtsFeet};
        std::vector<SimFix> fixes;
        std::string capture;
        for (double t = 3.0; t < 300.0; t += 7.0) {
            fixes.push_back(receiverFix(walker, ORIGIN, t, UTC_START));
            capture += epochText(*kind, fixes.back(), style);
        }
        const fs::path file = home_ / "capture.nmea";
        std::ofstream(file, std::ios::binary) << capture;

        const NmeaRun run = runNmea(nmeaArgs(c) << QString::fromStdString(file.string()), home_);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.count("rejected, not $") + run.count("rejected, no *") + run.count("rejected, bad checksum"), 0u);
        EXPECT_EQ(run.count("accepted position sentences"), fixes.size());
        ASSERT_EQ(run.positions.size(), fixes.size()) << run.output;
        EXPECT_EQ(run.count("valid fixes"), fixes.size());
        EXPECT_EQ(run.count("mask met"), fixes.size());

        const LengthUnit unit = unitOfMapUnits(c.mapUnits);
        int zone = NO_UTM_ZONE;
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            const SimFix& f = fixes[i];
            const auto& p = run.positions[i];
            SCOPED_TRACE("t = " + std::to_string(f.utcSeconds - UTC_START));
            EXPECT_EQ(p.at("time"), clockText(f.utcSeconds));
            EXPECT_EQ(p.at("valid"), "valid");
            const double northing = std::stod(p.at("northing"));
            const double easting = std::stod(p.at("easting"));
            if (gridKind(c.kind)) {
                // Local grid: origin plus the walker's metres; received grid
                // values go to feet with the program's grid factors.
                const GridPoint g = gridPosition(f);
                EXPECT_EQ(p.at("latitude"), "");
                EXPECT_NEAR(northing, gridMetresToUnit(g.northing, unit), 0.001);
                EXPECT_NEAR(easting, gridMetresToUnit(g.easting, unit), 0.001);
            } else {
                EXPECT_NEAR(std::stod(p.at("latitude")), f.position.latitude, MINUTE_CUT_DEGREES);
                EXPECT_NEAR(std::stod(p.at("longitude")), f.position.longitude, MINUTE_CUT_DEGREES);
                // The first fix chose the zone; the walker's exact position in it.
                const UtmPoint utm = geodeticToUtm(f.position.latitude, f.position.longitude, zone, i > 0);
                EXPECT_EQ(p.at("zone"), std::to_string(zone));
                EXPECT_NEAR(northing, metresToUnit(utm.northing, unit), metresToUnit(UTM_TOLERANCE_M, unit));
                EXPECT_NEAR(easting, metresToUnit(utm.easting, unit), metresToUnit(UTM_TOLERANCE_M, unit));
            }
            if (carriesSatellites(c.kind)) {
                EXPECT_EQ(p.at("satellites"), std::to_string(f.satellites));
                EXPECT_FALSE(p.at("quality").empty());
            }
            if (c.slam) {
                char text[16];
                std::snprintf(text, sizeof text, " %02d", f.slamConfidence);
                EXPECT_EQ(p.at("slam_confidence"), text);
                std::snprintf(text, sizeof text, "%8.3f", f.heading);
                EXPECT_EQ(p.at("slam_y"), text);
            }
        }
        if (c.kind == 0) { // PDOP from the GSA of the epoch before
            EXPECT_NEAR(std::stod(run.positions.back().at("dilution")), fixes[fixes.size() - 2].pdop, 0.05 + 1e-9);
        }
    }
}

// The real simulator on its pseudo-terminal, one run per kind: what the port
// delivers decodes, and the positions follow the walk: northward from the
// origin at the walking speed, one epoch apart in time and distance.
TEST_F(SimKinds, CapturesOfTheRunningSimulatorFollowTheWalk)
{
    const SimWalker walker;
    const double speed = walker.pattern().speed;
    const double rate = 10.0;
    for (const KindCase& c : CASES) {
        if (c.mapUnits != 0)
            continue;
        SCOPED_TRACE(c.label);
        QProcess sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDOR31_HOME", QString::fromStdString(home_.string()));
        sim.setProcessEnvironment(env);
        QStringList args{"sim", "--duration", "1.5", "--gps-rate", "10", "--gps-kind", QString::number(c.kind)};
        if (c.slam)
            args << "--slam";
        if (c.rtsFeet)
            args << "--rts-feet";
        sim.start(Z31_TOOL, args);
        bool running = false;
        std::string simOutput;
        for (auto deadline = Clock::now() + 15s; !running && Clock::now() < deadline;) {
            if (!sim.canReadLine() && !sim.waitForReadyRead(100) && sim.state() == QProcess::NotRunning)
                break;
            while (sim.canReadLine()) {
                const std::string line = sim.readLine().toStdString();
                simOutput += line;
                running = running || line.find("z31 sim: running") != std::string::npos;
            }
        }
        ASSERT_TRUE(running) << simOutput << sim.readAllStandardError().toStdString();

        SurveyConfig cfg; // the GPS on COM6, as the simulator links it without settings
        QtSerialPort port;
        ASSERT_EQ(OpenGpsPort(port, cfg, [](const std::string&, const std::string&) {}), 1);
        std::string capture;
        // Until the simulator ends: its port then stays silent.
        while (sim.state() != QProcess::NotRunning || capture.empty()) {
            std::uint8_t b = 0;
            const ReadResult r = port.readByte(b);
            if (r == ReadResult::Byte)
                capture += static_cast<char>(b);
            else if (r == ReadResult::Closed || (sim.state() == QProcess::NotRunning && r == ReadResult::Timeout))
                break;
            if (sim.state() != QProcess::NotRunning)
                sim.waitForFinished(0);
        }
        port.close();
        sim.waitForFinished(10000);
        EXPECT_EQ(sim.exitCode(), 0);

        const NmeaRun run = runNmea(nmeaArgs(c) << "-", home_, QByteArray::fromStdString(capture));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // A sentence may be cut where the port was opened; everything after is whole.
        EXPECT_LE(run.count("lines completed") - run.count("accepted"), 1u) << run.output;
        ASSERT_GE(run.positions.size(), 8u) << run.output;
        EXPECT_EQ(run.count("valid fixes"), run.positions.size());

        // Where the walker stood when the first epoch was sent: the walk runs
        // north from the origin, so the distance north tells the time.
        double startUtc = 0.0;
        double previousNorth = -1.0;
        for (std::size_t i = 0; i < run.positions.size(); ++i) {
            const auto& p = run.positions[i];
            double north = 0.0;
            double east = 0.0;
            if (gridKind(c.kind)) {
                // Printed in metres (map units 0), whatever unit the sender used.
                north = std::stod(p.at("northing")) - GRID_ORIGIN_NORTHING;
                east = std::stod(p.at("easting")) - GRID_ORIGIN_EASTING;
            } else {
                // Local metres from the origin, by the simulator's own projection.
                const double lat = std::stod(p.at("latitude"));
                const double lon = std::stod(p.at("longitude"));
                const Geodetic oneNorth = localToGeodetic(ORIGIN, 0.0, 1.0);
                const Geodetic oneEast = localToGeodetic(ORIGIN, 1.0, 0.0);
                north = (lat - ORIGIN.latitude) / (oneNorth.latitude - ORIGIN.latitude);
                east = (lon - ORIGIN.longitude) / (oneEast.longitude - ORIGIN.longitude);
            }
            // The first line: due north from the origin.
            EXPECT_NEAR(east, 0.0, 0.02);
            EXPECT_GE(north, -0.02);
            EXPECT_LE(north, speed * 2.0);
            const std::string& time = p.at("time");
            const double utc =
                std::stod(time.substr(0, 2)) * 3600 + std::stod(time.substr(3, 2)) * 60 + std::stod(time.substr(6));
            if (i == 0) {
                startUtc = utc - north / speed;
            } else {
                // Every epoch agrees on when the walk began, to the printed precision.
                EXPECT_NEAR(utc - north / speed, startUtc, 0.03);
                EXPECT_NEAR(north - previousNorth, speed / rate, 0.03);
            }
            previousNorth = north;
        }
    }
}
