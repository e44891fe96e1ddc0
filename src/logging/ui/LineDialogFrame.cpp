#include "logging/ui/LineDialogFrame.h"

#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

void prepareLineDialog(QDialog* dialog, const char* name, const char* title)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QString::fromLatin1(title));
    dialog->setFont(programFont(16, 400));
    dialog->setModal(true);
    placeOverOwnerOnShow(dialog, 0.25);
}

QLineEdit* lineDialogField(QWidget* parent, const char* name, const std::string& text, bool readOnly)
{
    auto* edit = new QLineEdit(programText(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    edit->setMinimumWidth(150);
    return edit;
}

void finishLineDialog(QDialog* dialog, QLayout* fields, QWidget* last)
{
    const OkCancelButtons buttons = makeOkCancelButtons(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(fields);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);
    QWidget::setTabOrder(last, buttons.ok);
    QWidget::setTabOrder(buttons.ok, buttons.cancel);
    new CancelOnLetterC(dialog);
}

} // namespace z31
