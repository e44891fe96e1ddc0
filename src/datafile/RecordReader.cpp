#include "datafile/RecordReader.h"

namespace z31 {

RecordReader::RecordReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {}

std::optional<std::string_view> RecordReader::next()
{
    if (!in_.read(record_.data(), static_cast<std::streamsize>(record_.size())))
        return std::nullopt;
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
