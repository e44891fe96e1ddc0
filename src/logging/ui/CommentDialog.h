// "Enter Comment" ("COMMENT"): one line of text for a comment record. The
// field takes any length; the note tells the operator that the record keeps
// the first 11 characters, and the record does the cutting.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace z31 {

class CommentDialog : public QDialog {
    Q_OBJECT
public:
    explicit CommentDialog(QWidget* parent);

    std::string values() const;

    // Runs the dialog modally: the text after OK, nothing after Cancel.
    static std::optional<std::string> ask(QWidget* parent);

private:
    QLineEdit* comment_ = nullptr;
};

} // namespace z31
