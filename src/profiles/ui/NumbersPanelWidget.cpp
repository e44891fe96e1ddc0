/*
 * Draws up to four text lines and a corner mark into the off-screen picture that the base class
 * paints from. The setters store new state and then call redraw(), which rebuilds the whole
 * picture from it. Readings and notices share the same line storage, and notice_ tells redraw()
 * which font and alignment to use.
 */
#include "profiles/ui/NumbersPanelWidget.h"

#include "platform/ui/GdiPainter.h"
#include "platform/ui/UiFonts.h"

#include <QPalette>

namespace z31 {

namespace {

// The text origin inside the panel: the panel is four lines and 10 pixels high.
constexpr int TEXT_LEFT = 5;
constexpr int TEXT_TOP = 5;
constexpr int PANEL_FONT_WEIGHT = 400;
constexpr int VALUE_FONT_WEIGHT = 700;
// The indicator square in the panel's top-right corner.
constexpr int INDICATOR_SIDE = 10;
constexpr int INDICATOR_MARGIN = 3;

} // namespace

// Both fonts are built from fontHeight_, which must stay declared before them because members are
// initialised in declaration order.
NumbersPanelWidget::NumbersPanelWidget(QWidget* parent)
    : FramedImageWidget(parent),
      panelFont_(programFont(fontHeight_, PANEL_FONT_WEIGHT)),
      valueFont_(programFont(fontHeight_, VALUE_FONT_WEIGHT))
{
    setObjectName(QStringLiteral("NumbersWnd"));
}

void NumbersPanelWidget::setFontHeight(int pixels)
{
    fontHeight_ = pixels;
    panelFont_ = programFont(fontHeight_, PANEL_FONT_WEIGHT);
    valueFont_ = programFont(fontHeight_, VALUE_FONT_WEIGHT);
    redraw();
}

// A notice on show rules out the early return: its text sits in lines_, so even equal lines must
// clear notice_ and be laid out again.
void NumbersPanelWidget::setTexts(const std::array<std::string, 4>& lines, bool loggingBackground, bool dipoleMismatch)
{
    // Readings come five times a second and mostly repeat the panel.
    if (!notice_ && lines == lines_ && loggingBackground == loggingBackground_ && dipoleMismatch == dipoleMismatch_)
        return;
    lines_ = lines;
    loggingBackground_ = loggingBackground;
    dipoleMismatch_ = dipoleMismatch;
    notice_ = false;
    redraw();
}

void NumbersPanelWidget::showNotice(const std::array<std::string, 3>& lines)
{
    lines_ = {lines[0], lines[1], lines[2], std::string()};
    loggingBackground_ = false;
    dipoleMismatch_ = false;
    notice_ = true;
    redraw();
}

QRect NumbersPanelWidget::indicatorRect() const
{
    // In an area 200 pixels wide, left is 200 - 3 - 10 = 187.
    return {areaWidth() - INDICATOR_MARGIN - INDICATOR_SIDE, INDICATOR_MARGIN, INDICATOR_SIDE, INDICATOR_SIDE};
}

void NumbersPanelWidget::redraw()
{
    const QRgb normal = palette().color(QPalette::Window).rgb();
    picture().fill(loggingBackground_ ? NUMBERS_LOGGING_BACKGROUND : normal);
    GdiPainter p(picture());

    const QRect r = indicatorRect();
    // The square keeps the normal colour while logging too, so the circle has the same ground in
    // both states. QRect::right() would be one pixel short of left + width.
    p.fillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), normal);
    if (dipoleMismatch_) {
        p.setPen(DIPOLE_MISMATCH_COLOUR, 1);
        p.setBrush(DIPOLE_MISMATCH_COLOUR);
        p.ellipse(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }

    const QFont& panelFont = panelFont_;
    const QFont& valueFont = valueFont_;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.empty())
            continue;
        const QString text = QString::fromStdString(line);
        const QFont& font = notice_ || i < 2 ? panelFont : valueFont;
        const int left = notice_ ? (areaWidth() - GdiPainter::textWidth(text, font)) / 2 : TEXT_LEFT;
        // At font height 14 the lines start at rows 5, 21, 37 and 53.
        p.text(left, TEXT_TOP + static_cast<int>(i) * lineHeight(), text, font, GDI_BLACK);
    }
    update();
}

} // namespace z31
