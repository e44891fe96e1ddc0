/*
 * Draws box edges and focus dots straight onto an image, each function with a painter of its own,
 * so callers close theirs on that image first. The edge is two nested frames, the second one pixel
 * further in.
 */
#include "map/ui/OwnerDrawnEdges.h"

#include "platform/ui/GdiPainter.h"

namespace z31 {

namespace {

constexpr QRgb EDGE_WHITE = 0xFFFFFFFFu;
constexpr QRgb EDGE_LIGHT = 0xFFE3E3E3u;
constexpr QRgb EDGE_SHADOW = 0xFFA0A0A0u;
constexpr QRgb EDGE_DARK = 0xFF696969u;

void frame(GdiPainter& p, int inset, QRgb topLeft, QRgb bottomRight)
{
    const int r = p.width() - 1 - inset, b = p.height() - 1 - inset;
    p.setPen(topLeft);
    p.line(inset, b, inset, inset);
    p.line(inset, inset, r, inset);
    p.setPen(bottomRight);
    p.line(r, inset, r, b);
    // A line leaves out its end pixel, so this one runs to inset - 1 to cover the column at inset.
    // The second colour thus takes the top right and bottom left corners.
    p.line(r, b, inset - 1, b);
}

} // namespace

void drawEdge3d(QImage& image, bool sunken)
{
    GdiPainter p(image);
    if (sunken) {
        frame(p, 0, EDGE_SHADOW, EDGE_WHITE);
        frame(p, 1, EDGE_DARK, EDGE_LIGHT);
    } else {
        frame(p, 0, EDGE_LIGHT, EDGE_DARK);
        frame(p, 1, EDGE_WHITE, EDGE_SHADOW);
    }
}

void drawFocusDots(QImage& image, int left, int top, int right, int bottom)
{
    GdiPainter p(image);
    for (int x = left; x < right; ++x) {
        if ((x - left) % 2 == 0) {
            p.setPixel(x, top, GDI_BLACK);
            p.setPixel(x, bottom - 1, GDI_BLACK);
        }
    }
    for (int y = top; y < bottom; ++y) {
        if ((y - top) % 2 == 0) {
            p.setPixel(left, y, GDI_BLACK);
            p.setPixel(right - 1, y, GDI_BLACK);
        }
    }
}

} // namespace z31
