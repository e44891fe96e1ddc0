/*
 * Gives the setup dialogs their common frame: title, font, OK and Cancel buttons, placement over
 * the owner, and a result code chosen by the derived class. It also holds helpers that carry list
 * choices and texts between Qt controls and the program's own types.
 */
#include "config/ui/SetupDialogBase.h"

#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace z31 {

SetupDialogBase::SetupDialogBase(QWidget* parent, const char* templateName, const char* title, double fractionDown,
                                 int okResult)
    : QDialog(parent), okResult_(okResult)
{
    setObjectName(QString::fromLatin1(templateName));
    setWindowTitle(QString::fromLatin1(title));
    setFont(programFont(16, 400));
    setModal(true);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    placeOverOwnerOnShow(this, fractionDown);
}

void SetupDialogBase::accept()
{
    // Set before done(), which hides the dialog and ends a running exec().
    okPressed_ = true;
    done(okResult_);
}

void SetupDialogBase::watchCancelKey() { new CancelOnLetterC(this); }

void SetupDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Like a dialog box opening on an edit control: its text is selected, so
    // typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        edit->selectAll();
}

QComboBox* makeList(QWidget* parent, int id, ListTexts texts, int index)
{
    return makeList(parent, QStringLiteral("id%1").arg(id), texts, index);
}

int listChoice(const QComboBox* list, int previous)
{
    const int i = list->currentIndex();
    // currentIndex() is -1 when nothing is selected; the previous value then survives OK.
    return i >= 0 ? i : previous;
}

std::string toProgramText(const QString& text)
{
    std::string out;
    // One byte is written per UTF-16 unit, so this reserve is enough; "é" (U+00E9) becomes the
    // single byte 0xE9.
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out.push_back(static_cast<char>(c.unicode() & 0xFF));
    return out;
}

} // namespace z31
