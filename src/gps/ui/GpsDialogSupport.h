// Small pieces shared by the GPS dialogs: list filling, placement over the
// owner, and the letter C that cancels outside text fields.
#pragma once

#include "config/ConfigLists.h"

#include <QDialog>
#include <QObject>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace z31 {

// Fills `box` with `texts` and selects `selected` (no selection when it lies
// outside the list, as for an index a hand-edited settings file left there).
void fillList(QComboBox* box, ListTexts texts, int selected);

// Moves `dialog` over its owner's window: centred horizontally and
// `fractionDown` of the free height below the owner's top. No owner: left alone.
void placeOverOwner(QDialog* dialog, double fractionDown);

// A label whose text is a program text (single-byte).
QLabel* programLabel(const char* text, QWidget* parent, const char* objectName = nullptr);

// OK (default, Enter) and Cancel buttons, objectNames "id1" and "id2".
struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelButtons makeOkCancel(QDialog* dialog);

// Cancels `dialog` on the letter C or c pressed in any of its controls except
// a text field (a "c" typed into an edit stays a "c"). Install after the
// dialog's controls exist.
class CancelOnLetterC : public QObject {
public:
    explicit CancelOnLetterC(QDialog* dialog);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

} // namespace z31
