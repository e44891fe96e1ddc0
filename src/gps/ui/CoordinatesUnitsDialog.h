// "Set Coordinates Display Units": the units of the coordinates in the
// logging window's GPS panel. A receiver that delivers grid coordinates
// (LLK, LLQ, RTS pseudo-GGA) offers the three grid units only. exec(): 1
// after OK, 0 after Cancel or the letter C; the caller applies the value.
#pragma once

#include "gps/GpsPortSetupRules.h"

#include <QDialog>

#include <optional>

class QComboBox;

namespace z31 {

class CoordinatesUnitsDialog : public QDialog {
    Q_OBJECT
public:
    // `nmeaData` decides which units the list offers.
    CoordinatesUnitsDialog(QWidget* parent, int nmeaData, const CoordinatesUnitsValues& values);

    // The units chosen (the opening value when the list shows none).
    CoordinatesUnitsValues values() const;

    static std::optional<CoordinatesUnitsValues> ask(QWidget* parent, int nmeaData,
                                                     const CoordinatesUnitsValues& values);

private:
    const int nmeaData_;
    const CoordinatesUnitsValues opened_;
    QComboBox* units_ = nullptr;
};

} // namespace z31
