/*
 * Paints the whole button from an image: the curve's line first, then the edge over it, then the
 * focus dots. Colour and thickness are references, so both must outlive the button, and a change
 * to either shows only at the next paint.
 */
#include "map/ui/ProfileColourButton.h"

#include "map/ProfileDisplayOptions.h"
#include "map/ui/OwnerDrawnEdges.h"
#include "platform/ui/GdiPainter.h"

#include <QPainter>

namespace z31 {

ProfileColourButton::ProfileColourButton(QWidget* parent, const Colour& colour, const int& thickness)
    : QPushButton(parent), colour_(colour), thickness_(thickness)
{
    setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    // Otherwise Enter could press this button in place of the dialog's default one.
    setAutoDefault(false);
}

QImage ProfileColourButton::render() const
{
    QImage image = makeGdiImage(width(), height());
    const bool pressed = isDown();
    {
        GdiPainter p(image);
        const ColourButtonLine l = colourButtonLine(width(), thickness_, pressed);
        p.setPen(qtColour(colour_), l.penWidth);
        p.line(l.x1, l.y1, l.x2, l.y2);
    }
    drawEdge3d(image, pressed);
    if (hasFocus())
        drawFocusDots(image, 3, 3, width() - 3, height() - 3);
    return image;
}

void ProfileColourButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, render());
}

} // namespace z31
