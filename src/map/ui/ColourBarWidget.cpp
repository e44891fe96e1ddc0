#include "map/ui/ColourBarWidget.h"

#include "map/ui/ColourLegend.h"

#include <QPainter>

namespace z31 {

ColourBarWidget::ColourBarWidget(QWidget* parent, const SurveyConfig& config) : QWidget(parent), config_(config)
{
    setObjectName(QStringLiteral("id653"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(COLOUR_BAR_WINDOW_WIDTH, COLOUR_BAR_WINDOW_HEIGHT);
}

void ColourBarWidget::showLimits(std::optional<ReadingScaleLimits> limits)
{
    limits_ = limits;
    update();
}

void ColourBarWidget::paintEvent(QPaintEvent*)
{
    // Drawn from the scales as they stand, so every taken edit shows at once.
    QImage image(size(), QImage::Format_RGB32);
    if (limits_)
        drawColourBarWindow(image, withReadingScaleLimits(config_, *limits_));
    else
        drawColourBarWindow(image, config_);
    QPainter(this).drawImage(0, 0, image);
}

} // namespace z31
