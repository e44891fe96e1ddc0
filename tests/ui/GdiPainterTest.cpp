// The pixel rules of the drawing helper: which pixels a line, a box and an
// ellipse cover, clipping of far-away ends, and the two block copies.
#include "platform/ui/GdiPainter.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace z31 {
namespace {

constexpr QRgb RED = 0xFFFF0000u;
constexpr QRgb BLUE = 0xFF0000FFu;

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of `image` that is not white.
Pixels painted(const QImage& image)
{
    Pixels out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != GDI_WHITE)
                out.insert({x, y});
    return out;
}

Pixels lineOf(int x1, int y1, int x2, int y2, int penWidth, int size = 12)
{
    QImage image = makeGdiImage(size, size);
    GdiPainter p(image);
    p.setPen(RED, penWidth);
    p.line(x1, y1, x2, y2);
    return painted(image);
}

TEST(GdiPainter, OnePixelLinesLeaveOutTheirEndPoint)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const Case cases[] = {
        {"east", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"west", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {"south", 3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"to itself", 4, 4, 4, 4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(c.x1, c.y1, c.x2, c.y2, 1), c.expected) << c.name;

    // A polyline closes a frame only through its last segment's start: the
    // last point is not drawn.
    QImage image = makeGdiImage(6, 6);
    GdiPainter p(image);
    p.setPen(RED, 1);
    p.polyline({{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}});
    const Pixels frame = painted(image);
    EXPECT_EQ(frame.size(), 12u);
    EXPECT_TRUE(frame.count({1, 1}) && frame.count({4, 4}) && frame.count({1, 4}));
}

TEST(GdiPainter, TwoPixelLinesAreTwoPixelsThickAndKeepTheirEnds)
{
    const Pixels line = lineOf(2, 5, 6, 5, 2);
    Pixels expected;
    for (int x = 1; x <= 6; ++x)
        for (int y = 4; y <= 5; ++y)
            expected.insert({x, y});
    EXPECT_EQ(line, expected);
    EXPECT_EQ(lineOf(5, 5, 5, 5, 2), (Pixels{{4, 4}, {5, 4}, {4, 5}, {5, 5}})); // a dot
}

TEST(GdiPainter, LinesWithEndsFarOutsideDrawTheSamePixelsAsUnclipped)
{
    // The same lines on a large image and, shifted, on a small window of it:
    // the window must show exactly the large image's pixels.
    struct Case {
        int x1, y1, x2, y2, pen;
    };
    const Case cases[] = {
        {-900, 37, 1400, 61, 1},       {-900, 37, 1400, 61, 2}, {20, -700, 57, 1900, 1},
        {1300, 1290, -1000, -1001, 2}, {-5, 50, 300, 52, 1},
    };
    for (const Case& c : cases) {
        QImage big = makeGdiImage(2600, 2700);
        GdiPainter pb(big);
        pb.setPen(RED, c.pen);
        pb.line(c.x1 + 1000, c.y1 + 1000, c.x2 + 1000, c.y2 + 1000);
        QImage small = makeGdiImage(100, 100);
        GdiPainter ps(small);
        ps.setPen(RED, c.pen);
        ps.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(small, big.copy(1000, 1000, 100, 100)) << c.x1 << "," << c.y1 << " pen " << c.pen;
        EXPECT_FALSE(painted(small).empty());
    }
    // Coordinates near the map pixel limit neither overflow nor draw stray pixels.
    EXPECT_TRUE(lineOf(-(1 << 29), 600000000, 1 << 29, 600000000, 2).empty());
}

TEST(GdiPainter, BoxesLeaveOutTheirRightAndBottomEdges)
{
    QImage image = makeGdiImage(8, 8);
    GdiPainter p(image);
    p.setPen(RED, 1);
    p.setBrush(BLUE);
    p.rectangle(5, 5, 1, 1); // corners in any order
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            const bool frame = inside && (x == 1 || x == 4 || y == 1 || y == 4);
            EXPECT_EQ(image.pixel(x, y), frame ? RED : inside ? BLUE : GDI_WHITE) << x << "," << y;
        }

    // Without a pen only the brush paints, one pixel short on the right and bottom.
    image.fill(GDI_WHITE);
    p.setNullPen();
    p.rectangle(1, 1, 5, 5);
    EXPECT_EQ(painted(image), (Pixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));

    image.fill(GDI_WHITE);
    p.fillRect(2, 3, 4, 4, RED);
    EXPECT_EQ(painted(image), (Pixels{{2, 3}, {3, 3}}));
}

