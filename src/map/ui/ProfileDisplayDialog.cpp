/*
 * Edits a copy of the display values, work_, and returns it after OK. The colour buttons hold
 * references into that copy, so a choice is written to work_ first and the button is then
 * repainted to show it. The grid choice is not tracked that way; values() reads it from its list.
 * Cancel has nothing to undo in the caller's values, which are never touched, but custom colours
 * changed by the picker stay changed either way.
 */
#include "map/ui/ProfileDisplayDialog.h"

#include "config/ConfigLists.h"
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

ProfileDisplayDialog::ProfileDisplayDialog(QWidget* parent, const ProfileDisplayValues& values, ColourPicker& picker,
                                           CustomColours& keptCustomColours)
    : QDialog(parent), work_(values), picker_(picker), custom_(keptCustomColours)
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
        // The button keeps references to these two elements, so they may be overwritten, but work_
        // must stay in place while the button can paint.
        colourButtons_[i] = new ProfileColourButton(this, work_.colours[i], work_.thickness[i]);
        colourButtons_[i]->setObjectName(QStringLiteral("colour%1").arg(i));
        thickness_[i] = makeList(this, QStringLiteral("thickness%1").arg(i), lists::PROFILE_THICKNESS_TEXTS,
                                 thicknessListIndex(work_.thickness[i]));
        // Row 0 holds the column headers, so curve i goes in row i + 1.
        rows->addWidget(name, i + 1, 0);
        rows->addWidget(colourButtons_[i], i + 1, 1, Qt::AlignHCenter);
        rows->addWidget(thickness_[i], i + 1, 2);

        connect(colourButtons_[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        // activated comes only from a choice by the user, not from a selection set in code.
        connect(thickness_[i], &QComboBox::activated, this, [this, i](int index) {
            work_.thickness[i] = thicknessFromListIndex(index);
            colourButtons_[i]->update();
        });
    }

    gridLinesFor_ = makeList(this, QStringLiteral("gridLinesFor"), lists::GRID_LINES_FOR_TEXTS, work_.gridLinesFor);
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
    // The dialog takes its size from the layout and cannot be resized by hand.
    main->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
}

void ProfileDisplayDialog::chooseColour(int curve)
{
    Colour& field = work_.colours[static_cast<std::size_t>(curve)];
    // A cancelled chooser gives no colour and leaves the field as it was.
    if (const std::optional<Colour> chosen = picker_.chooseColour(field, custom_))
        field = *chosen;
    colourButtons_[static_cast<std::size_t>(curve)]->update();
}

ProfileDisplayValues ProfileDisplayDialog::values() const
{
    ProfileDisplayValues v = work_;
    // The index is -1 when nothing is selected, and the opening choice then stands.
    if (gridLinesFor_->currentIndex() >= 0)
        v.gridLinesFor = gridLinesFor_->currentIndex();
    return v;
}

void ProfileDisplayDialog::accept()
{
    // The hook runs before exec() returns, so a caller that applies the values after exec() has
    // not done so yet. ask() sets no hook.
    if (profileChanged_)
        profileChanged_();
    QDialog::accept();
}

std::optional<ProfileDisplayValues> ProfileDisplayDialog::ask(QWidget* parent, const ProfileDisplayValues& values,
                                                              ColourPicker& picker, CustomColours& keptCustomColours)
{
    ProfileDisplayDialog dialog(parent, values, picker, keptCustomColours);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
