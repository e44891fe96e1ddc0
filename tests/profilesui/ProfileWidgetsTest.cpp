// The profile windows drawn offscreen and read back pixel by pixel: grid
// rows, bars against their baselines, the curve moving 2 pixels a reading,
// the speed bar's split and the numbers panel's background and indicator.
// Each test writes a screenshot of its widget.
#include "datafile/DataFile.h"
#include "gps/GpsTrack.h"
#include "instrument/Em31Decoder.h"
#include "profiles/ui/BarWidget.h"
#include "profiles/ui/CurveWidget.h"
#include "profiles/ui/NumbersPanelWidget.h"
#include "profiles/ui/ProfilePens.h"
#include "profiles/ui/SpeedBarWidget.h"

#include "GuiTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace z31::test {
namespace {

constexpr QRgb WHITE = 0xFFFFFFFFu;
constexpr QRgb GREY = PROFILE_GRID_COLOUR;
constexpr QRgb BLUE = 0xFF0000FFu;    // profile colour 0
constexpr QRgb MAGENTA = 0xFFFF00FFu; // profile colour 3

class ProfileWidgets : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }

    // A pixel of the drawing area, read from what the widget shows (inside its border).
    static QRgb shown(QWidget& w, int x, int y) { return w.grab().toImage().pixel(x + 1, y + 1) | 0xFF000000u; }

    ProfilePoints points(const std::string& frame, const ProfileScales& s) const
    {
        ProfileSlots profileSlots;
        const Em31Reading r = DecodeEm31Frame(frame, cfg, profileSlots);
        return readingProfilePoints(r, profileSlots, s, cfg);
    }

    // A vertical-dipole frame of `mS` mS/m (range 1000) and `ppt` ppt.
    static std::string frame(double mS, double ppt)
    {
        char text[16];
        std::snprintf(text, sizeof text, "T %05d%05d", static_cast<int>(std::lround(-mS / 0.25)),
                      static_cast<int>(std::lround(-ppt / 0.0025)));
        return text;
    }

    SurveyConfig cfg;
};

TEST_F(ProfileWidgets, CurveGridAndTwoPixelsPerReading)
{
    cfg.gridLinesFor = 1;        // inphase grid: a zero line
    cfg.profileThickness[0] = 1; // a one-pixel conductivity curve shows single points
    CurveWidget curve;
    curve.resize(202, 182);
    const ProfileScales s = profileScalesFor(cfg, curve.areaHeight(), 100);
    curve.setScales(s, cfg);
    ASSERT_EQ(curve.areaWidth(), 200);

    // The 2-pixel zero line at 90 covers rows 89 and 90; the others one row.
    for (int y : {89, 90, 67, 45, 22, 112, 135, 157})
        EXPECT_EQ(shown(curve, 50, y), GREY) << y;
    for (int y : {88, 91, 66, 68, 158})
        EXPECT_EQ(shown(curve, 50, y), WHITE) << y;

    curve.addRecordedReading(points("T$-4000-0120", s)); // 100 mS/m: row 144
    EXPECT_EQ(shown(curve, 190, 144), BLUE);             // the first point, at width - 10
    EXPECT_EQ(shown(curve, 188, 144), WHITE);
    EXPECT_EQ(shown(curve, 190, 67), GREY);  // the grid segment of the new column
    EXPECT_EQ(shown(curve, 191, 67), WHITE); // erased; the segment stops before its end column

    curve.addRecordedReading(points("T$-2000-0120", s)); // 50 mS/m: row 162
    EXPECT_EQ(shown(curve, 188, 144), BLUE);             // the point moved 2 pixels left
    EXPECT_EQ(shown(curve, 190, 144), WHITE);            // its old column was erased
    EXPECT_EQ(shown(curve, 189, 153), BLUE);             // the line to the new reading

    // A battery frame takes its 2 pixels and draws nothing.
    curve.addRecordedReading(points("T3-4800-4760", s));
    EXPECT_EQ(shown(curve, 186, 144), BLUE);
    const QImage afterBattery = curve.grab().toImage();
    for (int y = 0; y < 180; ++y) {
        const QRgb c = afterBattery.pixel(191, y + 1) | 0xFF000000u;
        EXPECT_TRUE(c == WHITE || c == GREY) << y; // only the grid segments
    }

    // A profile to look at: a wave on both curves, a break where the trace restarts.
    for (int i = 0; i < 80; ++i) {
        if (i == 50)
            curve.resetTrace();
        curve.addRecordedReading(points(frame(250 + 150 * std::sin(i / 8.0), 12 * std::cos(i / 11.0)), s));
    }
    saveScreenshot(&curve, "profile-curve");

    // The replay: the grid, then the polylines as given.
    curve.showReplay({{0, {{10, 20}, {12, 22}, {14, 24}}}, {2, {{100, 150}}}});
    EXPECT_EQ(shown(curve, 10, 20), BLUE);
    EXPECT_EQ(shown(curve, 13, 23), BLUE);
    EXPECT_EQ(shown(curve, 100, 150), 0xFFFF0000u); // a single point of the inphase curve
    EXPECT_EQ(shown(curve, 150, 144), WHITE);       // the live curve is gone
}

