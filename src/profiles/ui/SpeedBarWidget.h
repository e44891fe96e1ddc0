// The speed bar: blue from the left in proportion to the speed, white for
// the rest. The empty width comes from the position track
// (speedBarEmptyWidth over areaWidth() pixels).
#pragma once

#include "profiles/ui/FramedImageWidget.h"

namespace z31 {

inline constexpr QRgb SPEED_BAR_COLOUR = 0xFF0000FFu; // (0, 0, 255)

class SpeedBarWidget : public FramedImageWidget {
    Q_OBJECT
public:
    explicit SpeedBarWidget(QWidget* parent = nullptr);

    // White over the rightmost `emptyWidth` pixels, blue to their left.
    void setEmptyWidth(int emptyWidth);
    // Empty until the next speed: a repaint of the logging window shows this.
    void clearSpeed() { setEmptyWidth(areaWidth()); }
    int emptyWidth() const { return emptyWidth_; }

protected:
    void redraw() override;

private:
    int emptyWidth_ = 1 << 20; // empty at creation, whatever the width
};

} // namespace z31
