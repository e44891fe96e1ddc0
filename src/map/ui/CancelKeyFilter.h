// The letter C (either case) cancels the display dialogs as the Cancel button
// would, unless the focus is in a text field, where it is typed as usual.
// Installed on every control of the dialog, as lists and buttons would
// otherwise take the letter for themselves (a list's type-to-select).
#pragma once

#include <QObject>

class QDialog;

namespace z31 {

class CancelKeyFilter : public QObject {
public:
    explicit CancelKeyFilter(QDialog* dialog);

    // Installs the filter on the dialog and on every widget inside it; call
    // once all controls exist.
    void installOnControls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

} // namespace z31
