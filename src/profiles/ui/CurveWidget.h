// The profile curve window: a strip chart of the recorded readings that
// moves 2 pixels to the left with each one. What to draw comes from
// CurveTrace and replayProfile; this widget only puts it into its picture.
#pragma once

#include "config/SurveyConfig.h"
#include "profiles/CurveTrace.h"
#include "profiles/ProfileReplay.h"
#include "profiles/ProfileScales.h"
#include "profiles/ui/FramedImageWidget.h"

#include "platform/ui/GdiPainter.h"

#include <vector>

namespace z31 {

class CurveWidget : public FramedImageWidget {
    Q_OBJECT
public:
    explicit CurveWidget(QWidget* parent = nullptr);

    // New scales, grid choice or profile pens: the curve starts over on an
    // empty grid (its previous rows belong to the old scale). Computed for
    // areaHeight() once the widget is placed; a later size change clears the
    // picture and wants new scales.
    void setScales(const ProfileScales& scales, const SurveyConfig& config);
    // White, then the grid across the width (nothing when the instrument is
    // disabled).
    void clearToGrid();
    // One recorded reading: scroll 2 pixels, then the new column.
    void addRecordedReading(const ProfilePoints& points);
    // The curve rebuilt from the file: the grid, then the polylines.
    void showReplay(const std::vector<CurvePolyline>& polylines);
    // Go, New Station: the next reading starts new lines.
    void resetTrace() { trace_.reset(); }

protected:
    void redraw() override;

private:
    void setProfilePen(GdiPainter& p, int entry) const;

    ProfileScales scales_;
    std::array<QRgb, CURVE_ENTRIES> colour_{};
    std::array<int, CURVE_ENTRIES> thickness_{};
    bool instrumentEnabled_ = true;
    CurveTrace trace_;
};

} // namespace z31
