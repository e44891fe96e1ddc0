/*
 * Shows a modal message and reduces every way of ending it to 1 for OK or Yes and 0 for anything
 * else. The buttons and Escape call done() with that value, exec() returns it, and showMessage
 * passes it on after converting the texts and telling the caller's callback when the dialog exists
 * and when it is about to go.
 */
#include "platform/ui/MessageDialog.h"

#include "platform/ui/UiFonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace z31 {

namespace {

// Turns "a\r\nb" into "a\nb"; a lone carriage return stays.
QString messageLines(const std::string& text)
{
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// `id` only forms the object name, 1 giving "id1"; it isn't the dialog's result, as button 2
// answers 0.
QPushButton* makeButton(QWidget* parent, const char* text, int id)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QStringLiteral("id%1").arg(id));
    b->setMinimumWidth(90);
    return b;
}

} // namespace

const char* MessageDialog::templateName(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return "MESSAGEOK";
    case MessageButtons::OkCancel: return "MESSAGEOKCANCEL";
    case MessageButtons::YesNo: return "MESSAGEYESNO";
    }
    // Reached only by a value outside the enumeration.
    return "MESSAGEOK";
}

MessageDialog::MessageDialog(QWidget* owner, MessageButtons buttons, const QString& title, const QString& text)
    : QDialog(owner)
{
    setObjectName(QString::fromLatin1(templateName(buttons)));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Message") : title);
    setFont(programFont(16, 400));
    setModal(true);

    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("id550"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumSize(306, 56);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (buttons == MessageButtons::Ok) {
        auto* ok = makeButton(this, "OK", 1);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        row->addWidget(ok);
    } else {
        const bool yesNo = buttons == MessageButtons::YesNo;
        auto* left = makeButton(this, yesNo ? "No" : "Cancel", 2);
        auto* right = makeButton(this, yesNo ? "Yes" : "OK", 1);
        // Keeps Enter on the affirmative button even when this one has the focus.
        left->setAutoDefault(false);
        right->setDefault(true);
        connect(left, &QPushButton::clicked, this, [this] { done(0); });
        connect(right, &QPushButton::clicked, this, [this] { done(1); });
        row->addWidget(left);
        row->addSpacing(40);
        row->addWidget(right);
    }
    row->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 16, 11, 11);
    column->addWidget(label, 1);
    column->addLayout(row);
    // The label's 306 plus margins of 11 on each side make 328, so this minimum decides the width.
    setMinimumWidth(330);
}

void MessageDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape answers with identifier 2: Cancel or No, result 0.
    if (event->key() == Qt::Key_Escape) {
        // Also applies to the box with a single OK, where Escape gives 0 although the button gives
        // 1. Other keys, Enter included, go to QDialog.
        done(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

int showMessage(QWidget* owner, MessageButtons buttons, const std::string& title, const std::string& text)
{
    // Passes a callback that does nothing, because calling an empty std::function throws.
    return showMessage(owner, buttons, title, text, [](QDialog*) {});
}

int showMessage(QWidget* owner, MessageButtons buttons, const std::string& title, const std::string& text,
                const std::function<void(QDialog*)>& opened)
{
    MessageDialog dialog(owner, buttons, messageLines(title), messageLines(text));
    // Runs before exec() blocks, so the caller can keep the pointer while the message is up. The
    // later call with nullptr withdraws it before the local dialog is destroyed.
    opened(&dialog);
    const int answer = dialog.exec() == 1 ? 1 : 0;
    opened(nullptr);
    return answer;
}

} // namespace z31
