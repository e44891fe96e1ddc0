#include "logging/ui/CommentDialog.h"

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
    setObjectName(QStringLiteral("COMMENT"));
    setWindowTitle(QStringLiteral("Enter Comment"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->setMinimumWidth(220);
    auto* note = new QLabel(QStringLiteral("Maximum 11 characters"), this);
    note->setObjectName(QStringLiteral("note"));
    note->setBuddy(comment_);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(note);
    column->addWidget(comment_);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);

    new CancelOnLetterC(this);
    comment_->setFocus();
}

std::string CommentDialog::text() const { return toProgramText(comment_->text()); }

std::optional<std::string> CommentDialog::ask(QWidget* parent)
{
    CommentDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

} // namespace z31
