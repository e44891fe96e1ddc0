// z31 sim --log-frames: one line per frame sent, "<steady clock ms> <frame>
// <latitude> <longitude>", the frame fixed at 12 characters and the position
// the walker's (the instrument's), not the antenna's, at the frame's time.
#include "ToolRun.h"

#include "SimEm31.h"
#include "SimOptions.h"
#include "SimWalker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace z31::sim;

TEST(SimFrameLog, EachFrameWithTheWalkersPositionAtItsTime)
{
    const fs::path home = fs::temp_directory_path() / ("z31-framelog-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path log = home / "frames.txt";
    // An antenna 2 m ahead and 0.5 m right: the sentences move, the log does not.
    const z31::test::ToolRun run =
        z31::test::runZ31(home, {"sim", "--duration", "2", "--seed", "4", "--antenna-offset", "0.5:2", "--log-frames",
                                 QString::fromStdString(log.string())});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream in(log, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    fs::remove_all(home);
    // 10.5 frames a second for 2 s, one of them perhaps cut off by the stop.
    ASSERT_GE(lines.size(), 19u);
    ASSERT_LE(lines.size(), 23u);

    const SimWalker walker; // the live walk
    const SimOptions defaults;
    double lastMs = 0.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string& line = lines[i];
        const std::size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos);
        const double ms = std::stod(line.substr(0, space));
        EXPECT_GE(ms, lastMs);
        lastMs = ms;
        // The frame: the 12 characters after the first space, then a space.
        ASSERT_GT(line.size(), space + 14);
        const std::string frame = line.substr(space + 1, 12);
        EXPECT_EQ(frame[0], 'T');
        EXPECT_EQ(frame.find('\r'), std::string::npos);
        ASSERT_EQ(line[space + 13], ' ');
        std::istringstream position(line.substr(space + 14));
        double latitude = 0.0, longitude = 0.0;
        std::string rest;
        ASSERT_TRUE(position >> latitude >> longitude);
        EXPECT_FALSE(position >> rest);
        // Frame i went out at i frame periods of simulated time (no silences).
        const WalkPoint w = walker.at(double(i) * EM31_FRAME_PERIOD_S);
        const Geodetic g = localToGeodetic(defaults.origin, w.east, w.north);
        EXPECT_NEAR(latitude, g.latitude, 2e-9);
        EXPECT_NEAR(longitude, g.longitude, 2e-9);
    }
}
