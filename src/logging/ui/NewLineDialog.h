// "New Survey Line" ("GETNEWLINE"): the current line and last station for
// reading, and the new line's name, increments, sequence, direction and start
// station to edit. The session proposes the values and applies them; the
// dialog only shows them and hands back what the operator left in the fields.
#pragma once

#include "logging/LineCommands.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace z31 {

class NewLineDialog : public QDialog {
    Q_OBJECT
public:
    NewLineDialog(QWidget* parent, const NewLineValues& values);

    // The fields as they stand; a list without a selection keeps the value it opened with.
    NewLineValues values() const;

    // Runs the dialog modally: the fields after OK, nothing after Cancel.
    static std::optional<NewLineValues> ask(QWidget* parent, const NewLineValues& values);

private:
    NewLineValues opened_;
    QLineEdit* newLine_ = nullptr;
    QLineEdit* lineIncrement_ = nullptr;
    QComboBox* lineSequence_ = nullptr;
    QComboBox* lineDirection_ = nullptr;
    QLineEdit* startStation_ = nullptr;
    QLineEdit* stationIncrement_ = nullptr;
};

} // namespace z31
