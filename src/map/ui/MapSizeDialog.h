// "Map Size": the map's side length, the grid (or guide) lines interval and the
// cursor band. On OK the settings hold the typed values; whether the recorded
// track still fits, and what must be drawn again, is the map's decision
// (MapView::applyMapSizeChange), made by the caller.
#pragma once

#include "config/SurveyConfig.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace z31 {

class MapSizeDialog : public QDialog {
    Q_OBJECT
public:
    MapSizeDialog(QWidget* parent, SurveyConfig& cfg);

public slots:
    void accept() override;

private:
    SurveyConfig& cfg_;
    QLineEdit* mapSize_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QComboBox* band_ = nullptr;
};

} // namespace z31
