/*
 * Shows the scale in force beside a field for the new one and a list of units. ask() runs the
 * dialog modally and reads the controls through values() while the dialog still exists. The typed
 * text goes back unchecked; applySpeedScale() decides whether it counts.
 */
#include "profiles/ui/SpeedScaleDialog.h"

#include "config/SetupDialogValues.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace z31 {

namespace {

// speedUnits selects an entry by its position, so the order must stay: 2 is km/h.
constexpr std::string_view SPEED_BAR_UNIT_TEXTS[] = {"m/s", "ft/s", "km/h", "mph"};

} // namespace

SpeedScaleDialog::SpeedScaleDialog(QWidget* parent, const SpeedScaleValues& values) : QDialog(parent), opened_(values)
{
    prepareSmallDialog(this, "SPEEDSCALE", "Speed Bar Scale", 1.0 / 7.0);

    // The scale in force, which the new scale opens with.
    auto* current = new QLineEdit(QString::fromLatin1(values.newScaleText.c_str()), this);
    current->setObjectName(QStringLiteral("currentScale"));
    current->setReadOnly(true);
    // Keeps the read-only field out of the Tab order, while its text can still be selected with
    // the mouse.
    current->setFocusPolicy(Qt::ClickFocus);
    newScale_ = new QLineEdit(QString::fromLatin1(values.newScaleText.c_str()), this);
    newScale_->setObjectName(QStringLiteral("newScale"));
    units_ = makeList(this, QStringLiteral("speedUnits"), SPEED_BAR_UNIT_TEXTS, values.speedUnits);

    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Speed Bar Scale:", current);
    addRow(grid, 1, "New Speed Bar Scale:", newScale_);
    addRow(grid, 2, "Speed Bar Units:", units_);
    finishSmallDialog(this, grid, units_);
    newScale_->setFocus();
    // With the old text selected, the first key typed replaces it.
    newScale_->selectAll();
}

SpeedScaleValues SpeedScaleDialog::values() const
{
    return {toProgramText(newScale_->text()), listChoice(units_, opened_.speedUnits)};
}

std::optional<SpeedScaleValues> SpeedScaleDialog::ask(QWidget* parent, const SpeedScaleValues& values)
{
    SpeedScaleDialog dialog(parent, values);
    // Cancel and Escape give no value, which the caller can tell from an OK without changes.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
