#include "datafile/RecordReader.h"

namespace z31 {

RecordReader::RecordReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {}

std::optional<std::string_view> RecordReader::next()
{
    // A stream that has stopped stays stopped, keeping the partial record it ended on.
    if (!in_)
        return std::nullopt;
    if (!in_.read(record_.data(), static_cast<std::streamsize>(record_.size()))) {
        partial_ = static_cast<std::size_t>(in_.gcount());
        return std::nullopt;
    }
    return std::string_view(record_.data(), record_.size());
}

std::vector<std::string> RecordReader::readAll(const std::filesystem::path& path)
{
    std::vector<std::string> records;
    RecordReader reader(path);
    while (const auto record = reader.next())
        records.emplace_back(*record);
    return records;
}

} // namespace z31
