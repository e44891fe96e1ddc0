// "GPS Warning Mask": the mask alone, from the logging window's menu. Its
// controls stay enabled whatever the NMEA data kind; only the labels say
// which ones the kind can judge. exec(): 1 after OK, 0 after Cancel; the
// caller applies the values.
#pragma once

#include "config/SurveyConfig.h"
#include "gps/GpsPortSetupRules.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace z31 {

inline constexpr const char* GPS_MASK_NEEDS_GPS_TEXT = "Option avaiable only when GPS is enabled";

class GpsMaskDialog : public QDialog {
    Q_OBJECT
public:
    // `nmeaData` decides the labels.
    GpsMaskDialog(QWidget* parent, int nmeaData, const GpsMaskSelections& values);

    GpsMaskSelections values() const;

    static std::optional<GpsMaskSelections> ask(QWidget* parent, int nmeaData, const GpsMaskSelections& values);

private:
    QComboBox* warning_ = nullptr;
    QComboBox* quality_ = nullptr;
    QLineEdit* dilution_ = nullptr;
    QComboBox* satellites_ = nullptr;
    QCheckBox* audio_ = nullptr;
};

// The menu command: the dialog for the record's mask when GPS input is
// Enabled (its values after OK), otherwise the "INFORMATION" message and nothing.
std::optional<GpsMaskSelections> openGpsMaskCommand(QWidget* owner, const SurveyConfig& cfg);

} // namespace z31
