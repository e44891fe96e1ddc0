// The Create Data File dialog of `z31 log`: answers with the file given on
// the command line, or accepts the proposed name in the data folder. An
// existing file is chosen only when appending was asked for, so a typing
// slip never turns a day's survey into the start of another one.
#pragma once

#include "datafile/FilePicker.h"

#include <cstdio>
#include <optional>
#include <string>

namespace z31::logger {

class LogFilePicker final : public FilePicker {
public:
    LogFilePicker(std::optional<std::string> file, bool append, std::FILE* out = stderr)
        : file_(std::move(file)), append_(append), out_(out)
    {
    }

    std::optional<std::string> saveFile(const SaveFileRequest& request) override;

    // Why the last request was declined; empty when it was not.
    const std::string& refusal() const { return refusal_; }
    // The path last answered (with the default extension the dialog adds).
    const std::string& chosen() const { return chosen_; }
    bool chosenExisted() const { return chosenExisted_; }

private:
    std::optional<std::string> file_;
    bool append_;
    std::FILE* out_;
    std::string refusal_;
    std::string chosen_;
    bool chosenExisted_ = false;
};

} // namespace z31::logger
