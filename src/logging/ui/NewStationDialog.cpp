/*
 * Shows where the line stands and takes one new station as text. The constructor keeps the opening
 * values, values() replaces just the station in a copy of them, and ask() runs the dialog and
 * returns that copy. The text is not checked here.
 */
#include "logging/ui/NewStationDialog.h"

#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "logging/ui/LineDialogFrame.h"
#include "platform/ui/DialogSupport.h"

#include <QGridLayout>
#include <QLineEdit>

namespace z31 {

NewStationDialog::NewStationDialog(QWidget* parent, const NewStationValues& values) : QDialog(parent), opened_(values)
{
    prepareSmallDialog(this, "NEWSTATION", "New Station", 0.25);
    // The one field kept as a member, because values() reads it back; the other three are only
    // shown.
    newStation_ = lineDialogField(this, "newStation", values.newStation);
    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Line:", lineDialogField(this, "currentLine", values.currentLine, true));
    addRow(grid, 1, "Start Station:", lineDialogField(this, "startStation", values.startStation, true));
    addRow(grid, 2, "Current Station:", lineDialogField(this, "currentStation", values.currentStation, true));
    addRow(grid, 3, "New Station:", newStation_);
    finishSmallDialog(this, grid, newStation_);
    newStation_->setFocus();
}

NewStationValues NewStationDialog::values() const
{
    // The line, start station and current station come back as they were passed in.
    NewStationValues v = opened_;
    v.newStation = toProgramText(newStation_->text());
    return v;
}

std::optional<NewStationValues> NewStationDialog::ask(QWidget* parent, const NewStationValues& values)
{
    NewStationDialog dialog(parent, values);
    return askLineDialog(dialog);
}

} // namespace z31
