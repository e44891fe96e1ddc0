/*
 * Shows a modal list of coordinate units and turns the chosen row back into a setting. Which rows
 * exist depends on the NMEA kind, so the kind given at construction is used both to fill the list
 * and to read it. ask() wraps the whole exchange and returns nothing unless OK was pressed.
 */
#include "gps/ui/CoordinatesUnitsDialog.h"

#include "gps/ui/GpsDialogSupport.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

CoordinatesUnitsDialog::CoordinatesUnitsDialog(QWidget* parent, int nmeaData, const CoordinatesUnitsValues& values)
    : QDialog(parent), nmeaData_(nmeaData), opened_(values)
{
    setObjectName(QStringLiteral("COORDINATESUNITS"));
    setWindowTitle(QStringLiteral("Set Coordinates Display Units"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.1);

    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("coordinatesUnits"));
    // The row number has meaning just together with nmeaData, since the same row can stand for
    // different units in another kind's list.
    fillList(units_, coordinatesUnitsTexts(nmeaData), coordinatesUnitsIndex(nmeaData, values.coordinateDisplay));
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
    // Ties the window to its layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
    units_->setFocus();
}

CoordinatesUnitsValues CoordinatesUnitsDialog::values() const
{
    // The opening value goes along as the fallback for a list with no current row.
    return {coordinateDisplayFromIndex(nmeaData_, units_->currentIndex(), opened_.coordinateDisplay)};
}

std::optional<CoordinatesUnitsValues> CoordinatesUnitsDialog::ask(QWidget* parent, int nmeaData,
                                                                  const CoordinatesUnitsValues& values)
{
    CoordinatesUnitsDialog dialog(parent, nmeaData, values);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The choice is read while the dialog and its list still exist; both are destroyed on return.
    return dialog.values();
}

} // namespace z31
