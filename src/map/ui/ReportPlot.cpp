/*
 * Draws one plot into an image from its series, bands and vertical marks. drawPlot first settles
 * the data ranges, then maps them to pixels through the two lambdas X and Y, which the later
 * drawing steps share. Painting runs back to front: bands, tick lines, labels, data, marks, frame
 * and legend, so a later layer covers an earlier one. The font and the tick label format are kept
 * in small helpers.
 */
#include "map/ui/ReportPlot.h"

#include "map/SurveyReport.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace z31::report {

QFont reportFont(int pixels, bool bold)
{
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

namespace {

// Tick labels with as many decimals as the step between them needs.
QString tickLabel(double v, const std::vector<double>& ticks)
{
    // A step of 0.05 has log10 about -1.3, floored to -2, so two decimals; a step of 20 gives -1,
    // clamped to 0. The 1e-9 keeps a step a hair under 0.1 from flooring to -2 and gaining a
    // needless decimal. A lone tick counts as step 1.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return QString::number(v, 'f', decimals);
}

} // namespace

QImage drawPlot(const Plot& plot, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int left = plot.yAxis ? 70 : 15;
    // The 34 pixels above hold the title and legend; the 44 below hold the tick labels and then
    // the x label. With a y axis an 800 by 300 image leaves an area 715 wide and 222 high.
    const QRect area(left, 34, size.width() - left - 15, size.height() - 34 - 44);

    // These limits stand when no series has a point, so an empty plot still gets usable axes.
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    bool first = true;
    for (const Series& s : plot.series)
        for (const QPointF& pt : s.points) {
            if (first) {
                x0 = x1 = pt.x();
                y0 = y1 = pt.y();
                first = false;
            }
            x0 = std::min(x0, pt.x());
            // A bar extends right from its point, so its far edge counts too: a last point at 9
            // with width 1 makes x1 10.
            x1 = std::max(x1, pt.x() + (plot.bars ? plot.barWidth : 0.0));
            y0 = std::min(y0, pt.y());
            y1 = std::max(y1, pt.y());
        }
    if (plot.xRange)
        std::tie(x0, x1) = *plot.xRange;
    // A given range is taken exactly. A flat series at 5 becomes 4.5 to 5.5, which keeps Y from
    // dividing by zero; otherwise 5% is added at each end, so 10 to 30 becomes 9 to 31.
    if (plot.yRange)
        std::tie(y0, y1) = *plot.yRange;
    else if (y1 - y0 < 1e-9) {
        y0 -= 0.5;
        y1 += 0.5;
    } else {
        const double pad = (y1 - y0) * 0.05;
        y0 -= pad;
        y1 += pad;
    }
    if (x1 - x0 < 1e-9)
        x1 = x0 + 1;
    auto X = [&](double x) { return area.left() + (x - x0) / (x1 - x0) * area.width(); };
    auto Y = [&](double y) { return area.bottom() - (y - y0) / (y1 - y0) * area.height(); };

    p.setFont(reportFont(17, true));
    p.setPen(INK);
    p.drawText(QRect(left, 4, area.width(), 26), Qt::AlignLeft | Qt::AlignVCenter, plot.title);

    p.setFont(reportFont(13));
    for (const Band& b : plot.bands)
        for (const auto& [from, to] : b.spans) {
            const double a = X(from), z = std::max(X(to), a + 2.0); // a short break stays visible
            p.fillRect(QRectF(a, area.top(), z - a, area.height()), b.colour);
        }
    const std::vector<double> xTicks = axisTicks(x0, x1, 8);
    for (double t : xTicks) {
        p.setPen(GRID);
        p.drawLine(QPointF(X(t), area.top()), QPointF(X(t), area.bottom()));
        p.setPen(INK);
        p.drawText(QRectF(X(t) - 40, area.bottom() + 4, 80, 18), Qt::AlignCenter, tickLabel(t, xTicks));
    }
    const std::vector<double> yTicks = axisTicks(y0, y1, 6);
    if (plot.yAxis)
        for (double t : yTicks) {
            p.setPen(GRID);
            p.drawLine(QPointF(area.left(), Y(t)), QPointF(area.right(), Y(t)));
            p.setPen(INK);
            p.drawText(QRectF(0, Y(t) - 9, left - 6, 18), Qt::AlignRight | Qt::AlignVCenter, tickLabel(t, yTicks));
        }
    p.setPen(INK);
    p.drawText(QRect(area.left(), area.bottom() + 22, area.width(), 18), Qt::AlignCenter, plot.xLabel);
    if (plot.yAxis) {
        p.save();
        p.translate(12, area.center().y());
        p.rotate(-90);
        p.drawText(QRect(-area.height() / 2, -10, area.height(), 20), Qt::AlignCenter, plot.yLabel);
        p.restore();
    }

    // Fixed ranges can leave points outside the axes, so data and marks are clipped. The 3 pixels
    // of slack keep thick strokes on the border whole.
    p.setClipRect(area.adjusted(-3, -3, 3, 3));
    for (const Series& s : plot.series) {
        if (plot.bars) {
            for (const QPointF& pt : s.points) {
                // One pixel is taken off each side so that adjacent bars stay apart. The bars
                // stand on y0, the lower end of the axis.
                const QRectF bar(QPointF(X(pt.x()) + 1, Y(pt.y())), QPointF(X(pt.x() + plot.barWidth) - 1, Y(y0)));
                p.fillRect(bar, s.colour);
            }
            continue;
        }
        if (s.dots) {
            p.setPen(QPen(s.colour, 3));
            for (const QPointF& pt : s.points)
                p.drawPoint(QPointF(X(pt.x()), Y(pt.y())));
            continue;
        }
        QPainterPath path;
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const QPointF q(X(s.points[i].x()), Y(s.points[i].y()));
            // A new subpath starts where the x distance exceeds breakGap. In step mode the line
            // first runs level to the new x, then jumps to the new y.
            if (i == 0 || (s.breakGap > 0.0 && s.points[i].x() - s.points[i - 1].x() > s.breakGap))
                path.moveTo(q);
            else if (s.steps) {
                path.lineTo(q.x(), path.currentPosition().y());
                path.lineTo(q);
            } else
                path.lineTo(q);
        }
        p.setPen(QPen(s.colour, 1.5));
        p.drawPath(path);
    }
    p.setPen(QPen(plot.markColour, 2, Qt::DashLine));
    for (double m : plot.marks)
        p.drawLine(QPointF(X(m), area.top()), QPointF(X(m), area.bottom()));
    p.setClipping(false);
    p.setPen(INK);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);

    // Legend along the title row, right-aligned.
    std::vector<std::pair<QString, QColor>> keys;
    for (const Series& s : plot.series)
        if (!s.name.isEmpty())
            keys.emplace_back(s.name, s.colour);
    for (const Band& b : plot.bands)
        if (!b.name.isEmpty())
            keys.emplace_back(b.name, b.colour);
    if (!plot.markName.isEmpty())
        keys.emplace_back(plot.markName, plot.markColour);
    const QFontMetrics fm(p.font());
    // Laid out from the right edge leftwards, so the keys are walked in reverse to read series,
    // bands, marks from left to right.
    int x = area.right();
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const int w = fm.horizontalAdvance(it->first);
        x -= w;
        p.setPen(INK);
        p.drawText(QRect(x, 10, w, 18), Qt::AlignVCenter, it->first);
        x -= 20;
        p.fillRect(QRect(x, 13, 14, 12), it->second);
        x -= 16;
    }
    return image;
}

} // namespace z31::report
