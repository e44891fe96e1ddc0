#include "logging/ui/NewStationDialog.h"

#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

QLineEdit* field(QWidget* parent, const char* name, const std::string& text, bool readOnly)
{
    auto* edit = new QLineEdit(programText(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        // Shown for reading only: the window's colour behind it, and Tab passes it by.
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    edit->setMinimumWidth(150);
    return edit;
}

} // namespace

NewStationDialog::NewStationDialog(QWidget* parent, const NewStationValues& values) : QDialog(parent), opened_(values)
{
    setObjectName(QStringLiteral("NEWSTATION"));
    setWindowTitle(QStringLiteral("New Station"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    newStation_ = field(this, "newStation", values.newStation, false);
    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Line:", field(this, "currentLine", values.currentLine, true));
    addRow(grid, 1, "Start Station:", field(this, "startStation", values.startStation, true));
    addRow(grid, 2, "Current Station:", field(this, "currentStation", values.currentStation, true));
    addRow(grid, 3, "New Station:", newStation_);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(newStation_, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    new CancelOnLetterC(this);
    newStation_->setFocus();
}

NewStationValues NewStationDialog::values() const
{
    NewStationValues v = opened_;
    v.newStation = toProgramText(newStation_->text());
    return v;
}

std::optional<NewStationValues> NewStationDialog::ask(QWidget* parent, const NewStationValues& values)
{
    NewStationDialog dialog(parent, values);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