TEST_F(ProfileWidgets, CurveReplayedFromTheSurveyFile)
{
    const std::filesystem::path dir = z31::testing::freshTestFolder("z31-profilesui");
    ManualTicks ticks{1000};
    DataFile file(ticks, [] { return LocalTime{2024, 5, 17, 9, 5, 7, 0}; });
    ASSERT_TRUE(file.create(dir / "240517_000.T31"));
    ASSERT_TRUE(file.writeLineHeader("1", 0.0, 2, 1.0));
    auto wave = [](int i) { return frame(250 + 150 * std::sin(i / 8.0), 12 * std::cos(i / 11.0)); };
    for (int i = 0; i < 70; ++i) {
        if (i == 30) {
            ASSERT_TRUE(file.writeStationRecord(30.0));
        }
        if (i == 45) {
            ASSERT_TRUE(file.writeReadingRecord("T3-4800-4760", 1000)); // battery levels
        }
        ASSERT_TRUE(file.writeReadingRecord(wave(i), 1000));
    }
    ASSERT_TRUE(file.close());

    CurveWidget curve;
    curve.resize(202, 182);
    const ProfileScales s = profileScalesFor(cfg, curve.areaHeight(), 100);
    curve.setScales(s, cfg);
    const ProfileReplay r = replayProfile(file.path(), cfg, s, curve.areaWidth());
    EXPECT_EQ(r.readings, 70);
    curve.showReplay(r.polylines);
    saveScreenshot(&curve, "profile-curve-replay-file");

    // The newest reading at width - 10, the one before 2 pixels left (the
    // inphase curve, drawn later, may cross it: any curve colour will do).
    auto inked = [&](int x, int y) {
        const QRgb c = shown(curve, x, y);
        return c != WHITE && c != GREY;
    };
    EXPECT_TRUE(inked(190, points(wave(69), s).curveRow[0]));
    EXPECT_TRUE(inked(188, points(wave(68), s).curveRow[0]));
    EXPECT_FALSE(inked(192, points(wave(69), s).curveRow[0]));
    // The battery frame's column (140) stays empty: reading 44 at 138 and
    // reading 45 at 142 are not joined through it.
    const QImage shot = curve.grab().toImage();
    for (int y = 0; y < 180; ++y) {
        const QRgb c = shot.pixel(141, y + 1) | 0xFF000000u;
        EXPECT_TRUE(c == WHITE || c == GREY) << y;
    }
    EXPECT_TRUE(inked(138, points(wave(44), s).curveRow[0]));
    EXPECT_TRUE(inked(142, points(wave(45), s).curveRow[0]));

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST_F(ProfileWidgets, BarsGrowFromTheirBaselinesUnderTheGrid)
{
    BarWidget q(BarQuantity::Conductivity), in(BarQuantity::Inphase);
    q.resize(54, 102);
    in.resize(54, 102);
    const ProfileScales s = profileScalesFor(cfg, 180, q.areaHeight());
    q.setScales(s, cfg);
    in.setScales(s, cfg);
    EXPECT_FALSE(q.barsDrawn());

    // 300 mS/m: top (500 - 300) * 0.2 = 40, up from the bottom; grid at 79, 59, 39, 19.
    q.setBars(points(frame(300, 0.3), s));
    EXPECT_TRUE(q.barsDrawn());
    EXPECT_EQ(shown(q, 2, 40), BLUE);   // top-left of the first bar (x 2, 22 wide)
    EXPECT_EQ(shown(q, 23, 99), BLUE);  // bottom-right, on the window's bottom row
    EXPECT_EQ(shown(q, 24, 60), WHITE); // right of the bar
    EXPECT_EQ(shown(q, 1, 60), WHITE);
    EXPECT_EQ(shown(q, 10, 39), GREY); // grid line above the top
    EXPECT_EQ(shown(q, 10, 59), GREY); // grid line drawn over the bar
    EXPECT_EQ(shown(q, 10, 38), WHITE);
    EXPECT_EQ(shown(q, 40, 60), WHITE); // no horizontal-dipole bar
    saveScreenshot(&q, "profile-bars-conductivity");

    // 10 ppt on the horizontal dipole: from the zero line (rows 49 and 50)
    // up to (25 - 10) * 2 = 30, in the second slot at x 26.
    in.setBars(points("T\x04-4000-4000", s));
    EXPECT_EQ(shown(in, 26, 30), MAGENTA);
    EXPECT_EQ(shown(in, 47, 48), MAGENTA);
    EXPECT_EQ(shown(in, 30, 29), WHITE);
    EXPECT_EQ(shown(in, 30, 49), GREY); // the zero line over the bar's foot
    EXPECT_EQ(shown(in, 30, 50), GREY);
    EXPECT_EQ(shown(in, 30, 51), WHITE);
    EXPECT_EQ(shown(in, 25, 40), WHITE);
    EXPECT_EQ(shown(in, 48, 40), WHITE);
    saveScreenshot(&in, "profile-bars-inphase");

    in.setBars(points("T3-4800-4760", s)); // a battery frame: the bar stays
    EXPECT_EQ(shown(in, 30, 40), MAGENTA);
    in.clearBars();
    EXPECT_FALSE(in.barsDrawn());
    EXPECT_EQ(shown(in, 30, 40), WHITE);
    EXPECT_EQ(shown(in, 30, 50), GREY);
}

TEST_F(ProfileWidgets, SpeedBarBlueInProportionToTheSpeed)
{
    SpeedBarWidget bar;
    bar.resize(102, 10);
    bar.clearSpeed();
    EXPECT_EQ(shown(bar, 0, 4), WHITE);
    EXPECT_EQ(shown(bar, 99, 4), WHITE);

    // 2.5 of 5 m/s on 100 pixels: e = 50, the left half blue.
    bar.setEmptyWidth(speedBarEmptyWidth(2.5, 5.0, bar.areaWidth()));
    EXPECT_EQ(bar.emptyWidth(), 50);
    for (int y : {0, 4, 7}) {
        EXPECT_EQ(shown(bar, 0, y), BLUE);
        EXPECT_EQ(shown(bar, 49, y), BLUE);
        EXPECT_EQ(shown(bar, 50, y), WHITE);
        EXPECT_EQ(shown(bar, 99, y), WHITE);
    }
    saveScreenshot(&bar, "profile-speed-bar");

    bar.setEmptyWidth(speedBarEmptyWidth(7.0, 5.0, bar.areaWidth())); // above the scale: all blue
    EXPECT_EQ(shown(bar, 99, 4), BLUE);
}

TEST_F(ProfileWidgets, NumbersPanelTextsBackgroundAndDipoleIndicator)
{
    NumbersPanelWidget panel;
    panel.resize(110, 82); // four lines of 18 pixels and 10
    panel.setFontHeight(16);
    EXPECT_EQ(panel.lineHeight(), 18);
    const QRgb normal = panel.palette().color(QPalette::Window).rgb() | 0xFF000000u;
    const QRect ind = panel.indicatorRect();
    const QPoint centre = ind.center();

    panel.setTexts({"Dipole: Vertical", "Gain:   100", "C:   100.00", "I:      0.30"}, false, false);
    EXPECT_EQ(shown(panel, 2, 78), normal);
    EXPECT_EQ(shown(panel, centre.x(), centre.y()), normal);
    auto inkRows = [&](int line) { // dark pixels in the band of a text line
        const QImage img = panel.grab().toImage();
        int ink = 0;
        for (int y = 5 + line * 18; y < 5 + (line + 1) * 18; ++y)
            for (int x = 0; x < 100; ++x)
                ink += qGray(img.pixel(x + 1, y + 1)) < 96;
        return ink;
    };
    for (int line = 0; line < 4; ++line)
        EXPECT_GT(inkRows(line), 20) << line;
    saveScreenshot(&panel, "profile-numbers");

    // Logging, component Inphase (no "C:" line), the instrument's dipole switch on H.
    panel.setTexts({"Dipole: Horiz.", "Gain:    10", "", "I:     -3.25"}, true, true);
    EXPECT_EQ(shown(panel, 2, 78), NUMBERS_LOGGING_BACKGROUND);
    EXPECT_EQ(shown(panel, centre.x(), centre.y()), DIPOLE_MISMATCH_COLOUR);
    EXPECT_EQ(shown(panel, ind.left(), ind.top()), normal); // the circle's square corner
    EXPECT_EQ(inkRows(2), 0);
    EXPECT_GT(inkRows(3), 20);
    saveScreenshot(&panel, "profile-numbers-logging");
}

// The lost-connection notice: each line centred across the panel (its ink as
// far from the left edge as from the right), in the regular panel font (the
// same line's ink no heavier than in the panel font drawn by setTexts).
TEST_F(ProfileWidgets, NumbersPanelNoticeLinesCentredInThePanelFont)
{
    NumbersPanelWidget panel;
    panel.resize(110, 82);
    panel.setFontHeight(16);
    struct Ink {
        int left = 1000, right = -1, count = 0;
    };
    auto inkOf = [&](int line) {
        const QImage img = panel.grab().toImage();
        Ink ink;
        for (int y = 5 + line * 18; y < 5 + (line + 1) * 18; ++y)
            for (int x = 0; x < panel.areaWidth(); ++x)
                if (qGray(img.pixel(x + 1, y + 1)) < 96) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ++ink.count;
                }
        return ink;
    };
    panel.setTexts({"Dipole: Vertical", "Gain:   100", "C:   100.00", "I:      0.30"}, true, false);
    panel.showNotice({"Lost", "Connection,", "trying"});
    EXPECT_TRUE(panel.noticeShown());
    const int width = panel.areaWidth();
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const Ink ink = inkOf(line);
        ASSERT_GT(ink.count, 10);
        EXPECT_LE(std::abs(ink.left - (width - 1 - ink.right)), 3) << ink.left << ".." << ink.right;
    }
    EXPECT_EQ(inkOf(3).count, 0) << "the fourth line of the reading is gone";
    const QRgb normal = panel.palette().color(QPalette::Window).rgb() | 0xFF000000u;
    EXPECT_EQ(shown(panel, 2, 78), normal) << "the notice is on the normal background";
    const int noticeInk = inkOf(2).count;
    panel.setTexts({"", "", "trying", ""}, false, false); // the same text in the bold value font
    EXPECT_LT(noticeInk, inkOf(2).count);
    saveScreenshot(&panel, "profile-numbers-notice");

    panel.setTexts({"Dipole: Vertical", "Gain:   100", "C:   100.00", "I:      0.30"}, false, false);
    EXPECT_FALSE(panel.noticeShown()) << "the next reading replaces the notice";
}

} // namespace
} // namespace z31::test
