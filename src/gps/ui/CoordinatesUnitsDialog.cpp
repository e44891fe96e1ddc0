#include "gps/ui/CoordinatesUnitsDialog.h"

#include "gps/GpsPortSetupRules.h"
#include "gps/ui/GpsDialogSupport.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

CoordinatesUnitsDialog::CoordinatesUnitsDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings)
    : QDialog(parent), cfg_(cfg), settings_(settings)
{
    setObjectName(QStringLiteral("COORDINATESUNITS"));
    setWindowTitle(QStringLiteral("Set Coordinates Display Units"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.1);

    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("coordinatesUnits"));
    fillList(units_, coordinatesUnitsTexts(cfg.nmeaData), coordinatesUnitsIndex(cfg.nmeaData, cfg.coordinateDisplay));
    units_->setMinimumWidth(200);
    auto* label = programLabel("Coordinates Display:", this);
    label->setBuddy(units_);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(units_, 1);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    QHBoxLayout* buttonRow = okCancelRow(buttons);

    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addSpacing(12);
    column->addLayout(buttonRow);
    column->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
    units_->setFocus();
}

void CoordinatesUnitsDialog::accept()
{
    cfg_.coordinateDisplay = coordinateDisplayFromIndex(cfg_.nmeaData, units_->currentIndex(), cfg_.coordinateDisplay);
    settings_.save(cfg_);
    QDialog::accept();
}

} // namespace z31
