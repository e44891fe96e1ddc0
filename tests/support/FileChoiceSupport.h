// Scripted Save dialog, recorded message boxes and byte-level file helpers for
// the tests of file creation, append checks and file summaries.
#pragma once

#include "datafile/FilePicker.h"
#include "platform/ShowMessage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z31::test {

// Stands in for the user and the file system's edges in tests: the picker records each save
// request and returns a preset answer, the log collects message boxes through the callable it
// hands out, and two helpers move whole files as raw bytes, without newline translation.
class ScriptedPicker final : public FilePicker {
public:
    explicit ScriptedPicker(std::optional<std::string> answer = std::nullopt) : answer(std::move(answer)) {}
    std::optional<std::string> saveFile(const SaveFileRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<SaveFileRequest> requests;
};

struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};

struct MessageLog {
    std::vector<Message> shown;
    // The callable holds a pointer to this log, not a copy, so the log must outlive it and must
    // not be moved while it is in use.
    ShowMessage sink()
    {
        return [this](const std::string& title, const std::string& text) { shown.push_back({title, text}); };
    }
};

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace z31::test
