/*
 * Paints the colour ramp in two forms, both stacking one cell per colour class with class 0 at the
 * bottom. The colour bar window draws two bars through one shared helper, with ticks and value
 * labels at fixed pixel positions; the legend ramp fits its cells to the rectangle it is given and
 * carries no text.
 */
#include "map/ui/ColourLegend.h"

#include "map/ColourScale.h"
#include "platform/ui/GdiPainter.h"

namespace z31 {

namespace {

QRgb classColour(int c) { return qtColour(COLOUR_RAMP[static_cast<std::size_t>(c)]); }

// The regular label font.
constexpr int LABEL_FONT_HEIGHT = 14;
constexpr int LABEL_FONT_WEIGHT = 400;

void drawScaleBar(GdiPainter& p, int barX, int labelX, double scaleMin, double scaleMax, const QFont& font)
{
    // With 50 classes h is 280 / 50 = 5, B is 250 and T is (306 - 250) / 2 = 28, so the ramp runs
    // from y 278 up to y 28.
    constexpr int h = 280 / COLOUR_CLASSES; // cell height
    constexpr int B = COLOUR_CLASSES * h;   // bar height
    constexpr int T = (306 - B) / 2;        // bar top
    constexpr int W = 20;                   // bar width
    const QRgb frame = qtColour(COLOUR_BAR_FRAME);

    p.setPen(frame, 1);
    p.setBrush(GDI_WHITE);
    p.polyline({{barX - 1, T - 2}, {barX - 1, T + B - 1}, {barX + W, T + B - 1}, {barX + W, T - 2}, {barX - 1, T - 2}});
    for (int k = 0; k <= 4; ++k) {
        const int y = T + B - k * B / 4;
        p.line(barX - 12, y, barX - 6, y);
    }
    for (int i = LAST_COLOUR_CLASS; i >= 0; --i) {
        p.setPen(classColour(i), 2);
        p.setBrush(classColour(i));
        p.rectangle(barX + 1, T + B - i * h, barX + W, T + B - (i + 1) * h);
    }
    for (int k = 0; k <= 4; ++k) {
        const double value = scaleMin + k * (scaleMax - scaleMin) / 4.0;
        // The end labels are pulled one cell inward: 278 - 6 - 5 = 267 for the minimum and 28 - 6
        // + 5 = 27 for the maximum.
        int y = T + B - k * B / 4 - 6;
        if (k == 0)
            y -= h;
        else if (k == 4)
            y += h;
        p.text(labelX, y, QString::fromStdString(colourScaleText(value)), font, GDI_BLACK);
    }
}

} // namespace

void drawColourBarWindow(QImage& image, const SurveyConfig& config)
{
    image.fill(GDI_WHITE);
    GdiPainter p(image);
    const QFont font = gdiFont(LABEL_FONT_HEIGHT, LABEL_FONT_WEIGHT);
    drawScaleBar(p, 75, 5, config.conductivityMin, config.conductivityMax, font);
    drawScaleBar(p, 75 + 132, 137, config.inphaseMin, config.inphaseMax, font);
    p.text(18, 4, QStringLiteral("Conductivity [mS/m]"), font, GDI_BLACK);
    p.text(156, 4, QStringLiteral("Inphase [ppt]"), font, GDI_BLACK);
}

void drawLegendRamp(GdiPainter& p, int left, int top, int width, int height)
{
    p.setPen(GDI_BLACK, 1);
    p.setBrush(GDI_WHITE);
    p.rectangle(left, top, left + width, top + height);
    // Only the running edge is cut to a whole pixel, so neighbouring cells share an edge and no
    // rounding adds up: height 127 gives ch 2.5 and edges at 0, 2, 5, 7 above the bottom.
    const double ch = (height - 2) / static_cast<double>(COLOUR_CLASSES);
    for (int i = LAST_COLOUR_CLASS; i >= 0; --i) {
        p.setPen(classColour(i), 2);
        p.setBrush(classColour(i));
        p.rectangle(left + 2, top + height - static_cast<int>(i * ch), left + width - 1,
                    top + height - static_cast<int>((i + 1) * ch));
    }
}

} // namespace z31
