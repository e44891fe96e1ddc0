#include "panels/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

struct ScreenCase {
    int screenW, screenH;
    MainWindowGeometry expected;
};

TEST(MainWindowGeometry, ScreenExamples)
{
    const ScreenCase cases[] = {
        // 1920 x 1042 usable is larger than the landscape limit: 1280 x 762, centred.
        {1920, 1080, {320, 140, 1280, 762, false}},
        // Portrait tablet: width 1080 > 800, so 800 x 1242.
        {1080, 1920, {140, 320, 800, 1242, true}},
        // 1024 x 562 lies inside the landscape limits and is kept.
        {1024, 600, {0, 0, 1024, 562, false}},
        // 600 x 986: the height fits, the width is below 640, so 640 x 986; x would be -20.
        {600, 1024, {0, 0, 640, 986, true}},
        // A square usable area counts as portrait.
        {900, 938, {50, 0, 800, 1242, true}},
        // Tiny landscape screen: raised to the minimum, never placed off the top-left.
        {640, 480, {0, 0, 800, 562, false}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << " x " << c.screenH);
        EXPECT_EQ(mainWindowGeometry(c.screenW, c.screenH), c.expected);
    }
}

TEST(MainWindowGeometry, LargeScreenFlag)
{
    EXPECT_TRUE(isLargeScreen(true, 800, 1242));
    EXPECT_FALSE(isLargeScreen(true, 640, 986 - 38)); // 948
    EXPECT_FALSE(isLargeScreen(true, 800, 1000));
    EXPECT_TRUE(isLargeScreen(false, 1280, 762));
    EXPECT_FALSE(isLargeScreen(false, 1024, 562));
    EXPECT_TRUE(isLargeScreen(false, 1000, 901));
}

TEST(MainButtonLayout, PortraitRowsWithWideLoggingButton)
{
    const MainButtonRects r = mainButtonLayout(true, 800, 1242);
    const int w = (800 - 49) / 4;      // 187
    const int t = 683;                 // trunc(1242 * 0.55)
    const int h = (1242 - t - 36) / 3; // 174
    EXPECT_EQ(r[1], (LayoutRect{20, t, w, h}));
    EXPECT_EQ(r[4], (LayoutRect{20 + 3 * (w + 3), t, w, h}));
    EXPECT_EQ(r[5], (LayoutRect{20, t + h + 3, w, h}));
    EXPECT_EQ(r[8], (LayoutRect{20 + 3 * (w + 3), t + h + 3, w, h}));
    EXPECT_EQ(r[9], (LayoutRect{20, t + 2 * (h + 3), w, h}));
    EXPECT_EQ(r[0], (LayoutRect{20 + w + 3, t + 2 * (h + 3), 3 * w + 6, h}));
    // The wide Logging button ends where the fourth column ends.
    EXPECT_EQ(r[0].x + r[0].width, r[4].x + r[4].width);
    EXPECT_LE(r[0].y + r[0].height, 1242);
}

TEST(MainButtonLayout, LandscapeTwoColumnsAndNarrowSingleColumn)
{
    const MainButtonRects wide = mainButtonLayout(false, 1280, 762);
    const int w = 1280 / 6;          // 213
    const int l = 1280 - 2 * w - 33; // 821
    const int h = (762 - 172) / 5;   // 118
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(wide[static_cast<std::size_t>(k)], (LayoutRect{l, 30 + k * (h + 3), w, h}));
        EXPECT_EQ(wide[static_cast<std::size_t>(5 + k)], (LayoutRect{l + w + 3, 30 + k * (h + 3), w, h}));
    }

    // Below 1000 wide: one column of ten at W - 200, never lower than 36 pixels.
    const MainButtonRects column = mainButtonLayout(false, 800, 562);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(column[static_cast<std::size_t>(i)], (LayoutRect{600, 30 + i * (36 + 3), 170, 36}));
    const MainButtonRects taller = mainButtonLayout(false, 990, 762);
    EXPECT_EQ(taller[0].height, (762 - 207) / 10);
}

TEST(MainButtonLayout, FontHeight)
{
    EXPECT_EQ(mainButtonFontHeight(false, 1280, 762), 28);
    EXPECT_EQ(mainButtonFontHeight(true, 800, 1242), 24);
    EXPECT_EQ(mainButtonFontHeight(false, 1024, 562), 18);
    EXPECT_EQ(mainButtonFontHeight(true, 640, 948), 18);
}

TEST(StartScreenLayout, PartsStayInsideTheFrameAndClearOfTheButtons)
{
    const StartScreenTextSizes text{150, 18, 110, 34, 90, 18};
    struct Case {
        bool portrait;
        int w, h;
    };
    for (const Case c : {Case{false, 1280, 762}, Case{true, 800, 1242}, Case{false, 800, 562}, Case{true, 640, 948},
                         Case{false, 1024, 562}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const MainButtonRects buttons = mainButtonLayout(c.portrait, c.w, c.h);
        const StartScreenLayout s = startScreenLayout(c.portrait, c.w, c.h, buttons, text);
        for (const LayoutRect& r : {s.maker, s.product, s.version, s.summaryBox}) {
            EXPECT_GE(r.x, s.frameInset);
            EXPECT_GE(r.y, s.frameInset);
            EXPECT_LE(r.x + r.width, c.w - s.frameInset);
            EXPECT_LE(r.y + r.height, c.h - s.frameInset);
        }
        // The summary box never runs under a button, and is big enough to use.
        for (const LayoutRect& b : buttons) {
            const bool apart = s.summaryBox.x + s.summaryBox.width <= b.x || b.x + b.width <= s.summaryBox.x ||
                               s.summaryBox.y + s.summaryBox.height <= b.y || b.y + b.height <= s.summaryBox.y;
            EXPECT_TRUE(apart);
        }
        EXPECT_GT(s.summaryBox.width, 300);
        EXPECT_GT(s.summaryBox.height, 250);
    }
}

} // namespace
} // namespace z31
