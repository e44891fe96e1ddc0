// z31 render --background: a survey laid as background under itself, as a
// later survey of the same path would be, falls on the survey's own position
// marks; files that are no background refuse the picture.
#include "ToolRun.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using z31::test::runZ31;
using z31::test::ToolRun;

constexpr int WINDOW = 800;
constexpr QRgb WHITE = 0xFFFFFFFFu;
constexpr QRgb GRID = 0xFFC0C0C0u;

class RenderBackground : public z31::test::ToolHomeTest {
protected:
    RenderBackground() : ToolHomeTest("z31-renderbg") {}
    void simulate(const char* name) const
    {
        const ToolRun run =
            runZ31(home_, {"sim", "--write", path(name), "--positions", "150", "--area", "80", "--seed", "11"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
};

TEST_F(RenderBackground, ASurveyAsBackgroundLiesOnItsOwnPositions)
{
    // The simulated walk starts where the clock puts it, so two runs do not
    // walk the same path; one file serves as both survey and background.
    simulate("SURVEY.T31");
    const ToolRun plain =
        runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("plain.png"), "--view", "positions"});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const ToolRun under = runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("under.png"), "--view",
                                         "positions", "--background", path("SURVEY.T31")});
    ASSERT_EQ(under.exitCode, 0) << under.output;
    // One point per recorded position but the first, which only starts the track.
    const std::size_t at = under.output.find("data file family 3, ");
    ASSERT_NE(at, std::string::npos) << under.output;
    const int points = std::stoi(under.output.substr(at + 20));
    EXPECT_GE(points, 140);
    EXPECT_LE(points, 149);
    EXPECT_NE(under.output.find(" points, 0 off the map"), std::string::npos) << under.output;

    const QImage a(path("plain.png")), b(path("under.png"));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // The same map size (the background's points lie within the track's
    // extent), so the background's pixels are those that changed. The
    // settings' default style draws medium dots (box half-size 3) centred on
    // each position's bar: every such pixel has a blue bar pixel within 3
    // pixels. Against the survey moved by 8 pixels most have none.
    const auto coloured = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= WINDOW || y >= WINDOW)
            return false;
        const QRgb p = a.pixel(x, y) | 0xFF000000u;
        return p != WHITE && p != GRID;
    };
    std::vector<QPoint> changed;
    int darkGrey = 0;
    for (int y = 0; y < WINDOW; ++y)
        for (int x = 0; x < WINDOW; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                changed.emplace_back(x, y);
                darkGrey += (b.pixel(x, y) | 0xFF000000u) == 0xFF202020u;
            }
    const auto onTrack = [&](int shiftX) {
        int n = 0;
        for (const QPoint& p : changed) {
            bool near = false;
            for (int dy = -3; dy <= 3 && !near; ++dy)
                for (int dx = -3; dx <= 3 && !near; ++dx)
                    near = coloured(p.x() + dx + shiftX, p.y() + dy);
            n += near;
        }
        return n;
    };
    const int total = static_cast<int>(changed.size());
    EXPECT_GT(total, points * 9) << "every point leaves a dot";
    EXPECT_GE(onTrack(0), total * 98 / 100) << total << " background pixels";
    EXPECT_LT(onTrack(8), total / 2);
    // Dark grey where the dots stick out of the bars, ANDed under them.
    EXPECT_GT(darkGrey, 0);
    EXPECT_LT(darkGrey, total);
}

TEST_F(RenderBackground, FilesThatAreNoBackgroundGiveNoPicture)
{
    simulate("SURVEY.T31");
    std::ofstream(home_ / "junk.bin", std::ios::binary) << "\x01\x02 no points here";
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case c : {Case{"junk.bin", "Check background file structure."}, Case{"missing.txt", "cannot be read"}}) {
        const ToolRun run =
            runZ31(home_, {"render", path("SURVEY.T31"), "--png", path("x.png"), "--background", path(c.file)});
        EXPECT_EQ(run.exitCode, 1) << c.file << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(home_ / "x.png"));
    }
}

} // namespace
