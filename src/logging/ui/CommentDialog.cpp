/*
 * Asks for one line of comment text and returns it through toProgramText(). The 11-character note
 * is only a label: the field sets no maximum, so values() can return a longer text that the caller
 * has to expect.
 */
#include "logging/ui/CommentDialog.h"

#include "logging/ui/LineDialogFrame.h"

#include "config/ui/SetupDialogBase.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

CommentDialog::CommentDialog(QWidget* parent) : QDialog(parent)
{
    prepareSmallDialog(this, "COMMENT", "Enter Comment", 0.25);

    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->setMinimumWidth(220);
    auto* note = new QLabel(QStringLiteral("Maximum 11 characters"), this);
    note->setObjectName(QStringLiteral("note"));
    note->setBuddy(comment_);

    auto* fields = new QVBoxLayout;
    fields->addWidget(note);
    fields->addWidget(comment_);
    finishSmallDialog(this, fields, comment_);
    comment_->setFocus();
}

std::string CommentDialog::values() const { return toProgramText(comment_->text()); }

// OK with an empty field still gives an engaged optional; nullopt means the dialog was not
// accepted.
std::optional<std::string> CommentDialog::ask(QWidget* parent)
{
    CommentDialog dialog(parent);
    return askLineDialog(dialog);
}

} // namespace z31
