// "Map Size": the map's side length, the grid (or guide) lines interval and the
// cursor band. OK hands back the typed values; whether the recorded track
// still fits, and what must be drawn again, is the map's decision, made when
// the caller applies them (LoggingSession::apply).
#pragma once

#include "map/MapSizeValues.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace z31 {

class MapSizeDialog : public QDialog {
    Q_OBJECT
public:
    // The unit word follows mapUnits, the interval's label mapGridType.
    MapSizeDialog(QWidget* parent, const MapSizeValues& values, int mapUnits, int mapGridType);

    // The fields as they stand; a list without a selection keeps the opening band.
    MapSizeValues values() const;

    static std::optional<MapSizeValues> ask(QWidget* parent, const MapSizeValues& values, int mapUnits,
                                            int mapGridType);

private:
    const MapSizeValues opened_;
    QLineEdit* mapSize_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QComboBox* band_ = nullptr;
};

} // namespace z31
