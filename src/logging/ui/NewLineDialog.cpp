/*
 * Builds a small modal form from a set of proposed values and turns the edited fields back into
 * such a set. The constructor keeps a copy of the proposal and fills the fields from it; values()
 * starts from that copy and overwrites what can be edited. The static ask() ties the two together
 * and is the usual way in. Nothing is checked or applied here, so callers get the texts just as
 * they were typed.
 */
#include "logging/ui/NewLineDialog.h"

#include "config/ConfigLists.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "logging/ui/LineDialogFrame.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

// Qt gives index -1 for a list without a selection. With opened = 2, such a list yields 2 and not
// -1, so callers do not receive -1 in place of the opening value.
int choice(const QComboBox* list, int opened) { return list->currentIndex() >= 0 ? list->currentIndex() : opened; }

} // namespace

NewLineDialog::NewLineDialog(QWidget* parent, const NewLineValues& values) : QDialog(parent), opened_(values)
{
    prepareSmallDialog(this, "GETNEWLINE", "New Survey Line", 0.25);

    // These two fields are for reading, so they stay local: the dialog owns the widgets, and
    // values() takes both texts from opened_.
    QLineEdit* currentLine = lineDialogField(this, "currentLine", values.currentLine, true);
    QLineEdit* lastStation = lineDialogField(this, "lastStation", values.lastStation, true);
    newLine_ = lineDialogField(this, "newLine", values.newLine);
    lineIncrement_ = lineDialogField(this, "lineIncrement", values.lineIncrement);
    lineSequence_ = makeList(this, QStringLiteral("lineSequence"), lists::LINE_SEQUENCE_TEXTS, values.lineSequence);
    lineDirection_ = makeList(this, QStringLiteral("lineDirection"), lists::LINE_DIRECTION_TEXTS, values.lineDirection);
    startStation_ = lineDialogField(this, "startStation", values.startStation);
    stationIncrement_ = lineDialogField(this, "stationIncrement", values.stationIncrement);

    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Line:", currentLine);
    addRow(grid, 1, "Last Station:", lastStation);
    addRow(grid, 2, "New Line:", newLine_);
    addRow(grid, 3, "Line Increment:", lineIncrement_);
    addRow(grid, 4, "Line Sequence:", lineSequence_);
    addRow(grid, 5, "Line Direction:", lineDirection_);
    addRow(grid, 6, "Start Station:", startStation_);
    addRow(grid, 7, "Station Increment:", stationIncrement_);

    // Tab visits the editable fields from top to bottom. Each call links one pair, so the pairs
    // must be set in this order to form a single chain.
    QWidget* order[] = {newLine_, lineIncrement_, lineSequence_, lineDirection_, startStation_, stationIncrement_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    finishSmallDialog(this, grid, stationIncrement_);
    // The proposed name is selected, so typing replaces it at once.
    newLine_->setFocus();
    newLine_->selectAll();
}

NewLineValues NewLineDialog::values() const
{
    // Starting from the opening values carries the current line and last station through
    // unchanged.
    NewLineValues v = opened_;
    v.newLine = toProgramText(newLine_->text());
    v.lineIncrement = toProgramText(lineIncrement_->text());
    v.lineSequence = choice(lineSequence_, opened_.lineSequence);
    v.lineDirection = choice(lineDirection_, opened_.lineDirection);
    v.startStation = toProgramText(startStation_->text());
    v.stationIncrement = toProgramText(stationIncrement_->text());
    return v;
}

std::optional<NewLineValues> NewLineDialog::ask(QWidget* parent, const NewLineValues& values)
{
    // The dialog lives on the stack and is gone on return; the result is a separate copy of the
    // values.
    NewLineDialog dialog(parent, values);
    return askLineDialog(dialog);
}

} // namespace z31
