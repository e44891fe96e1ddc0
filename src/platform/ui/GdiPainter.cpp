/*
 * Plots lines, boxes, ellipses and polygons straight into an image's memory, and combines layers
 * by copying or ANDing. The painter takes the address and stride of the pixel rows once, at
 * construction; the shapes end in stamp, spanFill or setPixel, which clip to the image and write
 * through put, as 32-bit pixels or as palette indices. Pen, brush and current position persist
 * between calls, and lineTo starts where the last move or line ended. Box arguments exclude the
 * right and bottom edges, whereas spanFill and Clip include their last pixel.
 */
#include "platform/ui/GdiPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace z31 {

namespace {

// floor(a / b) for b > 0 and any sign of a.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

struct Clip {
    int x0, y0, x1, y1; // inclusive
    bool empty() const { return x0 > x1 || y0 > y1; }
};

// The result is in `dst` coordinates; subtracting x and y gives the source pixel. A source 10
// pixels wide at x = -3 covers columns 0 to 6 and is read from its column 3 on.
Clip overlap(const QImage& dst, int x, int y, const QImage& src)
{
    return {std::max(x, 0), std::max(y, 0), std::min(x + src.width(), dst.width()) - 1,
            std::min(y + src.height(), dst.height()) - 1};
}

} // namespace

QImage makeGdiImage(int width, int height, QRgb fill)
{
    // A QImage with a side of 0 is null and has no pixels to draw into, hence the minimum.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QFont gdiFont(int height, int weight)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions("Microsoft Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
        return true;
    }();
    (void)substituted;
    QFont font("Microsoft Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    height = std::max(height, 1);
    font.setPixelSize(height);
    // The Windows height counts the whole cell (ascent and descent); Qt's pixel
    // size is the em, which is smaller by the font's leading.
    const int cell = QFontMetrics(font).height();
    // Scales the size by the wanted height over the measured cell: height 16 with a cell of 19
    // gives 16 * 16 / 19 = 13.47, rounded to 13.
    if (cell > height)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
    return font;
}

GdiPainter::GdiPainter(QImage& image) : image_(image)
{
    indexed_ = image_.format() == QImage::Format_Indexed8;
    // Conversion replaces the caller's image, so it must precede bits(), whose address is kept.
    // bits() also detaches shared data; if the image were copied later, the QPainter in text()
    // would detach it again and bits_ would point at the other copy's pixels.
    if (!indexed_ && image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    width_ = image_.width();
    height_ = image_.height();
}

void GdiPainter::setPen(QRgb colour, int width)
{
    pen_ = colour;
    penWidth_ = std::max(width, 1);
    penNull_ = false;
}

void GdiPainter::setNullPen() { penNull_ = true; }

void GdiPainter::setBrush(QRgb colour)
{
    brush_ = colour;
    brushNull_ = false;
}

void GdiPainter::setNullBrush() { brushNull_ = true; }

void GdiPainter::moveTo(int x, int y)
{
    curX_ = x;
    curY_ = y;
}

void GdiPainter::stamp(int x, int y)
{
    if (penWidth_ == 1) {
        setPixel(x, y, pen_);
        return;
    }
    // Width 3 at x = 5 covers columns 4 to 6; an even width leans left and up, so width 2 covers 4
    // to 5.
    const int x0 = x - penWidth_ / 2, y0 = y - penWidth_ / 2;
    for (int yy = std::max(y0, 0); yy < std::min(y0 + penWidth_, height_); ++yy) {
        uchar* r = row(yy);
        for (int xx = std::max(x0, 0); xx < std::min(x0 + penWidth_, width_); ++xx)
            put(r, xx, pen_);
    }
}

void GdiPainter::lineTo(int x, int y)
{
    const std::int64_t x1 = curX_, y1 = curY_, x2 = x, y2 = y;
    // Updated before the null-pen test, so an undrawn line still moves the position.
    curX_ = x;
    curY_ = y;
    if (penNull_)
        return;
    const bool wide = penWidth_ > 1;
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t m1 = xMajor ? x1 : y1;
    const std::int64_t n1 = xMajor ? y1 : x1;

    // A 1-pixel line stops before its end point; a wide one includes it.
    std::int64_t kFirst = 0, kLast = wide ? major : major - 1;
    if (kLast < kFirst)
        return;
    // Steps whose stamp can touch the image along the major axis.
    const std::int64_t extent = xMajor ? width_ : height_;
    // The first and last centres that still reach the image: width 3 on 100 columns gives -1 and
    // 100. The minor offset in the loop is computed from k alone, so starting at a later k leaves
    // the visible pixels unchanged.
    const std::int64_t lo = -(penWidth_ - 1 - penWidth_ / 2);
    const std::int64_t hi = extent - 1 + penWidth_ / 2;
    if (sMajor > 0) {
        kFirst = std::max(kFirst, lo - m1);
        kLast = std::min(kLast, hi - m1);
    } else {
        kFirst = std::max(kFirst, m1 - hi);
        kLast = std::min(kLast, m1 - lo);
    }
    // A 1-pixel line from (0, 0) to (4, 2) has major 4 and minor 2; steps 0 to 3 give the offsets
    // 0, 1, 1, 2, so it plots (0, 0), (1, 1), (2, 1) and (3, 2).
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
        const std::int64_t m = m1 + sMajor * k;
        // Minor offset of step k: k * minor / major rounded half up.
        const std::int64_t q = major == 0 ? 0 : floorDiv(2 * k * minor + major, 2 * major);
        const std::int64_t n = n1 + sMinor * q;
        const std::int64_t px = xMajor ? m : n, py = xMajor ? n : m;
        // Drops points far off along the minor axis before the narrowing to int; stamp clips the
        // rest.
        if (px < -penWidth_ || py < -penWidth_ || px > width_ + penWidth_ || py > height_ + penWidth_)
            continue;
        stamp(static_cast<int>(px), static_cast<int>(py));
    }
}

