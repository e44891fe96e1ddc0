// "New Station" ("NEWSTATION"): the line, its start station and the current
// station for reading, and an empty field for the new station. The session
// reads the field and applies it.
#pragma once

#include "logging/LineCommands.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace z31 {

class NewStationDialog : public QDialog {
    Q_OBJECT
public:
    NewStationDialog(QWidget* parent, const NewStationValues& values);

    NewStationValues values() const;

    // Runs the dialog modally: the values with the new station's text after
    // OK, nothing after Cancel.
    static std::optional<NewStationValues> ask(QWidget* parent, const NewStationValues& values);

private:
    NewStationValues opened_;
    QLineEdit* newStation_ = nullptr;
};

} // namespace z31
