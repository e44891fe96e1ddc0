/*
 * Shared dialog behaviour, mostly attached through event filters whose QObject parent is the
 * dialog, so they live as long as it does. A small dialog is built in a fixed order:
 * prepareSmallDialog first, then its own fields, then finishSmallDialog, which adds the buttons
 * and installs the C key filter on the controls present at that moment. Placement is only
 * registered during construction and is worked out when the dialog is shown.
 */
#include "platform/ui/DialogSupport.h"

#include "platform/DialogPlacement.h"
#include "platform/ui/UiFonts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace z31 {

namespace {

// Typing a "c" into a text field must still work; everywhere else it cancels.
bool isTextField(const QObject* o)
{
    if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
        qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o))
        return true;
    // A combo box that can't be edited uses letters only to jump between entries, so it doesn't
    // count as a text field.
    const auto* combo = qobject_cast<const QComboBox*>(o);
    return combo && combo->isEditable();
}

bool isCancelKey(const QKeyEvent* key)
{
    // Shift and the keypad flag are masked out: Shift+C leaves NoModifier and cancels, while
    // Ctrl+C leaves ControlModifier and doesn't.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key->key() == Qt::Key_C && held == Qt::NoModifier;
}

class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QDialog* dialog, const DialogPlace& place) : QObject(dialog), dialog_(dialog), place_(place)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The size is measured at show time, not at registration, when the controls may not exist
        // yet. Returning false lets the dialog handle the event as usual.
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous())
            placeOverOwner(dialog_, place_);
        return false;
    }

private:
    QDialog* dialog_;
    DialogPlace place_;
};

} // namespace

CancelOnLetterC::CancelOnLetterC(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
    dialog->installEventFilter(this);
    // The search is recursive and also finds children that are windows themselves, such as a combo
    // box's popup; the window() test drops those.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->window() == dialog)
            w->installEventFilter(this);
}

bool CancelOnLetterC::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must come first, since the cast to QKeyEvent is valid only for key events.
    if (event->type() != QEvent::KeyPress || isTextField(watched) || !isCancelKey(static_cast<QKeyEvent*>(event)))
        return false;
    dialog_->reject();
    return true;
}

void placeOverOwner(QDialog* dialog, const DialogPlace& place)
{
    const QWidget* parent = dialog->parentWidget();
    if (!parent)
        return;
    const QWidget* owner = parent->window();
    const QRect o = owner->frameGeometry();
    const QRect me = dialog->frameGeometry();
    const LayoutPoint at = placeDialog({o.x(), o.y(), o.width(), o.height()}, me.width(), me.height(), place);
    QPoint pos(at.x, at.y);
    // A dialog taller or wider than its owner, or an owner near the screen's
    // edge, would otherwise put the title bar or the buttons off screen.
    if (const QScreen* screen = owner->screen()) {
        const QRect s = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a 400
        // wide dialog gets x of at most 1520. The outer max wins when the dialog is larger than
        // the screen, keeping its top-left corner visible.
        pos.setX(std::max(s.left(), std::min(pos.x(), s.right() + 1 - me.width())));
        pos.setY(std::max(s.top(), std::min(pos.y(), s.bottom() + 1 - me.height())));
    }
    dialog->move(pos);
}

void placeOverOwnerOnShow(QDialog* dialog, const DialogPlace& place) { new PlaceOnShow(dialog, place); }

OkCancelButtons makeOkCancelButtons(QDialog* dialog, const char* okName, const char* cancelName)
{
    OkCancelButtons b;
    b.ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QString::fromLatin1(okName));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.cancel->setObjectName(QString::fromLatin1(cancelName));
    // An auto-default button takes over Enter while it has the focus; switching that off leaves
    // Enter to OK.
    b.cancel->setAutoDefault(false);
    for (QPushButton* button : {b.ok, b.cancel})
        button->setMinimumWidth(90);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

QHBoxLayout* okCancelRow(const OkCancelButtons& buttons, int gap, bool centred)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addSpacing(gap);
    row->addWidget(buttons.cancel);
    if (centred)
        row->addStretch(1);
    return row;
}

QString programText(std::string_view text)
{
    // The length is passed because a string_view need not end in a zero byte.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void fillList(QComboBox* box, ListTexts texts, int selected)
{
    box->clear();
    for (std::string_view t : texts)
        box->addItem(programText(t));
    // Adding the first item to an empty box selects it, so -1 must be set explicitly. With three
    // texts, 2 selects the last and 3 selects nothing.
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

QComboBox* makeList(QWidget* parent, const QString& objectName, ListTexts texts, int selected)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMaxVisibleItems(12);
    fillList(box, texts, selected);
    return box;
}

void prepareSmallDialog(QDialog* dialog, const char* name, const char* title, const DialogPlace& place)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QString::fromLatin1(title));
    dialog->setFont(programFont(16, 400));
    dialog->setModal(true);
    placeOverOwnerOnShow(dialog, place);
}

void finishSmallDialog(QDialog* dialog, QLayout* fields, QWidget* last)
{
    const OkCancelButtons buttons = makeOkCancelButtons(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(fields);
    column->addSpacing(10);
    column->addLayout(okCancelRow(buttons));
    column->setSizeConstraint(QLayout::SetFixedSize);
    if (last) {
        QWidget::setTabOrder(last, buttons.ok);
        QWidget::setTabOrder(buttons.ok, buttons.cancel);
    }
    // Must come last: the filter misses controls added later. Adding `fields` to the column has
    // already made its widgets children of the dialog.
    new CancelOnLetterC(dialog);
}

} // namespace z31
