/*
 * Keeps scales, pen colours and the newest bars as state and rebuilds the whole picture from it in
 * redraw(), so a resize gives the same result as a new reading. setBars() redraws only when
 * BarDisplay reports that the reading changed what is shown.
 */
#include "profiles/ui/BarWidget.h"

#include "profiles/ui/ProfilePens.h"

namespace z31 {

BarWidget::BarWidget(BarQuantity quantity, QWidget* parent) : FramedImageWidget(parent), display_(quantity)
{
    setObjectName(quantity == BarQuantity::Conductivity ? QStringLiteral("BarQWnd") : QStringLiteral("BarIWnd"));
    // Makes scales and colours usable before the first redraw. The bar height goes in the last
    // place; the curve height is not used here, so 1 will do.
    setScales(profileScalesFor(SurveyConfig{}, 1, areaHeight()), SurveyConfig{});
}

void BarWidget::setScales(const ProfileScales& scales, const SurveyConfig& config)
{
    scales_ = scales;
    for (std::size_t e = 0; e < CURVE_ENTRIES; ++e)
        colour_[e] = qtColour(config.profileColour[e]);
    instrumentEnabled_ = config.instrumentEnabled != 0;
    redraw();
}

void BarWidget::setBars(const ProfilePoints& points)
{
    if (display_.show(points))
        redraw();
}

void BarWidget::clearBars()
{
    display_.clear();
    redraw();
}

void BarWidget::redraw()
{
    picture().fill(GDI_WHITE);
    // A disabled instrument leaves the picture plain white, without bars or grid.
    if (instrumentEnabled_) {
        GdiPainter p(picture());
        std::array<BarBox, BAR_SLOTS> boxes{};
        const int n = display_.boxes(scales_, areaWidth(), areaHeight(), boxes);
        for (int i = 0; i < n; ++i) {
            const BarBox& b = boxes[static_cast<std::size_t>(i)];
            const QRgb c = colour_[static_cast<std::size_t>(b.colourIndex)];
            p.setPen(c, 1);
            p.setBrush(c);
            p.rectangle(b.left, b.top, b.right, b.bottom);
        }
        const ProfileGrid& grid =
            display_.quantity() == BarQuantity::Conductivity ? scales_.barGridConductivity : scales_.barGridInphase;
        drawProfileGrid(p, grid, areaWidth());
    }
    update();
}

} // namespace z31
