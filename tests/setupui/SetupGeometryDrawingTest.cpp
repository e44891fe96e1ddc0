/*
 * Paints the instrument geometry into an image for several box sizes and antenna offsets, then
 * examines the pixels. Each sample becomes a record, which is used both to draw and to compute the
 * layout, so the layout tells the test where to look for the antenna, the arrow and the boom. The
 * images are also saved as screenshots.
 */
#include "config/InstrumentGeometry.h"
#include "config/ui/GeometryDrawing.h"

#include "GuiTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace z31;

namespace {

// A pixel counts as drawn when it differs from this color.
const QColor BACKGROUND(250, 240, 225);

struct Sample {
    const char* name;
    int width;
    int height;
    int em31Type;
    double x;
    double y;
};

// The samples cover both instrument types and offsets of either sign; those of 100 meters would
// run far out of the box if the drawing did not limit them.
const Sample SAMPLES[] = {
    {"default-300x200", 300, 200, 0, -0.3, 0.0},
    {"short-behind-450x250", 450, 250, 1, 0.4, -1.2},
    {"ahead-600x300", 600, 300, 0, -1.8, 0.8},
    {"far-right-900x500", 900, 500, 0, 100.0, 0.0},
    {"far-behind-left-600x400", 600, 400, 1, -100.0, -100.0},
    {"default-900x500", 900, 500, 0, -0.3, 0.0},
};

SurveyConfig configOf(const Sample& s)
{
    SurveyConfig cfg;
    cfg.em31Type = s.em31Type;
    cfg.gpsOffsetX = s.x;
    cfg.gpsOffsetY = s.y;
    return cfg;
}

QImage render(const Sample& s, const QRect& box)
{
    // The image reaches past the box on every side so that stray drawing can be seen. A 300 x 200
    // box at (40, 30) ends at (339, 229) and gives an image of 399 x 289.
    QImage image(box.right() + 60, box.bottom() + 60, QImage::Format_RGB32);
    image.fill(BACKGROUND);
    const SurveyConfig cfg = configOf(s);
    {
        // The inner block ends the painter before the image is returned.
        QPainter p(&image);
        drawInstrumentGeometry(p, box, cfg);
    }
    return image;
}

} // namespace

TEST(SetupGeometryDrawing, DrawsInsideItsBoxWithAntennaAndArrowWhereLaidOut)
{
    test::ensureApplication();
    // QImage::save does not create missing folders.
    QDir().mkpath(QStringLiteral(Z31_SCREENSHOTS));
    for (const Sample& s : SAMPLES) {
        SCOPED_TRACE(s.name);
        const QRect box(40, 30, s.width, s.height);
        const QImage image = render(s, box);
        image.save(QStringLiteral(Z31_SCREENSHOTS "/GEOMETRY-%1.png").arg(QString::fromLatin1(s.name)));

        // Nothing outside the box is touched (the box itself is not filled).
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool changed = image.pixelColor(x, y) != BACKGROUND;
                (box.contains(x, y) ? inside : outside) += changed ? 1 : 0;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);

        // Layout positions are relative to the box, so its corner is added before a pixel is read.
        const auto g = instrumentGeometryLayoutFor(box, configOf(s));
        // The antenna mark is blue just inside its rim.
        const QColor rim = image.pixelColor(box.x() + g.antenna.x + g.antennaRadius - 2, box.y() + g.antenna.y);
        EXPECT_EQ(rim, QColor(0, 0, 255));
        // The arrow line runs dark at 5 % of the width, halfway between 10 and 70 %.
        const QColor shaft = image.pixelColor(box.x() + g.arrowTip.x, box.y() + int(0.4 * s.height));
        // The background's lightness is about 237 of 255, so a value below 100 can't be bare
        // background.
        EXPECT_LT(shaft.lightness(), 100);
        // The boom's middle is drawn (console or boom fill, never the background).
        EXPECT_NE(image.pixelColor(box.x() + g.boom.x + g.boom.width / 4, box.y() + g.boom.y + g.boom.height / 2),
                  BACKGROUND);
    }
}
