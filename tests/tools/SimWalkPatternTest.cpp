// The simulated walk's --line-spacing and --speed-mps, seen as a person sees a
// survey: the readings' places of a z31 sim --write file, exported with
// z31 export, lie on lines the given distance apart, each reading the walking
// speed's share of the way further along its line.
#include "SimOptions.h"
#include "SimProcess.h"
#include "SimWalker.h"
#include "ToolRun.h"

#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace z31;

namespace {

using z31::test::runZ31;
using z31::test::ToolHomeTest;
using z31::test::ToolRun;

struct Place {
    double easting = 0.0;
    double northing = 0.0;
};

std::vector<Place> xyzPlaces(const fs::path& path)
{
    std::vector<Place> places;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Place p;
        if (fields >> p.easting >> p.northing)
            places.push_back(p);
    }
    return places;
}

// The eastings of the survey lines: 20 cm bands holding many readings (a turn
// crosses a band in a few), each the mean of its readings, west to east.
std::vector<double> lineEastings(const std::vector<Place>& places)
{
    std::map<long, std::vector<double>> bands;
    for (const Place& p : places)
        bands[std::lround(p.easting / 0.2)].push_back(p.easting);
    std::vector<double> lines;
    std::vector<double> run;
    long previous = 0;
    auto close = [&] {
        if (run.size() >= 40)
            lines.push_back(std::accumulate(run.begin(), run.end(), 0.0) / double(run.size()));
        run.clear();
    };
    for (const auto& [band, eastings] : bands) {
        if (eastings.size() < 20)
            continue;
        if (!run.empty() && band != previous + 1)
            close();
        run.insert(run.end(), eastings.begin(), eastings.end());
        previous = band;
    }
    close();
    return lines;
}

// The median step between consecutive readings on one line.
double medianStep(const std::vector<Place>& places)
{
    std::vector<double> steps;
    for (std::size_t i = 1; i < places.size(); ++i) {
        const double de = places[i].easting - places[i - 1].easting;
        const double dn = places[i].northing - places[i - 1].northing;
        if (std::fabs(de) < 0.01)
            steps.push_back(std::fabs(dn));
    }
    if (steps.empty())
        return 0.0;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

class SimWalkPattern : public ToolHomeTest {
protected:
    SimWalkPattern() : ToolHomeTest("z31-sim-walk") {}
};

// The lines run north on the zone's central meridian, where a north line keeps
// its easting, and the antenna sits where the settings say, so every reading
// lies on its line.
TEST_F(SimWalkPattern, LineSpacingAndSpeedShapeTheWalk)
{
    SurveyConfig cfg;
    setDefaults(cfg);
    recomputeDerived(cfg);
    const double readingSeconds = cfg.framesPerReading / 10.5;
    const QString antenna = QString("%1:%2").arg(cfg.gpsOffsetX).arg(cfg.gpsOffsetY);

    struct Case {
        const char* name;
        QStringList extra;
        double spacing; // metres
        double speed;   // metres per second
    };
    const Case cases[] = {
        {"the default walk", {}, 1.0, 1.2},
        {"lines wider than the swath", {"--line-spacing", "6"}, 6.0, 1.2},
        {"lines 2.5 m apart, walked fast", {"--line-spacing", "2.5", "--speed-mps", "3"}, 2.5, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home_ / (std::string(c.name) + ".T31");
        const fs::path xyz = home_ / (std::string(c.name) + ".xyz");
        const ToolRun w =
            runZ31(home_, QStringList{"sim", "--write", QString::fromStdString(file.string()), "--positions", "150",
                                      "--origin", "45.3876,-75.0", "--antenna-offset", antenna, "--seed", "3"} +
                              c.extra);
        ASSERT_EQ(w.exitCode, 0) << w.output;
        const ToolRun e = runZ31(home_, {"export", QString::fromStdString(file.string()), "--format", "xyz", "--out",
                                         QString::fromStdString(xyz.string())});
        ASSERT_EQ(e.exitCode, 0) << e.output;
        const std::vector<Place> places = xyzPlaces(xyz);

        const std::vector<double> lines = lineEastings(places);
        ASSERT_GE(lines.size(), 2u) << w.output;
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i] - lines[i - 1], c.spacing, 0.05) << "between lines " << i << " and " << i + 1;
        EXPECT_NEAR(medianStep(places), c.speed * readingSeconds, 0.05 * c.speed * readingSeconds);
    }
}

// The live walk takes the same options: the frame log's places, each where
// the instrument was at its frame, lie on lines the spacing apart.
TEST_F(SimWalkPattern, TheLiveWalkKeepsTheLineSpacing)
{
    const fs::path log = home_ / "frames.txt";
    // 40 m/s: two lines and more of 40 m in three seconds.
    const ToolRun run = runZ31(home_, {"sim", "--duration", "3", "--line-spacing", "5", "--speed-mps", "40",
                                       "--log-frames", QString::fromStdString(log.string())});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the walk: 40 lines of 40 m, 5.00 m apart, at 40.00 m/s"), std::string::npos)
        << run.output;

    // A line keeps its longitude exactly; a turn passes through others once.
    std::map<std::string, int> framesAt;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        ++framesAt[line.substr(line.rfind(' ') + 1)];
    std::vector<double> lines;
    for (const auto& [longitude, frames] : framesAt)
        if (frames >= 4)
            lines.push_back(std::stod(longitude));
    std::sort(lines.begin(), lines.end());
    ASSERT_GE(lines.size(), 2u) << run.output;
    const sim::SimOptions defaults;
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_NEAR(lines[k], sim::localToGeodetic(defaults.origin, 5.0 * double(k), 0.0).longitude, 2e-9)
            << "line " << k + 1;
}

TEST_F(SimWalkPattern, BadValuesAreUsageErrors)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"--line-spacing", "0"}, "--line-spacing: a number above 0 and up to 10000 is expected, not '0'"},
        {{"--line-spacing", "wide"}, "not 'wide'"},
        {{"--speed-mps", "-1"}, "--speed-mps: a number above 0 and up to 50 is expected, not '-1'"},
        {{"--speed-mps", "80"}, "not '80'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun r = runZ31(home_, QStringList{"sim"} + c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

} // namespace
