#include "map/ui/MapWindowWidget.h"

#include "map/ui/TileStore.h"

#include <QPainter>

namespace {

constexpr QRgb HOLE_RGB = 0xFF804000u; // (128, 64, 0)

} // namespace

namespace z31 {

MapWindowWidget::MapWindowWidget(QWidget* parent, const TileStore& store) : QWidget(parent), store_(store)
{
    setObjectName(QStringLiteral("id652"));
    setFocusPolicy(Qt::NoFocus);
    // The whole inside is painted from the window image every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapWindowWidget::setHoles(std::vector<QRect> holes)
{
    if (holes == holes_)
        return;
    holes_ = std::move(holes);
    update();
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
    if (!holes_.empty()) {
        const QColor brown(HOLE_RGB);
        p.setClipRect(1, 1, width() - 2, height() - 2);
        p.setPen(QPen(brown, 2));
        p.setBrush(QBrush(brown, Qt::BDiagPattern));
        for (const QRect& r : holes_)
            p.drawRect(r.translated(1, 1));
        p.setClipping(false);
    }
    if (afterPaint_)
        afterPaint_();
}

} // namespace z31
