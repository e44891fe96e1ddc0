#include "gps/ui/GpsDialogSupport.h"

#include "panels/DialogPlacement.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace z31 {

void fillList(QComboBox* box, ListTexts texts, int selected)
{
    box->clear();
    for (std::string_view t : texts)
        box->addItem(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

void placeOverOwner(QDialog* dialog, double fractionDown)
{
    QWidget* parent = dialog->parentWidget();
    if (!parent)
        return;
    const QRect owner = parent->window()->frameGeometry();
    const QRect own = dialog->frameGeometry();
    const LayoutPoint p = placeDialog({owner.x(), owner.y(), owner.width(), owner.height()}, own.width(),
                                      own.height(), fractionDown);
    dialog->move(p.x, p.y);
}

QLabel* programLabel(const char* text, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

OkCancelButtons makeOkCancel(QDialog* dialog)
{
    OkCancelButtons b;
    b.ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QStringLiteral("id1"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.cancel->setObjectName(QStringLiteral("id2"));
    b.cancel->setAutoDefault(false);
    for (QPushButton* button : {b.ok, b.cancel})
        button->setMinimumWidth(90);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

CancelOnLetterC::CancelOnLetterC(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
    for (QWidget* w : dialog->findChildren<QWidget*>())
        w->installEventFilter(this);
    dialog->installEventFilter(this);
}

bool CancelOnLetterC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (key->key() != Qt::Key_C || mods != Qt::NoModifier)
        return false;
    if (qobject_cast<QLineEdit*>(watched))
        return false;
    dialog_->reject();
    return true;
}

} // namespace z31
