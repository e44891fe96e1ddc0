/*
 * Draws a small sample of the map into an image and puts that image on the widget. Painting goes
 * through render() alone, which reads the settings by reference each time, asks mapPreview for the
 * lines and marks that fit the box, and draws grid, cursor, marks, edge and focus dots in that
 * order. Nothing here watches the settings, so whoever changes one must call update() to see it.
 */
#include "map/ui/MapPreviewBox.h"

#include "map/MapGrid.h"
#include "map/MapPreview.h"
#include "map/ui/OwnerDrawnEdges.h"
#include "platform/ui/GdiPainter.h"

#include <QPainter>

namespace z31 {

MapPreviewBox::MapPreviewBox(QWidget* parent, const SurveyConfig& cfg) : QWidget(parent), cfg_(cfg)
{
    setObjectName(QStringLiteral("mapPreview"));
    setFixedSize(BOX_WIDTH, BOX_HEIGHT);
    setFocusPolicy(Qt::StrongFocus);
}

QImage MapPreviewBox::render() const
{
    QImage image = makeGdiImage(BOX_WIDTH, BOX_HEIGHT);
    const MapPreview preview =
        mapPreview(BOX_WIDTH, BOX_HEIGHT, cfg_.mapGridType, cfg_.linesAngle, cfg_.cursorSize, cfg_.positionSize);
    {
        // This painter must end before drawEdge3d opens its own on the same image.
        GdiPainter p(image);
        p.setPen(qtColour(rgb(GRID_PEN_RED, GRID_PEN_GREEN, GRID_PEN_BLUE)));
        for (const PreviewLine& l : preview.gridLines)
            p.line(l.x1, l.y1, l.x2, l.y2);

        p.setPen(qtColour(cfg_.cursorColour));
        for (const WindowLine& l : preview.cursor)
            p.line(l.x1, l.y1, l.x2, l.y2);

        const QRgb position = qtColour(cfg_.positionColour);
        p.setBrush(position);
        p.setPen(position, preview.positionSize == 5 ? 2 : 1);
        for (const PreviewMark& m : preview.marks) {
            // Sizes up to 3 are circles: size 2 at (50, 50) gets the box 47 to 53 both ways.
            // Larger sizes are bars, which size 5 draws two pixels thick.
            if (preview.positionSize <= 3) {
                const int r = preview.positionSize;
                p.ellipse(m.x - r - 1, m.y - r - 1, m.x + r + 1, m.y + r + 1);
            } else {
                p.line(m.x - PREVIEW_BAR_HALF, m.y, m.x + PREVIEW_BAR_HALF + 1, m.y);
            }
        }
    }
    // The edge last, so that no line or mark runs over it.
    drawEdge3d(image, true);
    if (hasFocus())
        drawFocusDots(image, 3, 3, BOX_WIDTH - 3, BOX_HEIGHT - 3);
    return image;
}

void MapPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, render());
}

void MapPreviewBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void MapPreviewBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace z31
