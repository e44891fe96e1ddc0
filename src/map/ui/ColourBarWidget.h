// The colour bar window: both readings scales as colour ramps, shown over the
// logging window while the readings scales dialog is open.
#pragma once

#include "config/SurveyConfig.h"
#include "map/ReadingScales.h"

#include <QWidget>

#include <optional>

namespace z31 {

class ColourBarWidget : public QWidget {
    Q_OBJECT
public:
    ColourBarWidget(QWidget* parent, const SurveyConfig& config);

    // Limits being edited, shown instead of the stored ones (nothing: the stored ones).
    void showLimits(std::optional<ReadingScaleLimits> limits);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SurveyConfig& config_;
    std::optional<ReadingScaleLimits> limits_;
};

} // namespace z31
