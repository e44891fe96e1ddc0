// z31 render --scale: a simulated survey of about 7..80 mS/m is one flat
// band of blue on the settings' 0..500 mS/m scale; the automatic scale spreads
// it over the ramp. Bad scales are refused as usage errors.
#include "ToolRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

constexpr int WINDOW = 800;

class RenderScale : public z31::test::ToolHomeTest {
protected:
    RenderScale() : ToolHomeTest("z31-renderscale") {}
    void simulate() const
    {
        const ToolRun run =
            runZ31(home_, {"sim", "--write", path("SURVEY.T31"), "--positions", "300", "--area", "40", "--seed", "5"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // Every file under the home folder with its bytes: the settings must stay as they were.
    std::string homeContents() const
    {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(home_)) {
            if (!e.is_regular_file() || e.path().extension() == ".png")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            all += e.path().string() + "\n" + bytes.str() + "\n";
        }
        return all;
    }
};

// Distinct colours of the map window (the legend right of it left out).
int mapColours(const QString& png)
{
    const QImage image(png);
    std::set<QRgb> colours;
    for (int y = 0; y < WINDOW && y < image.height(); ++y)
        for (int x = 0; x < WINDOW && x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// "scale: LOW to HIGH UNIT (HOW)" from the output.
struct ScaleLine {
    bool found = false;
    double low = 0.0, high = 0.0;
    std::string rest;
};
ScaleLine scaleLine(const std::string& output)
{
    ScaleLine s;
    const std::size_t at = output.find("scale: ");
    if (at == std::string::npos)
        return s;
    std::istringstream in(output.substr(at + 7, output.find('\n', at) - at - 7));
    std::string to;
    if (!(in >> s.low >> to >> s.high) || to != "to")
        return s;
    std::getline(in, s.rest);
    s.found = true;
    return s;
}

} // namespace

TEST_F(RenderScale, AutomaticScaleShowsTheFieldsContrast)
{
    simulate();
    const std::string before = homeContents();
    const ToolRun plain =
        runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("plain.png"), "--view", "conductivity"});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_FALSE(scaleLine(plain.output).found) << plain.output;
    const ToolRun automatic = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("auto.png"), "--view",
                                             "conductivity", "--scale", "auto"});
    ASSERT_EQ(automatic.exitCode, 0) << automatic.output;

    // The simulated field runs from about 7 to 80 mS/m, mostly 20..35.
    const ScaleLine used = scaleLine(automatic.output);
    ASSERT_TRUE(used.found) << automatic.output;
    EXPECT_EQ(used.rest, " mS/m (2nd to 98th percentile)");
    EXPECT_GT(used.low, 5.0);
    EXPECT_LT(used.low, 25.0);
    EXPECT_GT(used.high, 30.0);
    EXPECT_LT(used.high, 85.0);

    const int plainColours = mapColours(path("plain.png"));
    const int autoColours = mapColours(path("auto.png"));
    EXPECT_GE(autoColours, 2 * plainColours) << plainColours << " against " << autoColours;
    EXPECT_GE(autoColours, 25);

    // A scale given by hand, and the inphase channel in its own unit.
    const ToolRun given = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("given.png"), "--view",
                                         "conductivity", "--scale", "-5:80"});
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_NE(given.output.find("scale: -5.00 to 80.00 mS/m (--scale)"), std::string::npos) << given.output;
    EXPECT_GE(mapColours(path("given.png")), 2 * plainColours);
    const ToolRun inphase = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("inphase.png"), "--view",
                                           "inphase", "--scale=auto"});
    ASSERT_EQ(inphase.exitCode, 0) << inphase.output;
    const ScaleLine ppt = scaleLine(inphase.output);
    ASSERT_TRUE(ppt.found) << inphase.output;
    EXPECT_EQ(ppt.rest, " ppt (2nd to 98th percentile)");
    EXPECT_GT(ppt.low, -1.0);
    EXPECT_LT(ppt.high, 12.0);
    EXPECT_LT(ppt.low, ppt.high);

    // The positions view has no colour scale: said, and the picture made.
    const ToolRun positions = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("pos.png"), "--view",
                                             "positions", "--scale", "auto"});
    ASSERT_EQ(positions.exitCode, 0) << positions.output;
    EXPECT_NE(positions.output.find("scale: none in the positions view; --scale has no effect"), std::string::npos)
        << positions.output;

    EXPECT_EQ(homeContents(), before) << "the settings are only read";
}

TEST_F(RenderScale, BadScalesAreUsageErrors)
{
    simulate();
    for (const char* scale :
         {"80:10", "10:10", "abc", "10", "10:", ":10", "nan:5", "5:nan", "-inf:5", "1:2:3", "Auto"}) {
        SCOPED_TRACE(scale);
        const ToolRun run = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("bad.png"), "--scale", scale});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("z31 render: --scale"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(home_ / "bad.png"));
    }
}
