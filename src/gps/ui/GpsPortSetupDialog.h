// "GPS Port Setup": the GPS port, its line settings, the NMEA data kind and
// the GPS warning mask. Two layouts: "GPSINPUT" and, for a main window
// narrower than 600 pixels, "GPSINPUTNARROW", which has no
// "pseudo-GGA by SLAM RTS" check box (its values say off). exec() gives 1
// after OK, 0 after Cancel; the caller applies the values.
#pragma once

#include "gps/GpsPortSetupRules.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace z31 {

class GpsPortSetupDialog : public QDialog {
    Q_OBJECT
public:
    GpsPortSetupDialog(QWidget* parent, const GpsPortSelections& values, bool narrow);

    // The controls as they stand.
    GpsPortSelections values() const;

    // Runs the dialog modally: the values after OK, nothing after Cancel.
    static std::optional<GpsPortSelections> ask(QWidget* parent, const GpsPortSelections& values, bool narrow);

private:
    void applyKind(int nmeaData, DilutionLabelStyle style);
    void kindChanged(int nmeaData);

    const GpsPortSelections opened_;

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
