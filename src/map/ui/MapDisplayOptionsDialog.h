// "Map Display Options": map units, map size, swath width, grid or guide lines,
// cursor and position marks and the colour map view, with a live preview.
// Grid type, angle, marks, colours and view take effect in the dialog's own
// copy of the record as they change (the preview draws it); OK hands back the
// values with the entries as typed, and the caller applies them
// (SettingsChanges), which gives the change mask. exec() gives 1 for OK, 0 for
// Cancel.
#pragma once

#include "config/SurveyConfig.h"
#include "map/DisplayOptions.h"
#include "platform/ColourPicker.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace z31 {

class MapPreviewBox;

class MapDisplayOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `narrow` gives the arrangement for a main window narrower than 784
    // pixels; `runOpen` (a logging run is open) locks map units and swath.
    MapDisplayOptionsDialog(QWidget* parent, const SurveyConfig& cfg, ColourPicker& picker, bool narrow, bool runOpen);

    static const char* templateName(bool narrow);

    // The controls as they stand.
    MapDisplayValues values() const;
    // The record as the dialog shows it, with the choices made so far.
    const SurveyConfig& shown() const { return work_; }

    static std::optional<MapDisplayValues> ask(QWidget* parent, const SurveyConfig& cfg, ColourPicker& picker,
                                               bool narrow, bool runOpen);

    // Called whenever the map pens must be made again: a colour or a mark size
    // changed, and on Cancel.
    void setPensChangedHook(std::function<void()> hook) { pensChanged_ = std::move(hook); }

public slots:
    void reject() override;

private:
    void buildControls();
    void arrange(bool narrow);
    void fillControls(bool runOpen);
    void updateUnitWords();
    void updateGridControls();
    void onViewChosen(int index);
    void chooseColour(Colour& field);
    void pensChanged();

    SurveyConfig work_; // the record with the live choices, which the preview draws
    ColourPicker& picker_;
    std::function<void()> pensChanged_;

    QComboBox* mapUnits_ = nullptr;
    QLineEdit* mapSize_ = nullptr;
    QLabel* mapSizeUnit_ = nullptr;
    QComboBox* mapSwath_ = nullptr;
    QLabel* mapSwathUnit_ = nullptr;
    QRadioButton* basicGrid_ = nullptr;
    QRadioButton* parallelLines_ = nullptr;
    QLabel* intervalLabel_ = nullptr;
    QLineEdit* gridInterval_ = nullptr;
    QLabel* intervalUnit_ = nullptr;
    QLineEdit* linesAngle_ = nullptr;
    std::array<QRadioButton*, 6> cursorSizes_{};
    std::array<QRadioButton*, 6> positionSizes_{};
    QButtonGroup* cursorGroup_ = nullptr;
    QButtonGroup* positionGroup_ = nullptr;
    QPushButton* cursorColour_ = nullptr;
    QPushButton* positionColour_ = nullptr;
    QComboBox* colourMapView_ = nullptr;
    QLabel* viewNote_ = nullptr;
    QCheckBox* gridUnderSwaths_ = nullptr;
    MapPreviewBox* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace z31
