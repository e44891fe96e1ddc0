// Walks a survey data file record by record, in steps of `recordLength` bytes.
#pragma once

#include "datafile/RecordLine.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

class RecordReader {
public:
    explicit RecordReader(const std::filesystem::path& path);
    bool isOpen() const { return in_.is_open(); }

    // The next whole record, line feed included; nothing at the end of the file
    // or at a partial record (a short tail is never handed out).
    std::optional<std::string_view> next();
    // Once next() gave nothing: the bytes of a partial record that ended the
    // file (a record cut short or still being written); empty at a clean end.
    std::string_view partial() const { return {record_.data(), partial_}; }
    // Reading stopped on an error, not at the end of the file.
    bool failed() const { return in_.bad(); }

    // Every whole record of a file.
    static std::vector<std::string> readAll(const std::filesystem::path& path);

private:
    std::ifstream in_;
    std::array<char, recordLength> record_{};
    std::size_t partial_ = 0;
};

} // namespace z31
