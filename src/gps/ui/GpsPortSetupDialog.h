// "GPS Port Setup": the GPS port, its line settings, the NMEA data kind and
// the GPS warning mask. Two layouts: "GPSINPUT" and, for a main window
// narrower than 600 pixels, "GPSINPUTNARROW", which has no
// "pseudo-GGA by SLAM RTS" check box. exec() gives 1 after OK (settings
// stored and saved), 0 after Cancel (nothing changed).
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "gps/GpsPortSetupRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace z31 {

class GpsPortSetupDialog : public QDialog {
    Q_OBJECT
public:
    GpsPortSetupDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings, bool narrow);

    // After OK: whether the logging window shows its map (GPS input Enabled).
    bool mapVisible() const { return mapVisible_; }

    void accept() override;

private:
    void applyKind(int nmeaData, DilutionLabelStyle style);
    void kindChanged(int nmeaData);

    SurveyConfig& cfg_;
    SettingsFile& settings_;
    const bool narrow_;
    bool mapVisible_ = false;

    QComboBox* gpsInput_ = nullptr;
    QComboBox* nmeaData_ = nullptr;
    QComboBox* port_ = nullptr;
    QComboBox* baud_ = nullptr;
    QComboBox* dataBits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* stopBits_ = nullptr;
    QCheckBox* slam_ = nullptr; // not in the narrow form
    QLabel* rtsUnitsLabel_ = nullptr;
    QComboBox* rtsUnits_ = nullptr;
    QLabel* warningLabel_ = nullptr;
    QComboBox* warning_ = nullptr;
    QLabel* qualityLabel_ = nullptr;
    QComboBox* quality_ = nullptr;
    QLabel* dilutionLabel_ = nullptr;
    QLineEdit* dilution_ = nullptr;
    QLabel* satellitesLabel_ = nullptr;
    QComboBox* satellites_ = nullptr;
    QCheckBox* audio_ = nullptr;
};

} // namespace z31
