// What the three setup dialogs share: the program font, placement over the main
// window, OK and Cancel buttons, the keys (Enter OK, Escape and C/c Cancel).
// They show values and hand back what the controls hold; the caller applies
// them (SettingsChanges).
#pragma once

#include "config/ConfigLists.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace z31 {

class SetupDialogBase : public QDialog {
    Q_OBJECT
public:
    // True once OK was pressed (whatever exec() returned).
    bool okPressed() const { return okPressed_; }

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // OK: closes with okResult.
    void accept() override;

protected:
    // templateName becomes the objectName; fractionDown places the dialog that
    // share of the free height below the top of the main window; okResult is what
    // exec() returns after OK (Cancel always gives 0).
    SetupDialogBase(QWidget* parent, const char* templateName, const char* title, double fractionDown, int okResult);

    // Call once every control exists: C/c then cancels from any of them but the
    // text fields.
    void watchCancelKey();

    void showEvent(QShowEvent* event) override;

private:
    int okResult_;
    bool okPressed_ = false;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// A drop-down list of `texts` with objectName "id<N>", showing `index` (no
// selection for an index outside the list).
QComboBox* makeList(QWidget* parent, int id, ListTexts texts, int index);

// The list's choice, or `previous` when it shows no selection, so an index the
// list cannot show survives OK unchanged.
int listChoice(const QComboBox* list, int previous);

// Program texts are single-byte: shown with programText (platform/ui/DialogSupport.h),
// and wide text is narrowed by keeping the low byte of each character.
std::string toProgramText(const QString& text);

// Runs a setup dialog modally: its values() after OK, nothing after Cancel.
template <class Dialog>
auto askSetupDialog(Dialog& dialog) -> std::optional<decltype(dialog.values())>
{
    dialog.exec();
    if (!dialog.okPressed())
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
