#include "map/ui/MapSizeDialog.h"

#include "config/ConfigLists.h"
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

const char* sizeUnitWord(int mapUnits)
{
    switch (mapUnits) {
    case 1: return "feet";
    case 2: return "US feet";
    default: return "meters";
    }
}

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

MapSizeDialog::MapSizeDialog(QWidget* parent, SurveyConfig& cfg) : QDialog(parent), cfg_(cfg)
{
    prepareSmallDialog(this, "MAPSCALE", "Map Size", 1.0 / 8.0);

    mapSize_ = new QLineEdit(programText(mapSizeText(cfg.mapSize)), this);
    mapSize_->setObjectName(QStringLiteral("mapSize"));
    // A size of 0 or less becomes 1 while typing.
    connect(mapSize_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty() && text != QStringLiteral("-") && readDialogNumber(toProgramText(text)) <= 0.0)
            mapSize_->setText(QStringLiteral("1"));
    });
    interval_ = new QLineEdit(programText(twoDecimalsText(cfg.gridInterval)), this);
    interval_->setObjectName(QStringLiteral("gridInterval"));
    band_ = makeList(this, 0, lists::CURSOR_BAND_TEXTS, cfg.cursorBandIndex);
    band_->setObjectName(QStringLiteral("cursorBand"));

    const char* unit = sizeUnitWord(cfg.mapUnits);
    auto* grid = new QGridLayout;
    addRow(grid, 0, "Map Size (one side length):", withUnit(this, mapSize_, unit));
    addRow(grid, 1,
           cfg.mapGridType == 1 ? "Guide Lines Interval:" : "Grid Lines Interval:", withUnit(this, interval_, unit));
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

void MapSizeDialog::accept()
{
    const double size = readDialogNumber(toProgramText(mapSize_->text()));
    cfg_.mapSize = std::isfinite(size) ? static_cast<int>(std::clamp(size, 1.0, 1.0e9)) : 1;
    // Below 0.5 is raised by the map's check, with its message.
    cfg_.gridInterval = readDialogNumber(toProgramText(interval_->text()));
    cfg_.cursorBandIndex = listChoice(band_, cfg_.cursorBandIndex);
    QDialog::accept();
}

} // namespace z31
