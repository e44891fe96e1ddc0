// What the line dialogs (New Survey Line, New Station, Enter Comment) share
// beyond the small-dialog frame of platform/ui/DialogSupport: their text
// fields and how they are asked.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace z31 {

// A text field; a read-only one shows the window's colour and Tab passes it by.
QLineEdit* lineDialogField(QWidget* parent, const char* name, const std::string& text, bool readOnly = false);

// Runs `dialog` modally: its values after OK, nothing after Cancel.
template <class Dialog>
auto askLineDialog(Dialog& dialog) -> std::optional<decltype(dialog.values())>
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
