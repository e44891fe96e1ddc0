/*
 * Turns a plain C key press outside a text field into the dialog's reject(). installOnControls()
 * hooks up the widgets that exist when it runs, and eventFilter() then sees their events before
 * they do.
 */
#include "map/ui/CancelKeyFilter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

namespace z31 {

namespace {

bool isTextField(QObject* o)
{
    if (qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o))
        return true;
    // A combo box with a fixed list takes no typed text, so C cancels there.
    auto* combo = qobject_cast<QComboBox*>(o);
    return combo && combo->isEditable();
}

} // namespace

CancelKeyFilter::CancelKeyFilter(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

void CancelKeyFilter::installOnControls()
{
    dialog_->installEventFilter(this);
    for (QWidget* w : dialog_->findChildren<QWidget*>())
        if (w->window() == dialog_) // not the popup list of a combo box
            w->installEventFilter(this);
}

bool CancelKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift is left out of the mask, so c and C both cancel, while Ctrl+C passes through.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key->key() != Qt::Key_C || held != Qt::NoModifier || isTextField(watched))
        return false;
    dialog_->reject();
    return true;
}

} // namespace z31
