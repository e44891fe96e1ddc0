/*
 * Starts the main window on four simulated screen sizes and compares client size, orientation,
 * button rectangles and captions, then counts coloured pixels in a grab to show that the start
 * picture was painted. Each pass drops the previous window first, so every size is handled by a
 * new one.
 */
#include "AppTestSupport.h"

#include <QImage>
#include <QPushButton>

namespace z31::test {
namespace {

using StartScreenTest = AppTest;

// Clips the area to the image first, so pixel() is not called outside it and an area wholly
// outside counts 0. The mask drops alpha and leaves an exact RGB match, so blended edge pixels do
// not count.
int countPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
}

struct ScreenCase {
    QSize screen;
    QSize client;
    bool portrait;
    const char* shot;
};

TEST_F(StartScreenTest, WindowButtonsAndStartScreenForBothShapes)
{
    // On the 600 wide screen the window is still 640 wide.
    for (const ScreenCase c : {ScreenCase{{1920, 1080}, {1280, 762}, false, "start-landscape-1280x762"},
                               ScreenCase{{1080, 1920}, {800, 1242}, true, "start-portrait-800x1242"},
                               ScreenCase{{1024, 600}, {1024, 562}, false, "start-landscape-1024x562"},
                               ScreenCase{{600, 1024}, {640, 986}, true, "start-portrait-640x986"}}) {
        SCOPED_TRACE(c.shot);
        window_.reset();
        MainWindow& w = start(c.screen);
        EXPECT_EQ(w.size(), c.client);
        EXPECT_EQ(w.windowGeometry().portrait, c.portrait);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Zandor31"));

        const MainButtonRects rects = mainButtonLayout(c.portrait, c.client.width(), c.client.height());
        for (int i = 0; i < 10; ++i) {
            const LayoutRect& r = rects[static_cast<std::size_t>(i)];
            EXPECT_EQ(w.button(i)->geometry(), QRect(r.x, r.y, r.width, r.height)) << i;
        }
        EXPECT_EQ(w.button(0)->text(), QStringLiteral("&Logging"));
        EXPECT_EQ(w.button(9)->text(), QStringLiteral("E&xit"));

        saveScreenshot(&w, c.shot);
        const QImage image = w.grab().toImage();
        // The blue maker and version lines and the grey product name are drawn.
        EXPECT_GT(countPixels(image, image.rect(), qRgb(0, 0, 255)), 50);
        EXPECT_GT(countPixels(image, image.rect(), qRgb(160, 160, 160)), 50);
    }
}

} // namespace
} // namespace z31::test
