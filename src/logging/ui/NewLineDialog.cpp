#include "logging/ui/NewLineDialog.h"

#include "config/ConfigLists.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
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

QLineEdit* field(QWidget* parent, const char* name, const std::string& text, bool readOnly = false)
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

int choice(const QComboBox* list, int opened) { return list->currentIndex() >= 0 ? list->currentIndex() : opened; }

} // namespace

NewLineDialog::NewLineDialog(QWidget* parent, const NewLineValues& values) : QDialog(parent), opened_(values)
{
    setObjectName(QStringLiteral("GETNEWLINE"));
    setWindowTitle(QStringLiteral("New Survey Line"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    QLineEdit* currentLine = field(this, "currentLine", values.currentLine, true);
    QLineEdit* lastStation = field(this, "lastStation", values.lastStation, true);
    newLine_ = field(this, "newLine", values.newLine);
    lineIncrement_ = field(this, "lineIncrement", values.lineIncrement);
    lineSequence_ = makeList(this, QStringLiteral("lineSequence"), lists::LINE_SEQUENCE_TEXTS, values.lineSequence);
    lineDirection_ = makeList(this, QStringLiteral("lineDirection"), lists::LINE_DIRECTION_TEXTS, values.lineDirection);
    startStation_ = field(this, "startStation", values.startStation);
    stationIncrement_ = field(this, "stationIncrement", values.stationIncrement);

    auto* grid = new QGridLayout;
    addRow(grid, 0, "Current Line:", currentLine);
    addRow(grid, 1, "Last Station:", lastStation);
    addRow(grid, 2, "New Line:", newLine_);
    addRow(grid, 3, "Line Increment:", lineIncrement_);
    addRow(grid, 4, "Line Sequence:", lineSequence_);
    addRow(grid, 5, "Line Direction:", lineDirection_);
    addRow(grid, 6, "Start Station:", startStation_);
    addRow(grid, 7, "Station Increment:", stationIncrement_);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* order[] = {newLine_,      lineIncrement_,    lineSequence_, lineDirection_,
                        startStation_, stationIncrement_, buttons.ok,    buttons.cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    new CancelOnLetterC(this);
    newLine_->setFocus();
    newLine_->selectAll();
}

NewLineValues NewLineDialog::values() const
{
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
    NewLineDialog dialog(parent, values);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
