// The speed bar's scale: the speed at which the bar is full, and the units of
// the speed shown beside it. OK stores both in the settings (the caller saves
// them and lays the speed row out again).
#pragma once

#include "config/SurveyConfig.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace z31 {

class SpeedScaleDialog : public QDialog {
    Q_OBJECT
public:
    SpeedScaleDialog(QWidget* parent, SurveyConfig& cfg);

public slots:
    void accept() override;

private:
    SurveyConfig& cfg_;
    QLineEdit* newScale_ = nullptr;
    QComboBox* units_ = nullptr;
};

} // namespace z31
