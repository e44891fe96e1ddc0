/*
 * Keeps an off-screen picture at the size of the area inside the border. Subclasses draw through
 * picture(), which swaps in a new image when the size has changed; resizeEvent() asks for a redraw
 * only when it made that swap itself.
 */
#include "profiles/ui/FramedImageWidget.h"

#include "platform/ui/GdiPainter.h"

#include <QPainter>

#include <algorithm>

namespace z31 {

namespace {
constexpr int BORDER = 1;
}

FramedImageWidget::FramedImageWidget(QWidget* parent) : QWidget(parent), image_(makeGdiImage(1, 1))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FramedImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(BORDER, BORDER, image_);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A 1-pixel outline reaches one pixel past the given size: for a width of 100, 99 ends on
    // column 99.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

int FramedImageWidget::areaWidth() const { return std::max(1, width() - 2 * BORDER); }
int FramedImageWidget::areaHeight() const { return std::max(1, height() - 2 * BORDER); }

bool FramedImageWidget::fitPictureToArea()
{
    if (image_.width() == areaWidth() && image_.height() == areaHeight())
        return false;
    image_ = makeGdiImage(areaWidth(), areaHeight());
    return true;
}

QImage& FramedImageWidget::picture()
{
    fitPictureToArea();
    return image_;
}

void FramedImageWidget::resizeEvent(QResizeEvent*)
{
    if (fitPictureToArea())
        redraw();
}

} // namespace z31
