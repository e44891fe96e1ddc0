// "Set Coordinates Display Units": the units of the coordinates in the
// logging window's GPS panel. A receiver that delivers grid coordinates
// (LLK, LLQ, RTS pseudo-GGA) offers the three grid units only. exec(): 1
// after OK (stored and saved), 0 after Cancel or the letter C.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"

#include <QDialog>

class QComboBox;

namespace z31 {

class CoordinatesUnitsDialog : public QDialog {
    Q_OBJECT
public:
    CoordinatesUnitsDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings);

    void accept() override;

private:
    SurveyConfig& cfg_;
    SettingsFile& settings_;
    QComboBox* units_ = nullptr;
};

} // namespace z31
