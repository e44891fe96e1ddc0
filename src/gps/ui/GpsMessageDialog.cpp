/*
 * Builds a small modal box around one line edit and hands the edited text back through command().
 * It sends nothing itself: the caller reads command() after exec() and does the sending.
 */
#include "gps/ui/GpsMessageDialog.h"

#include "gps/GpsMonitorReader.h"
#include "gps/ui/GpsDialogSupport.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

GpsMessageDialog::GpsMessageDialog(QWidget* parent, const QString& command) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetGPSMessage"));
    setWindowTitle(QStringLiteral("Send Message to GPS Receiver"));
    setFont(programFont(16, 400));
    setModal(true);
    placeOverOwnerOnShow(this, 0.25);

    auto* hint = programLabel("Accept or edit GPS message and click on OK to send", this, "hint");
    // The limit is applied to the starting text here, to typing through setMaxLength(), and again
    // in command(), so no path returns a longer string.
    edit_ = new QLineEdit(command.left(int(GPS_COMMAND_MAX_CHARS)), this);
    edit_->setObjectName(QStringLiteral("message"));
    edit_->setMaxLength(int(GPS_COMMAND_MAX_CHARS));
    edit_->setMinimumWidth(420);

    const OkCancelButtons buttons = makeOkCancelButtons(this);
    QHBoxLayout* buttonRow = okCancelRow(buttons);

    auto* column = new QVBoxLayout(this);
    column->addWidget(hint);
    column->addWidget(edit_);
    column->addSpacing(8);
    column->addLayout(buttonRow);
    // The dialog keeps to its layout's size, so the operator cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    edit_->setFocus();
}

QString GpsMessageDialog::command() const { return edit_->text().left(int(GPS_COMMAND_MAX_CHARS)); }

} // namespace z31
