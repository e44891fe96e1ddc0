/*
 * Builds the text fields of the line dialogs, editable or read-only.
 */
#include "logging/ui/LineDialogFrame.h"

#include "config/ui/SetupDialogBase.h"
#include "platform/ui/DialogSupport.h"

#include <QLineEdit>
#include <QPalette>

namespace z31 {

QLineEdit* lineDialogField(QWidget* parent, const char* name, const std::string& text, bool readOnly)
{
    auto* edit = new QLineEdit(programText(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        // ClickFocus takes the field out of the Tab order but still lets a mouse click focus it,
        // so its text can be selected and copied.
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    edit->setMinimumWidth(150);
    return edit;
}

} // namespace z31
