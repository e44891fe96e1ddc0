/*
 * Paints the instrument picture from a layout of whole-pixel coordinates computed for the box size
 * and the record's offsets. The label font is chosen from the box height, its line height goes
 * into the layout, and the same font then draws the labels, so the space reserved matches the
 * text. Each helper paints one part from that shared layout and sets the pens and brushes it
 * needs, leaving them changed for the next.
 */
#include "config/ui/GeometryDrawing.h"

#include "config/InstrumentGeometry.h"
#include "platform/ui/UiFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

const QColor INK(40, 40, 40);
const QColor BOOM_FILL(214, 222, 232);
const QColor COIL_FILL(96, 104, 116);
const QColor CONSOLE_FILL(150, 160, 175);
const QColor ANTENNA_FILL(0, 0, 255);
const QColor OFFSET_LINE(110, 110, 110);

// Moves a layout point to the middle of its pixel, so (10, 4) becomes (10.5, 4.5).
QPointF at(GeometryPoint p) { return {p.x + 0.5, p.y + 0.5}; }

// A one-pixel outline sits on pixel centres so it stays crisp with antialiasing.
QRectF outlineRect(int x, int y, int w, int h)
{
    // The outline runs from the first pixel centre to the last: x = 0 and w = 10 span 0.5 to 9.5.
    // The lower bound of 0 keeps an empty size from turning the rectangle inside out.
    return {x + 0.5, y + 0.5, std::max(w - 1, 0) * 1.0, std::max(h - 1, 0) * 1.0};
}

void drawBoom(QPainter& p, const InstrumentGeometryLayout& g, const QFontMetrics& fm)
{
    const GeometryBox& b = g.boom;
    p.setPen(QPen(INK, 1));
    p.setBrush(BOOM_FILL);
    p.drawRect(outlineRect(b.x, b.y, b.width, b.height));

    // Transmitter and receiver coils sit in the boom's two ends.
    const int coil = std::max(4, b.width / 14);
    p.setBrush(COIL_FILL);
    p.drawRect(outlineRect(b.x, b.y, coil, b.height));
    p.drawRect(outlineRect(b.right() - coil, b.y, coil, b.height));

    // The console in the middle stands a little proud of the boom.
    const int consoleW = std::max(8, b.width / 9);
    // Six extra pixels with a top edge 3 higher make the console stand out 3 pixels above and 3
    // below.
    const int consoleH = b.height + 6;
    p.setBrush(CONSOLE_FILL);
    p.drawRect(outlineRect(g.centre.x - consoleW / 2, b.y - 3, consoleW, consoleH));

    p.setPen(INK);
    const int labelBottom = b.y - 4;
    const QRect tx(b.x, labelBottom - fm.height(), b.width / 2, fm.height());
    // The right half takes the remainder of the division, so a boom 141 pixels wide is split into
    // 70 and 71 with no gap.
    const QRect rx(b.x + b.width / 2, labelBottom - fm.height(), b.width - b.width / 2, fm.height());
    p.drawText(tx, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Tx"));
    p.drawText(rx, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Rx"));
}

void drawOffsetLine(QPainter& p, const InstrumentGeometryLayout& g)
{
    const QPointF c = at(g.centre);
    const QPointF a = at(g.antenna);
    const QPointF d = a - c;
    const double length = std::hypot(d.x(), d.y());
    // A line this short would be hidden by the antenna mark. Leaving here also keeps a zero length
    // away from the division further down.
    if (length <= g.antennaRadius + 2)
        return;
    p.setPen(QPen(OFFSET_LINE, 1, Qt::DashLine));
    p.drawLine(c, a);
    p.setBrush(OFFSET_LINE);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 2.0, 2.0);
    if (!g.antennaOffScale)
        return;
    // The antenna is too far to draw to scale: break the line, as on a plan.
    const QPointF mid = c + d * 0.5;
    // u points along the line and n across it. On a horizontal line the two strokes run from (-6,
    // -6) to (0, 6) and from (0, -6) to (6, 6) around the midpoint.
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    p.setPen(QPen(INK, 1.5));
    for (double shift : {-3.0, 3.0}) {
        const QPointF m = mid + u * shift;
        p.drawLine(m - n * 6 - u * 3, m + n * 6 + u * 3);
    }
}

void drawAntenna(QPainter& p, const InstrumentGeometryLayout& g, const QFontMetrics& fm)
{
    const QPointF a = at(g.antenna);
    const double r = g.antennaRadius;
    p.setPen(QPen(INK, 1));
    p.setBrush(ANTENNA_FILL);
    p.drawEllipse(a, r, r);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(a, r / 3.0, r / 3.0);

    p.setPen(INK);
    const int w = fm.horizontalAdvance(QStringLiteral("GPS")) + 4;
    // The layout's label line is a text line plus a small gap on the mark's side.
    const bool above = g.antennaLabel.y < g.antenna.y;
    const QRect label(g.antennaLabel.x - w / 2, g.antennaLabel.y, w, fm.height() + 3);
    // The text is aligned to the edge nearer the mark: the bottom when the label is above it, the
    // top when below.
    p.drawText(label, Qt::AlignHCenter | (above ? Qt::AlignBottom : Qt::AlignTop), QStringLiteral("GPS"));
}

void drawArrow(QPainter& p, const InstrumentGeometryLayout& g)
{
    p.setPen(QPen(INK, 2, Qt::SolidLine, Qt::FlatCap));
    // The shaft ends at the base of the head, not at the tip, so its 2-pixel width cannot blunt
    // the point.
    p.drawLine(at(g.arrowTail), at({g.arrowTip.x, g.arrowHeadLeft.y}));
    QPolygonF head;
    head << at(g.arrowTip) << at(g.arrowHeadLeft) << at(g.arrowHeadRight);
    p.setPen(QPen(INK, 1));
    p.setBrush(INK);
    p.drawPolygon(head);
}

// One fourteenth of the box height, held to 11 to 15: a height of 168 gives 12, and 230 gives 16,
// cut to 15.
QFont labelFont(const QRect& box) { return programFont(std::clamp(box.height() / 14, 11, 15), 400); }

} // namespace

InstrumentGeometryLayout instrumentGeometryLayoutFor(const QRect& box, const SurveyConfig& cfg)
{
    // A label line plus the gap kept between a label and what it names.
    const int labelPixels = QFontMetrics(labelFont(box)).height() + 4;
    return instrumentGeometryLayout(box.width(), box.height(), cfg.em31Type, cfg.gpsOffsetX, cfg.gpsOffsetY,
                                    labelPixels);
}

void drawInstrumentGeometry(QPainter& painter, const QRect& box, const SurveyConfig& cfg)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    // The clip is set before the translation because the box is in the caller's coordinates; the
    // layout counts from the box's top-left corner.
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QFont font = labelFont(box);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const InstrumentGeometryLayout g = instrumentGeometryLayoutFor(box, cfg);

    // Later parts cover earlier ones: the boom hides the start of the offset line, and the antenna
    // stays visible even when it lies on the boom.
    drawArrow(painter, g);
    drawOffsetLine(painter, g);
    drawBoom(painter, g, fm);
    drawAntenna(painter, g, fm);
    painter.restore();
}

} // namespace z31
