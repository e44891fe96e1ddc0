// The numbers panel: the four text lines of the newest reading (dipole and
// gain in the panel font, the values in the bold value font) on the normal
// or the Logging background, and the dipole check indicator. The texts come
// from the reading handler (the lines and flags of its NumbersPanelTexts);
// this widget only draws them.
#pragma once

#include "profiles/ui/FramedImageWidget.h"

#include <QFont>

#include <array>
#include <string>

namespace z31 {

// Behind the numbers while the run is Logging: light green, so the operator
// sees from afar that readings are being recorded.
inline constexpr QRgb NUMBERS_LOGGING_BACKGROUND = 0xFFC8F0C8u; // (200, 240, 200)
// The dipole check: a filled circle when the instrument's dipole switch
// disagrees with the run's dipole mode.
inline constexpr QRgb DIPOLE_MISMATCH_COLOUR = 0xFFFF0000u; // (255, 0, 0)

class NumbersPanelWidget : public FramedImageWidget {
    Q_OBJECT
public:
    explicit NumbersPanelWidget(QWidget* parent = nullptr);

    // The panel and value fonts' height: 14 pixels, 16 on a large screen.
    // Lines are that height plus 2 apart.
    void setFontHeight(int pixels);
    // Four lines, the first two in the panel font, the last two in the value
    // font; an empty line is not drawn.
    void setTexts(const std::array<std::string, 4>& lines, bool loggingBackground, bool dipoleMismatch);
    // No reading yet: the normal background only.
    void clearTexts() { setTexts({}, false, false); }
    // The lost-connection notice: three lines in the panel font, each centred
    // across the panel, on the normal background; the next reading replaces it.
    void showNotice(const std::array<std::string, 3>& lines);
    bool noticeShown() const { return notice_; }
    const std::array<std::string, 4>& lines() const { return lines_; }

    int lineHeight() const { return fontHeight_ + 2; }
    // The indicator's square, in drawing-area pixels: left, top, side.
    QRect indicatorRect() const;

protected:
    void redraw() override;

private:
    std::array<std::string, 4> lines_;
    bool loggingBackground_ = false;
    bool dipoleMismatch_ = false;
    bool notice_ = false;
    int fontHeight_ = 14;
    QFont panelFont_;
    QFont valueFont_;
};

} // namespace z31
