// The colour bar window: both readings scales as colour ramps, shown over the
// logging window while the readings scales dialog is open.
#pragma once

#include "config/SurveyConfig.h"

#include <QWidget>

namespace z31 {

class ColourBarWidget : public QWidget {
    Q_OBJECT
public:
    ColourBarWidget(QWidget* parent, const SurveyConfig& config);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SurveyConfig& config_;
};

} // namespace z31
