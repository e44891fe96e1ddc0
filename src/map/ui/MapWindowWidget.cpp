/*
 * Draws a black one-pixel border and, inside it, the store's window image unscaled from (1, 1), or
 * plain white while there is no image. The store is only referenced and must outlive the widget.
 */
#include "map/ui/MapWindowWidget.h"

#include "map/ui/TileStore.h"

#include <QPainter>

namespace z31 {

MapWindowWidget::MapWindowWidget(QWidget* parent, const TileStore& store) : QWidget(parent), store_(store)
{
    setObjectName(QStringLiteral("id652"));
    setFocusPolicy(Qt::NoFocus);
    // The whole inside is painted from the window image every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapWindowWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    const QImage& image = store_.window();
    if (image.isNull())
        p.fillRect(1, 1, width() - 2, height() - 2, Qt::white);
    else
        p.drawImage(1, 1, image);
    if (afterPaint_)
        afterPaint_();
}

} // namespace z31
