// What the logging window's small dialogs (New Survey Line, New Station,
// Enter Comment) share: their frame (name, title, font, modality, place over
// the logging window), their text fields and the OK/Cancel row under the
// fields.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLayout;
class QLineEdit;

namespace z31 {

void prepareLineDialog(QDialog* dialog, const char* name, const char* title);

// A text field; a read-only one shows the window's colour and Tab passes it by.
QLineEdit* lineDialogField(QWidget* parent, const char* name, const std::string& text, bool readOnly = false);

// The fields' layout, then the OK/Cancel row; Tab runs from `last` to OK and Cancel.
void finishLineDialog(QDialog* dialog, QLayout* fields, QWidget* last);

// Runs `dialog` modally: its values after OK, nothing after Cancel.
template <class Dialog>
auto askLineDialog(Dialog& dialog) -> std::optional<decltype(dialog.values())>
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