TEST(GdiPainter, EllipsesFillTheirBoxWithoutItsRightAndBottomEdges)
{
    QImage image = makeGdiImage(12, 12);
    GdiPainter p(image);
    p.setPen(RED, 1);
    p.setBrush(BLUE);
    // Radius 0 dot: a box of 2 x 2 pixels.
    p.ellipse(4, 4, 6, 6);
    EXPECT_EQ(painted(image), (Pixels{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));

    image.fill(GDI_WHITE);
    p.ellipse(1, 1, 10, 10); // 9 x 9 pixels: columns and rows 1..9
    const Pixels disc = painted(image);
    for (const auto& [x, y] : disc) {
        EXPECT_TRUE(x >= 1 && x <= 9 && y >= 1 && y <= 9) << x << "," << y;
        EXPECT_TRUE(disc.count({10 - x, y}) && disc.count({x, 10 - y})) << "symmetric about 5.5";
    }
    EXPECT_TRUE(disc.count({1, 5}) && disc.count({9, 5}) && disc.count({5, 1}) && disc.count({5, 9}));
    EXPECT_FALSE(disc.count({1, 1}));
    EXPECT_EQ(image.pixel(5, 5), BLUE);
    EXPECT_EQ(image.pixel(1, 5), RED);
}

TEST(GdiPainter, BlockCopiesClipAndAndCombine)
{
    const QRgb grid = 0xFFC0C0C0u;
    QImage under = makeGdiImage(6, 6, grid);
    QImage layer = makeGdiImage(4, 4); // white lets what is under show
    layer.setPixel(1, 1, RED);         // a colour over white and over grey
    layer.setPixel(2, 2, 0xFF102030u);

    QImage window = makeGdiImage(6, 6, BLUE);
    copyImage(window, -1, -1, under); // clipped at the top-left
    EXPECT_EQ(window.pixel(0, 0), grid);
    EXPECT_EQ(window.pixel(5, 5), BLUE);       // beyond the copy: untouched
    andImage(window, 3, 3, layer);             // clipped at the bottom-right
    EXPECT_EQ(window.pixel(3, 3), grid);       // white AND grey
    EXPECT_EQ(window.pixel(4, 4), RED & grid); // colour AND grey
    EXPECT_EQ(window.pixel(5, 5), 0xFF102030u & BLUE);
    EXPECT_EQ(window.pixel(2, 2), grid); // left of the layer
    copyImage(window, 10, 10, layer);    // wholly outside: nothing
    andImage(window, -4, 0, layer);
    EXPECT_EQ(window.pixel(0, 0), grid);
}

TEST(GdiPainter, TextIsDrawnFromItsCellTop)
{
    test::ensureGuiApplication();
    QImage image = makeGdiImage(200, 60);
    const QFont font = gdiFont(28, 600);
    const int width = GdiPainter::textWidth(QStringLiteral("Please Wait"), font);
    EXPECT_GT(width, 60);
    GdiPainter(image).text(10, 20, QStringLiteral("Please Wait"), font, RED);
    const Pixels text = painted(image);
    ASSERT_FALSE(text.empty());
    for (const auto& [x, y] : text) {
        EXPECT_GE(y, 20);
        EXPECT_LT(y, 20 + 28);
        EXPECT_EQ(image.pixel(x, y), RED); // no blending
    }
}

} // namespace
} // namespace z31
