// "Conductivity/Inphase Readings Scales": the minimum and maximum of both
// reading scales. A typed value that keeps its scale ordered is stored at
// once (the colour bar window follows it); OK repairs an inverted scale
// (maximum = minimum + 100) and reports whether the scale of the shown colour
// map changed; Cancel restores the four limits.
#pragma once

#include "config/SurveyConfig.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;

namespace z31 {

class ReadingScalesDialog : public QDialog {
    Q_OBJECT
public:
    ReadingScalesDialog(QWidget* parent, SurveyConfig& cfg);

    // Called whenever a stored limit changed (the colour bar is repainted).
    void setScalesChangedHook(std::function<void()> hook) { changed_ = std::move(hook); }
    // After OK: the scale of the colour map shown (colourMapView) changed.
    bool colourScaleChanged() const { return colourScaleChanged_; }

public slots:
    void accept() override;
    void reject() override;

private:
    void edited(int field);

    SurveyConfig& cfg_;
    std::array<double, 4> opened_{}; // conductivity min, max, inphase min, max
    std::array<QLineEdit*, 4> edits_{};
    std::function<void()> changed_;
    bool colourScaleChanged_ = false;
};

} // namespace z31
