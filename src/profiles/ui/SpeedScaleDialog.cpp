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

constexpr std::string_view SPEED_BAR_UNIT_TEXTS[] = {"m/s", "ft/s", "km/h", "mph"};

QString twoDecimals(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return QString::fromLatin1(text);
}

} // namespace

SpeedScaleDialog::SpeedScaleDialog(QWidget* parent, SurveyConfig& cfg) : QDialog(parent), cfg_(cfg)
{
    prepareSmallDialog(this, "SPEEDSCALE", "Speed Bar Scale", 1.0 / 7.0);

    auto* current = new QLineEdit(twoDecimals(cfg.speedBarMax), this);
    current->setObjectName(QStringLiteral("currentScale"));
    current->setReadOnly(true);
    current->setFocusPolicy(Qt::ClickFocus);
    newScale_ = new QLineEdit(twoDecimals(cfg.speedBarMax), this);
    newScale_->setObjectName(QStringLiteral("newScale"));
    units_ = makeList(this, QStringLiteral("speedUnits"), SPEED_BAR_UNIT_TEXTS, cfg.speedUnits);

    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Speed Bar Scale:", current);
    addRow(grid, 1, "New Speed Bar Scale:", newScale_);
    addRow(grid, 2, "Speed Bar Units:", units_);
    finishSmallDialog(this, grid, units_);
    newScale_->setFocus();
    newScale_->selectAll();
}

void SpeedScaleDialog::accept()
{
    // The bar is drawn as speed / scale of its width: a scale that is not a
    // positive number would divide by zero, so it keeps the one in force.
    const double scale = readDialogNumber(toProgramText(newScale_->text()));
    if (std::isfinite(scale) && scale > 0.0)
        cfg_.speedBarMax = scale;
    cfg_.speedUnits = listChoice(units_, cfg_.speedUnits);
    QDialog::accept();
}

} // namespace z31