void GdiPainter::polyline(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    moveTo(points.front().x(), points.front().y());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].x(), points[i].y());
}

void GdiPainter::polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2)
        return;
    if (!brushNull_ && points.size() >= 3) {
        int top = points.front().y(), bottom = top;
        for (const QPoint& p : points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        std::vector<double> crossings;
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPoint& a = points[i];
                const QPoint& b = points[(i + 1) % points.size()];
                // Each edge counts from its upper end, not its lower one, so a
                // shared vertex is crossed once and the bottom row stays out.
                if ((a.y() <= y && b.y() > y) || (b.y() <= y && a.y() > y))
                    crossings.push_back(a.x() + double(y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
            }
            std::sort(crossings.begin(), crossings.end());
            // A closed outline crosses a row an even number of times, so the sorted crossings pair
            // up as inside spans, and doubly covered parts stay empty. Crossings 0 and 4 fill
            // columns 0 to 3; a span from 2.5 starts at column 3.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                spanFill(y, static_cast<int>(std::ceil(crossings[i])),
                         static_cast<int>(std::ceil(crossings[i + 1])) - 1, brush_);
        }
    }
    std::vector<QPoint> closed = points;
    closed.push_back(points.front());
    polyline(closed);
}

void GdiPainter::spanFill(int y, int x0, int x1, QRgb colour)
{
    if (y < 0 || y >= height_)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    uchar* r = row(y);
    for (int x = x0; x <= x1; ++x)
        put(r, x, colour);
}

void GdiPainter::fillRect(int left, int top, int right, int bottom, QRgb colour)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
        spanFill(y, left, right - 1, colour);
}

void GdiPainter::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (penNull_) {
        // Without a pen the interior alone is painted, one pixel short on the
        // right and at the bottom, as the Windows call does.
        if (!brushNull_)
            fillRect(left, top, right - 1, bottom - 1, brush_);
        return;
    }
    if (right - left < 1 || bottom - top < 1)
        return;
    // For (0, 0, 5, 5) the brush fills the 3 by 3 pixels from (1, 1) to (3, 3) and the pen the 16
    // around them; the null-pen branch above fills 4 by 4 from (0, 0).
    if (!brushNull_)
        fillRect(left + 1, top + 1, right - 1, bottom - 1, brush_);
    spanFill(top, left, right - 1, pen_);
    spanFill(bottom - 1, left, right - 1, pen_);
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        setPixel(left, y, pen_);
        setPixel(right - 1, y, pen_);
    }
}

