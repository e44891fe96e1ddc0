// The logging window's layout: the worked examples, the 800/801 button-block
// threshold, the GPS layout's windows and what every size must keep (inside
// the window, buttons apart).
#include "panels/LoggingWindowLayout.h"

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
    // Upper height trunc(0.6 * 1024) = 614; map side 1024 - 20 - 8 - 18 - 16.
    EXPECT_EQ(l.map.rect, (LayoutRect{20, 20, 962, 962}));
    EXPECT_TRUE(l.map.shown);
    // The right-hand column is 110 wide and ends 20 short of the window: 1280 - 20 - 110 = 1150.
    // The numbers end on the upper height, 532 + 82 = 614.
    EXPECT_EQ(l.numbers.rect, (LayoutRect{1150, 532, 110, 82}));
    // The speed bar sits under the map at its full width, one line height (18) and 2 pixels below
    // it: y 1002 to 1010, still within 1024.
    EXPECT_EQ(l.speedBar.rect, (LayoutRect{20, 20 + 962 + 18 + 2, 962, 8}));
    EXPECT_EQ(l.quadPhaseBars.rect.x, 1150);
    EXPECT_EQ(l.inPhaseBars.rect.x, 1150 + 54 + 2);
    EXPECT_EQ(l.curve.rect.height, l.quadPhaseBars.rect.height) << "curve and bars share one height";
    // One colour step per pixel of bar height.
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

} // namespace
} // namespace z31
