// The plumbing every dialog of the program shares: the letter C that cancels
// outside text fields, placement over the owner's window, the OK/Cancel
// buttons with their row, and program texts and choice lists as widgets.
#pragma once

#include "platform/DialogPlacement.h"
#include "platform/ListTexts.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <string_view>

class QComboBox;
class QHBoxLayout;
class QLayout;
class QPushButton;

namespace z31 {

// Cancels `dialog` (reject()) on the letter C or c, Shift allowed but not Ctrl,
// Alt or Meta (Ctrl+C stays a copy), pressed in the dialog or any of its
// controls except a text field, where a "c" is typed as usual. Installed on
// every control because lists and buttons would otherwise take the letter for
// themselves (a list's type-to-select); a combo box's open popup list is left
// alone. Create once the dialog's controls exist; the dialog owns it.
class CancelOnLetterC : public QObject {
public:
    explicit CancelOnLetterC(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

// Moves `dialog` over its owner's window now: centred horizontally and down
// as `place` says (a bare fraction: of the free height below the owner's top),
// then kept wholly on the owner's screen. A dialog without an owner is left
// where it is.
void placeOverOwner(QDialog* dialog, const DialogPlace& place);

// Places `dialog` over its owner each time the program shows it (not when the
// window system re-shows it, e.g. after un-minimising, so it does not jump
// back). Call from the constructor.
void placeOverOwnerOnShow(QDialog* dialog, const DialogPlace& place);

// OK (the default button, so Enter is OK wherever the focus is) and Cancel,
// both at least 90 pixels wide, clicked to accept() and reject().
struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelButtons makeOkCancelButtons(QDialog* dialog, const char* okName = "id1", const char* cancelName = "id2");

// OK and Cancel side by side, `gap` pixels apart, pushed right by a stretch;
// with `centred` a second stretch after them centres the pair.
QHBoxLayout* okCancelRow(const OkCancelButtons& buttons, int gap = 12, bool centred = true);

// A program text (single-byte, as in the settings and on the serial lines).
QString programText(std::string_view text);

// The frame of the program's small modal dialogs: name (the template), title,
// the 16-pixel font, modality and a place over the owner (placeOverOwner).
void prepareSmallDialog(QDialog* dialog, const char* name, const char* title, const DialogPlace& place);
// The fields' layout, then the OK/Cancel row, a fixed size and the C key as
// Cancel; Tab runs from `last` (when given) to OK and Cancel.
void finishSmallDialog(QDialog* dialog, QLayout* fields, QWidget* last = nullptr);

// Fills `box` with `texts` and selects `selected`; an index outside the list
// (a hand-edited settings file) leaves no selection.
void fillList(QComboBox* box, ListTexts texts, int selected);

// A new list named `objectName` (12 entries visible when open), filled and
// selected as fillList does.
QComboBox* makeList(QWidget* parent, const QString& objectName, ListTexts texts, int selected);

} // namespace z31