void GdiPainter::ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    // Inside span of each row of the box: pixel centres within the ellipse.
    const auto span = [&](int y, int& x0, int& x1) {
        if (y < top || y >= bottom)
            return false;
        // The + 0.5 takes the row's centre. In the box (0, 0, 4, 4) row 0 has dy = -0.75 and h =
        // 1.32, so columns 1 to 2 lie inside; row 1 has h = 1.94 and spans 0 to 3.
        const double dy = (y + 0.5 - cy) / b;
        const double r = 1.0 - dy * dy;
        if (r < 0.0)
            return false;
        const double h = a * std::sqrt(r);
        x0 = std::max(left, static_cast<int>(std::ceil(cx - 0.5 - h)));
        x1 = std::min(right - 1, static_cast<int>(std::floor(cx - 0.5 + h)));
        return x0 <= x1;
    };
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        int x0, x1;
        if (!span(y, x0, x1))
            continue;
        int ua = 0, ub = -1, da = 0, db = -1;
        const bool up = span(y - 1, ua, ub);
        const bool down = span(y + 1, da, db);
        for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
            // A pixel belongs to the outline when its left, right, upper or lower neighbour lies
            // outside the ellipse. In a 4 by 4 box this leaves the middle 2 by 2 for the brush.
            const bool edge = x == x0 || x == x1 || !up || !down || x < ua || x > ub || x < da || x > db;
            if (edge && !penNull_)
                setPixel(x, y, pen_);
            else if (!brushNull_)
                setPixel(x, y, brush_);
        }
    }
}

void GdiPainter::text(int x, int y, const QString& text, const QFont& font, QRgb colour)
{
    // QPainter cannot paint on an Indexed8 image.
    if (indexed_)
        return;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    // drawText takes the baseline, so the ascent is added to the cell's top.
    painter.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
}

int GdiPainter::textWidth(const QString& text, const QFont& font) { return QFontMetrics(font).horizontalAdvance(text); }

void copyImage(QImage& dst, int x, int y, const QImage& src)
{
    const Clip c = overlap(dst, x, y, src);
    if (c.empty())
        return;
    // Both images must hold 32-bit pixels, since the rows are copied as QRgb values.
    const std::size_t bytes = static_cast<std::size_t>(c.x1 - c.x0 + 1) * sizeof(QRgb);
    for (int row = c.y0; row <= c.y1; ++row) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(row - y)) + (c.x0 - x);
        QRgb* to = reinterpret_cast<QRgb*>(dst.scanLine(row)) + c.x0;
        std::memcpy(to, from, bytes);
    }
}

void andImage(QImage& dst, int x, int y, const QImage& src)
{
    const Clip c = overlap(dst, x, y, src);
    if (c.empty())
        return;
    const int n = c.x1 - c.x0 + 1;
    for (int row = c.y0; row <= c.y1; ++row) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(row - y)) + (c.x0 - x);
        QRgb* to = reinterpret_cast<QRgb*>(dst.scanLine(row)) + c.x0;
        for (int i = 0; i < n; ++i)
            to[i] &= from[i];
    }
}

void andIndexedImage(QImage& dst, int x, int y, const QImage& src, const QRgb* palette)
{
    const Clip c = overlap(dst, x, y, src);
    if (c.empty())
        return;
    const int n = c.x1 - c.x0 + 1;
    for (int row = c.y0; row <= c.y1; ++row) {
        const uchar* from = src.constScanLine(row - y) + (c.x0 - x);
        QRgb* to = reinterpret_cast<QRgb*>(dst.scanLine(row)) + c.x0;
        // `palette` needs an entry for each index that occurs in the visible part of the source.
        // Its entries need alpha 0xFF, as the AND would otherwise clear alpha bits in `dst`; a
        // white entry leaves the pixel as it is.
        for (int i = 0; i < n; ++i)
            to[i] &= palette[from[i]];
    }
}

} // namespace z31
