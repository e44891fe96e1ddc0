#include "profiles/ui/SpeedBarWidget.h"

#include "platform/ui/GdiPainter.h"

namespace z31 {

SpeedBarWidget::SpeedBarWidget(QWidget* parent) : FramedImageWidget(parent)
{
    setObjectName(QStringLiteral("SpeedWnd"));
}

void SpeedBarWidget::setEmptyWidth(int emptyWidth)
{
    emptyWidth_ = emptyWidth;
    redraw();
}

void SpeedBarWidget::redraw()
{
    const int w = areaWidth(), h = areaHeight();
    GdiPainter p(picture());
    p.setPen(SPEED_BAR_COLOUR, 1);
    p.setBrush(SPEED_BAR_COLOUR);
    p.rectangle(0, 0, w, h);
    // Held inside the bar: an empty width past either end only means all
    // white or all blue.
    const int e = emptyWidth_ < 0 ? 0 : emptyWidth_ > w ? w : emptyWidth_;
    if (e > 0) {
        p.setPen(GDI_WHITE, 1);
        p.setBrush(GDI_WHITE);
        p.rectangle(w - e, 0, w, h);
    }
    update();
}

} // namespace z31
