// The Save dialog as the engine sees it. The window program answers with the
// platform's file chooser, `z31 log` with the name it was given, and tests
// with scripted answers.
#pragma once

#include <optional>
#include <string>

namespace z31 {

struct SaveFileRequest {
    std::string title;            // "Create Data File"
    std::string filterName;       // "ZNR31 Files (*.T31)"
    std::string filterPattern;    // "*.T31"
    std::string defaultExtension; // "T31", without the dot; added when the name has none
    std::string initialFolder;
    std::string initialName; // without folder and extension
};

// An Open dialog without a title of its own: one filter, its patterns
// separated by ";" ("*.TXT;*.ASC").
struct OpenFileRequest {
    std::string filterName;
    std::string filterPattern;
    std::string initialFolder;
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The full path chosen, or nothing when the operator cancelled.
    virtual std::optional<std::string> saveFile(const SaveFileRequest& request) = 0;
    // An existing file's full path, or nothing when cancelled. Pickers that
    // only ever save (the command-line logger) answer nothing.
    virtual std::optional<std::string> openFile(const OpenFileRequest& request)
    {
        (void)request;
        return std::nullopt;
    }
};

} // namespace z31
