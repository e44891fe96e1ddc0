// Survey Setup ("SURVEYSETUP31"): stations, survey lines and the EM31-MK2
// reading settings. exec() gives 0 after OK as well as after Cancel, so callers
// ask okPressed() whether the record changed.
#pragma once

#include "config/ui/SetupDialogBase.h"

class QComboBox;
class QLineEdit;

namespace z31 {

class SurveySetupDialog : public SetupDialogBase {
    Q_OBJECT
public:
    SurveySetupDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings);

protected:
    void storeControls() override;

private:
    QLineEdit* startStation_;
    QLineEdit* stationIncrement_;
    QLineEdit* readingsPerSecond_;
    QComboBox* component_;
    QComboBox* dipoleMode_;
    QLineEdit* surveyLine_;
    QLineEdit* lineIncrement_;
    QComboBox* lineSequence_;
    QComboBox* lineDirection_;
};

} // namespace z31
