/*
 * Builds and runs a small modal dialog with three inputs: map side length, line interval and
 * cursor band. The constructor fills the fields from the given values and keeps a copy of them in
 * opened_. While the user types, a size that is not positive is replaced at once. After OK,
 * values() reads the fields back, and ask() wraps the whole exchange into one call that yields
 * nothing on Cancel.
 */
#include "map/ui/MapSizeDialog.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"
#include "config/SetupDialogValues.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "map/DisplayOptions.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace z31 {

namespace {

// Any unit code other than the two kinds of feet, an unknown one included, is shown as meters.
const char* sizeUnitWord(int mapUnits)
{
    switch (mapUnits) {
    case MAP_UNITS_FEET: return "feet";
    case MAP_UNITS_US_SURVEY_FEET: return "US feet";
    default: return "meters";
    }
}

// Adding the edit to the row's layout makes box its parent, although the constructor created it
// under the dialog. The caller's pointer stays valid as long as box lives.
QWidget* withUnit(QWidget* parent, QLineEdit* edit, const char* unit)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(new QLabel(QString::fromLatin1(unit), box));
    return box;
}

} // namespace

MapSizeDialog::MapSizeDialog(QWidget* parent, const MapSizeValues& values, int mapUnits, int mapGridType)
    : QDialog(parent), opened_(values)
{
    prepareSmallDialog(this, "MAPSCALE", "Map Size", DialogPlace::ofOwnerHeight(1.0 / 8.0));

    mapSize_ = new QLineEdit(programText(values.mapSizeText), this);
    mapSize_->setObjectName(QStringLiteral("mapSize"));
    // A size of 0 or less becomes 1 while typing.
    connect(mapSize_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An empty field and a lone minus sign are let through so that typing can go on: "-"
        // stays, but "-5" turns into "1". Calling setText here does not start the handler again,
        // because textEdited reports user edits and not programmatic ones.
        if (!text.isEmpty() && text != QStringLiteral("-") && readDialogNumber(toProgramText(text)) <= 0.0)
            mapSize_->setText(QStringLiteral("1"));
    });
    interval_ = new QLineEdit(programText(values.gridIntervalText), this);
    interval_->setObjectName(QStringLiteral("gridInterval"));
    band_ = makeList(this, 0, lists::CURSOR_BAND_TEXTS, values.cursorBandIndex);
    band_->setObjectName(QStringLiteral("cursorBand"));

    const char* unit = sizeUnitWord(mapUnits);
    auto* grid = new QGridLayout;
    addRow(grid, 0, "Map Size (one side length):", withUnit(this, mapSize_, unit));
    addRow(grid, 1, mapGridType == GRID_TYPE_PARALLEL_LINES ? "Guide Lines Interval:" : "Grid Lines Interval:",
           withUnit(this, interval_, unit));
    auto* bandBox = new QWidget(this);
    auto* bandRow = new QHBoxLayout(bandBox);
    bandRow->setContentsMargins(0, 0, 0, 0);
    bandRow->addWidget(band_);
    bandRow->addWidget(new QLabel(QStringLiteral("% of Size"), bandBox));
    addRow(grid, 2, "Cursor Band (along edges):", bandBox);

    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    fields->addWidget(new QLabel(QStringLiteral("Cursor Band - area along map edges where map starts to scroll"),
                                 this));
    finishSmallDialog(this, fields, band_);
    mapSize_->setFocus();
    mapSize_->selectAll();
}

MapSizeValues MapSizeDialog::values() const
{
    // Both numbers go back as typed text, with no range check here; whoever applies them has to
    // parse them.
    return {toProgramText(mapSize_->text()), toProgramText(interval_->text()),
            listChoice(band_, opened_.cursorBandIndex)};
}

std::optional<MapSizeValues> MapSizeDialog::ask(QWidget* parent, const MapSizeValues& values, int mapUnits,
                                                int mapGridType)
{
    MapSizeDialog dialog(parent, values, mapUnits, mapGridType);
    // Closing the dialog by other means than accepting also gives an empty result, so the caller
    // can leave its values alone.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
