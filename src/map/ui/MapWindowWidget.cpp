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
        // The hatching drawn as lines: a pattern brush leaves a pixmap in
        // Qt's brush cache whose clean-up crashes an application object
        // destroyed at exit (as the tests' one is).
        for (const QRect& hole : holes_) {
            const QRect r = hole.translated(1, 1);
            p.setClipRect(r.intersected(QRect(1, 1, width() - 2, height() - 2)));
            p.setPen(QPen(brown, 1));
            for (int d = 0; d < r.width() + r.height(); d += 8)
                p.drawLine(r.left() + d, r.top(), r.left() + d - r.height(), r.top() + r.height());
            p.setClipRect(1, 1, width() - 2, height() - 2);
            p.setPen(QPen(brown, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
        p.setClipping(false);
    }
    if (afterPaint_)
        afterPaint_();
}

} // namespace z31
