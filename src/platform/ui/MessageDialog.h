// The program's three message dialogs: a title and a text of up to about four
// lines (lines joined by CR LF or LF), shown modally over `owner`.
//   "MESSAGEOK"        OK                -> 1
//   "MESSAGEOKCANCEL"  Cancel, OK        -> 1 OK, 0 Cancel
//   "MESSAGEYESNO"     No, Yes           -> 1 Yes, 0 No
// The right-hand button is the default (Enter); Escape and closing the window
// answer with the left one (0). Every message of the program goes through here,
// never through the system's message box.
#pragma once

#include "platform/MessageButtons.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace z31 {

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(QWidget* owner, MessageButtons buttons, const QString& title, const QString& text);

    // The template name, also the dialog's objectName: "MESSAGEOK", ...
    static const char* templateName(MessageButtons buttons);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Opens the dialog modally and returns 1 or 0 as above. Texts are single-byte
// (Latin-1) program texts; "\r\n" separates lines.
int showMessage(QWidget* owner, MessageButtons buttons, const std::string& title, const std::string& text);
// The same, telling `opened` the dialog when it opens and nullptr when it has
// closed, so that its owner can take it down early (reject() answers 0).
int showMessage(QWidget* owner, MessageButtons buttons, const std::string& title, const std::string& text,
                const std::function<void(QDialog*)>& opened);

} // namespace z31
