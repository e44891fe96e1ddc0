#include "map/ui/ProfileDisplayDialog.h"

#include "config/ConfigLists.h"
#include "config/SettingsFile.h"
#include "map/ui/ProfileColourButton.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

ProfileDisplayDialog::ProfileDisplayDialog(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings,
                                           ColourPicker& picker, CustomColours& keptCustomColours)
    : QDialog(parent),
      cfg_(cfg),
      settings_(settings),
      picker_(picker),
      custom_(keptCustomColours),
      kept_(takeProfileDisplaySnapshot(cfg))
{
    setObjectName(QStringLiteral("DISPLAYSETUP31"));
    setWindowTitle(QStringLiteral("Setup Display Options"));
    setFont(programFont(16, 400));
    setModal(true);
    // No placement rule of its own: it opens centred over its owner.
    placeOverOwnerOnShow(this, 0.5);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(14);
    rows->addWidget(new QLabel(programText(COLOUR_BUTTON_HEADER), this), 0, 1, Qt::AlignHCenter);
    rows->addWidget(new QLabel(programText(THICKNESS_HEADER), this), 0, 2, Qt::AlignHCenter);
    for (int i = 0; i < PROFILE_DIALOG_CURVES; ++i) {
        auto* name = new QLabel(programText(lists::PROFILE_CURVE_TEXTS[i]), this);
        colourButtons_[i] = new ProfileColourButton(this, cfg_.profileColour[i], cfg_.profileThickness[i]);
        colourButtons_[i]->setObjectName(QStringLiteral("colour%1").arg(i));
        thickness_[i] = makeList(this, QStringLiteral("thickness%1").arg(i), lists::PROFILE_THICKNESS_TEXTS,
                                 thicknessListIndex(cfg_.profileThickness[i]));
        rows->addWidget(name, i + 1, 0);
        rows->addWidget(colourButtons_[i], i + 1, 1, Qt::AlignHCenter);
        rows->addWidget(thickness_[i], i + 1, 2);

        connect(colourButtons_[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        connect(thickness_[i], &QComboBox::activated, this, [this, i](int index) {
            cfg_.profileThickness[i] = thicknessFromListIndex(index);
            colourButtons_[i]->update();
        });
    }

    gridLinesFor_ = makeList(this, QStringLiteral("gridLinesFor"), lists::GRID_LINES_FOR_TEXTS, cfg_.gridLinesFor);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(programText(GRID_LINES_FOR_LABEL), this));
    gridRow->addWidget(gridLinesFor_);
    gridRow->addStretch(1);
    auto* note = new QLabel(programText(GRID_LINES_NOTE), this);
    note->setObjectName(QStringLiteral("gridLinesNote"));

    QHBoxLayout* buttons = okCancelRow(makeOkCancelButtons(this, "ok", "cancel"), 24);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 12, 14, 12);
    main->addLayout(rows);
    main->addSpacing(10);
    main->addLayout(gridRow);
    main->addWidget(note);
    main->addSpacing(8);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
}

void ProfileDisplayDialog::chooseColour(int curve)
{
    Colour& field = cfg_.profileColour[static_cast<std::size_t>(curve)];
    if (const std::optional<Colour> chosen = picker_.chooseColour(field, custom_))
        field = *chosen;
    colourButtons_[static_cast<std::size_t>(curve)]->update();
}

void ProfileDisplayDialog::accept()
{
    if (gridLinesFor_->currentIndex() >= 0)
        cfg_.gridLinesFor = gridLinesFor_->currentIndex();
    settings_.save(cfg_);
    if (profileChanged_)
        profileChanged_();
    QDialog::accept();
}

void ProfileDisplayDialog::reject()
{
    restoreProfileDisplay(cfg_, kept_);
    QDialog::reject();
}

} // namespace z31
