// "GPS Warning Mask": the mask alone, from the logging window's menu. Its
// controls stay enabled whatever the NMEA data kind; only the labels say
// which ones the kind can judge. exec(): 1 after OK (stored and saved), 0
// after Cancel.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace z31 {

inline constexpr const char* GPS_MASK_NEEDS_GPS_TEXT = "Option avaiable only when GPS is enabled";

class GpsMaskDialog : public QDialog {
    Q_OBJECT
public:
    GpsMaskDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings);

    void accept() override;

private:
    SurveyConfig& cfg_;
    SettingsFile& settings_;
    QComboBox* warning_ = nullptr;
    QComboBox* quality_ = nullptr;
    QLineEdit* dilution_ = nullptr;
    QComboBox* satellites_ = nullptr;
    QCheckBox* audio_ = nullptr;
};

// The menu command: the dialog when GPS input is Enabled (its result),
// otherwise the "INFORMATION" message and 0.
int openGpsMaskCommand(QWidget* owner, SurveyConfig& cfg, SettingsFile& settings);

} // namespace z31
