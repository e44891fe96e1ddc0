// The logging window's layout: the worked examples, the 800/801 button-block
// threshold, the GPS layout's windows, what every size must keep (inside
// the window, buttons apart) and where the colour legend beside the map goes.
#include "panels/LoggingWindowLayout.h"

#include "config/SurveyConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace z31 {
namespace {

// Right and bottom edges are exclusive, so a rectangle that ends exactly at w or h still counts as
// inside. An empty rectangle fails, which catches a window squeezed to zero width or height even
// when its corner is in range.
bool inside(const LayoutRect& r, int w, int h)
{
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= w && r.y + r.height <= h;
}

// Strict comparisons let rectangles share an edge: one at x 0, 10 wide, and one at x 10 do not
// overlap. The test is symmetric, so callers need to check each pair only once.
bool overlap(const LayoutRect& a, const LayoutRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(LoggingWindowLayout, LargeLandscapeWithGps)
{
    const LoggingWindowLayout l = loggingWindowLayout({1280, 1024, 18, false, true, true});
    // Upper height trunc(0.6 * 1024) = 614; map side 1024 - 20 - 8 - 18 - 16 =
    // 962, less the legend's strip and gap (4 * 18 + 8 + 6): the column right
    // of the map (1110 - 962 - 6 = 142) has no room to give.
    EXPECT_EQ(l.map.rect, (LayoutRect{20, 20, 876, 876}));
    EXPECT_TRUE(l.map.shown);
    EXPECT_EQ(l.numbers.rect, (LayoutRect{1150, 532, 110, 82}));
    EXPECT_EQ(l.speedBar.rect, (LayoutRect{20, 20 + 876 + 18 + 2, 962, 8})) << "under the map and the legend";
    EXPECT_EQ(l.curve.rect.x, 20 + 962 + 6) << "the column keeps its place and width";
    EXPECT_EQ(l.curve.rect.width, 142);
    EXPECT_EQ(l.quadPhaseBars.rect.x, 1150);
    EXPECT_EQ(l.inPhaseBars.rect.x, 1150 + 54 + 2);
    EXPECT_EQ(l.curve.rect.height, l.quadPhaseBars.rect.height) << "curve and bars share one height";
    EXPECT_EQ(l.colourSteps, l.quadPhaseBars.rect.height);
    // The button block (110 + E - 2 wide) starts E left of the bars; PAUSE covers it.
    EXPECT_EQ(l.pause.x + l.pause.width, 1150 + 108);
    EXPECT_EQ(l.buttons[2].x, l.pause.x) << "E&xit top left";
    EXPECT_LE(l.buttons[0].x + l.buttons[0].width, 1150 + 110) << "&File bottom right, within the bars' width";
    EXPECT_TRUE(l.mapButtons[MAP_ENTER_REVIEW].shown);
    EXPECT_FALSE(l.mapButtons[MAP_EXIT_REVIEW].shown);
    EXPECT_FALSE(l.mapButtons[MAP_ZOOM_IN].shown);
    EXPECT_EQ(l.buttonFontHeight, 28);
}

TEST(LoggingWindowLayout, ButtonBlockTakesAThirdOfTheCurveUpTo800AndHalfAbove)
{
    for (const int w : {800, 801}) {
        SCOPED_TRACE(w);
        const LoggingWindowLayout l = loggingWindowLayout({w, 562, 16, false, true, true});
        // E is not part of the result, so it is worked back from PAUSE's width, 110 + E - 2.
        const int extra = l.pause.width - 110 + 2; // PAUSE covers the block, 110 + E - 2 wide
        // The expected value uses integer division, so a third or half of the curve is cut down to
        // whole pixels.
        EXPECT_EQ(extra, l.curve.rect.width / (w <= 800 ? 3 : 2)) << "curve width " << l.curve.rect.width;
        EXPECT_EQ(l.pause.x, w - 20 - 110 - extra);
        EXPECT_EQ(l.buttonFontHeight, 18);
    }
}

TEST(LoggingWindowLayout, WithoutGpsNoMapMapButtonsOrSpeedBarAreShown)
{
    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        const LoggingLayoutInput in = portrait ? LoggingLayoutInput{800, 1242, 18, true, false, false}
                                               : LoggingLayoutInput{1280, 762, 18, false, false, false};
        const LoggingWindowLayout l = loggingWindowLayout(in);
        EXPECT_FALSE(l.map.shown);
        EXPECT_FALSE(l.speedBar.shown);
        for (const PlacedWindow& b : l.mapButtons)
            EXPECT_FALSE(b.shown);
        // There is no map here to share the height with, so the steps are compared with the curve
        // itself.
        EXPECT_EQ(l.colourSteps, l.curve.rect.height);
        // GPS input switched on after the start keeps this layout but shows the speed bar.
        LoggingLayoutInput gpsNow = in;
        // Only this flag differs from the input above, so a speed bar that appears can come from
        // nothing else.
        gpsNow.gpsInput = true;
        EXPECT_TRUE(loggingWindowLayout(gpsNow).speedBar.shown);
    }
}

TEST(LoggingWindowLayout, EverySizeKeepsWindowsInsideAndButtonsApart)
{
    struct Case {
        int w, h, lineHeight;
        bool portrait;
    };
    // 801 and 800 at the same height and line height put one case on each side of the button-block
    // threshold.
    const Case cases[] = {
        {1280, 724, 18, false}, {1280, 1024, 18, false}, {1024, 730, 16, false}, {801, 562, 16, false},
        {800, 562, 16, false},  {800, 1204, 18, true},   {640, 948, 16, true},
    };
    for (const Case& c : cases) {
        for (const bool gps : {true, false}) {
            const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + (gps ? " GPS" : "");
            SCOPED_TRACE(name);
            const LoggingWindowLayout l = loggingWindowLayout({c.w, c.h, c.lineHeight, c.portrait, gps, gps});
            // The map and speed bar join the list only when shown, because a hidden window's
            // rectangle is not held to these rules.
            std::vector<LayoutRect> shown = {l.curve.rect, l.quadPhaseBars.rect, l.inPhaseBars.rect, l.numbers.rect};
            if (l.map.shown)
                shown.push_back(l.map.rect);
            if (l.speedBar.shown)
                shown.push_back(l.speedBar.rect);
            for (const LayoutRect& r : shown)
                EXPECT_TRUE(inside(r, c.w, c.h)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
            for (std::size_t i = 0; i < l.buttons.size(); ++i) {
                EXPECT_TRUE(inside(l.buttons[i], c.w, c.h)) << "button " << i;
                for (std::size_t j = i + 1; j < l.buttons.size(); ++j)
                    EXPECT_FALSE(overlap(l.buttons[i], l.buttons[j])) << i << " and " << j;
                for (const LayoutRect& r : shown)
                    EXPECT_FALSE(overlap(l.buttons[i], r)) << "button " << i;
            }
            // PAUSE is checked against the window only: it covers the button block, so overlapping
            // those buttons is intended.
            EXPECT_TRUE(inside(l.pause, c.w, c.h));
            EXPECT_FALSE(overlap(l.quadPhaseBars.rect, l.inPhaseBars.rect));
            // Walking the map buttons by index relies on MAP_LEFT to MAP_DOWN being consecutive;
            // hidden ones are skipped.
            for (int i = MAP_LEFT; i <= MAP_DOWN; ++i) {
                if (!l.mapButtons[i].shown)
                    continue;
                EXPECT_TRUE(inside(l.mapButtons[i].rect, c.w, c.h)) << "map button " << i;
                for (const LayoutRect& b : l.buttons)
                    EXPECT_FALSE(overlap(l.mapButtons[i].rect, b)) << "map button " << i;
            }
        }
    }
}

// The colour legend's strip: right of the map wherever the map is laid out
// (drawn only with GPS input), in the window and clear of every child window
// and button; its ramp at its left with half a line free above (under the
// unit's row) and below for the labels centred on its ends. In landscape the
// curve gives the room while it keeps more than 300 pixels, the strip as tall
// as the curve and the blocks' column the curve's whole place; otherwise, and
// in portrait, the map's side gives it and the strip is as tall as the map.
TEST(LoggingWindowLayout, LegendStripBesideTheMapClearOfEveryChild)
{
    struct Case {
        const char* name;
        LoggingLayoutInput in;
        bool shown;
        int mapSide; // 0: no map
        bool curveGives;
    };
    const Case cases[] = {
        {"landscape", {1280, 762, 18, false, true, true}, true, 700, true},
        {"landscape, GPS input off", {1280, 762, 18, false, true, false}, false, 700, true},
        {"landscape, map hidden", {1280, 762, 18, false, false, true}, false, 0, false},
        {"landscape without GPS", {1280, 762, 18, false, false, false}, false, 0, false},
        {"portrait", {800, 1242, 18, true, true, true}, true, 800 - 40 - 86, false},
        {"portrait, GPS input off", {800, 1242, 18, true, true, false}, false, 800 - 40 - 86, false},
        {"portrait, map hidden", {800, 1242, 18, true, false, true}, false, 0, false},
        {"portrait without GPS", {800, 1242, 18, true, false, false}, false, 0, false},
        {"landscape, a curve of 301 after the strip", {1201, 700, 18, false, true, true}, true, 638, true},
        {"landscape, a curve of 300 after the strip", {1200, 700, 18, false, true, true}, true, 638 - 86, false},
        {"square landscape", {1280, 1024, 18, false, true, true}, true, 962 - 86, false},
        {"small landscape", {800, 562, 16, false, true, true}, true, 502 - 78, false},
        {"small portrait", {640, 948, 16, true, true, true}, true, 600 - 78, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoggingLayoutInput& in = c.in;
        const LoggingWindowLayout l = loggingWindowLayout(in);
        EXPECT_EQ(l.legend.shown, c.shown);
        ASSERT_EQ(l.map.shown, c.mapSide > 0);
        if (!l.map.shown) {
            EXPECT_EQ(l.blockColumn, l.curve.rect);
            continue;
        }
        EXPECT_EQ(l.map.rect.width, c.mapSide);
        const LayoutRect& strip = l.legend.rect;
        const LayoutRect& map = l.map.rect;
        const LayoutRect& curve = l.curve.rect;
        EXPECT_EQ(strip, (LayoutRect{map.x + map.width + MAP_GAP, map.y, legendStripWidth(in.lineHeight),
                                     c.curveGives ? curve.height : map.height}));
        EXPECT_TRUE(inside(strip, in.width, in.height));
        if (in.portrait) {
            EXPECT_EQ(strip.x + strip.width, in.width - 20) << "the margin on the right as on the left";
            EXPECT_EQ(l.blockColumn, curve);
        } else {
            EXPECT_EQ(curve.x, strip.x + strip.width + MAP_GAP);
            EXPECT_EQ(curve.x + curve.width, in.width - 110 - 40) << "the column still ends there";
            EXPECT_EQ(l.blockColumn.x, c.curveGives ? strip.x : curve.x) << "the blocks keep the whole column";
            EXPECT_EQ(l.blockColumn.x + l.blockColumn.width, curve.x + curve.width);
        }

        const LayoutRect& ramp = l.legendRamp;
        const int half = (in.lineHeight + 1) / 2;
        EXPECT_EQ(ramp.x, strip.x);
        EXPECT_EQ(ramp.width, in.lineHeight - 2);
        EXPECT_EQ(ramp.y, strip.y + in.lineHeight + half);
        EXPECT_EQ(ramp.y + ramp.height, strip.y + strip.height - half);
        EXPECT_GE(ramp.height - 2, 2 * COLOUR_CLASSES) << "at least 2 pixels a class";

        std::vector<std::pair<LayoutRect, std::string>> children = {{l.map.rect, "map"},
                                                                    {curve, "curve"},
                                                                    {l.quadPhaseBars.rect, "bars Q"},
                                                                    {l.inPhaseBars.rect, "bars I"},
                                                                    {l.numbers.rect, "numbers"},
                                                                    {l.pause, "pause"},
                                                                    {l.pauseHint, "pause hint"}};
        if (l.speedBar.shown)
            children.push_back({l.speedBar.rect, "speed bar"});
        for (std::size_t i = 0; i < l.buttons.size(); ++i)
            children.push_back({l.buttons[i], "button " + std::to_string(i)});
        for (std::size_t i = 0; i < l.mapButtons.size(); ++i)
            if (l.mapButtons[i].shown)
                children.push_back({l.mapButtons[i].rect, "map button " + std::to_string(i)});
        for (const LayoutRect& r : l.channelSelectors)
            children.push_back({r, "selector"});
        for (const auto& [r, what] : children)
            EXPECT_FALSE(overlap(strip, r)) << what;
    }
}

} // namespace
} // namespace z31
