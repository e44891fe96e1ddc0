// The save chooser of the window program ("Create Data File"): Qt's file
// dialog, modal over its owner. Choosing an existing file is how an operator
// continues a survey, so the dialog does not ask about overwriting; the
// append checks decide what happens to it.
#pragma once

#include "datafile/FilePicker.h"

class QWidget;

namespace z31 {

class QtFilePicker final : public FilePicker {
public:
    explicit QtFilePicker(QWidget* owner) : owner_(owner) {}
    std::optional<std::string> saveFile(const SaveFileRequest& request) override;
    std::optional<std::string> openFile(const OpenFileRequest& request) override;

private:
    QWidget* owner_;
};

} // namespace z31
