// Survey Setup ("SURVEYSETUP31"): stations, survey lines and the EM31-MK2
// reading settings. exec() gives 0 after OK as well as after Cancel, so callers
// ask okPressed() whether OK was pressed (ask() does).
#pragma once

#include "config/SetupDialogValues.h"
#include "config/ui/SetupDialogBase.h"

class QComboBox;
class QLineEdit;

namespace z31 {

class SurveySetupDialog : public SetupDialogBase {
    Q_OBJECT
public:
    SurveySetupDialog(QWidget* parent, const SurveySetupValues& values);

    // The controls as they stand; a list without a selection keeps the value it opened with.
    SurveySetupValues values() const;

    // Runs the dialog modally: the values after OK, nothing after Cancel.
    static std::optional<SurveySetupValues> ask(QWidget* parent, const SurveySetupValues& values);

private:
    SurveySetupValues opened_;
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
