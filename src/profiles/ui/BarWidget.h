// A bar window: the conductivity bars (profile colours 0 and 1) or the
// inphase bars (2 and 3) of the newest reading, with the grid drawn over
// them. BarDisplay keeps what is shown; this widget paints it.
#pragma once

#include "config/SurveyConfig.h"
#include "profiles/BarDisplay.h"
#include "profiles/ProfileScales.h"
#include "profiles/ui/FramedImageWidget.h"

namespace z31 {

class BarWidget : public FramedImageWidget {
    Q_OBJECT
public:
    explicit BarWidget(BarQuantity quantity, QWidget* parent = nullptr);

    void setScales(const ProfileScales& scales, const SurveyConfig& config);
    // The bars of a reading; a battery frame leaves the bars as they are.
    void setBars(const ProfilePoints& points);
    // Start of a run and Go: only the grid until the next reading.
    void clearBars();
    bool barsDrawn() const { return display_.barsDrawn(); }

protected:
    void redraw() override;

private:
    BarDisplay display_;
    ProfileScales scales_;
    std::array<QRgb, CURVE_ENTRIES> colour_{};
    bool instrumentEnabled_ = true;
};

} // namespace z31
