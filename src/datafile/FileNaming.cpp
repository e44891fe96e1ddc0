#include "datafile/FileNaming.h"

#include "platform/Paths.h"

#include <cstdio>
#include <system_error>

namespace z31 {

namespace fs = std::filesystem;

std::string dataFileExtension(const SurveyConfig& config) { return config.instrumentEnabled != 0 ? "T31" : "gxy"; }

std::string dialogExtension(const SurveyConfig& config) { return config.instrumentEnabled != 0 ? "T31" : "GXY"; }

std::string dateStem(const LocalTime& date)
{
    // Only the last two digits of the year; a negative year from a broken
    // clock must not print a minus sign into the name.
    int year = date.year % 100;
    if (year < 0)
        year += 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d_", year, date.month, date.day);
    return text;
}

std::string proposeFileName(const SurveyConfig& config, const LocalTime& date)
{
    const fs::path folder = Paths::fromText(config.dataFolder);
    std::error_code error;
    if (!folder.empty())
        fs::create_directories(folder, error); // a failure shows when the file is created

    const std::string stem = dateStem(date);
    const std::string extension = "." + dataFileExtension(config);
    char number[8];
    for (int n = 0; n <= LAST_FILE_NUMBER; ++n) {
        std::snprintf(number, sizeof number, "%03d", n);
        std::error_code statError;
        // Anything of that name, even a folder or a file we may not read,
        // makes the name taken: proposing it would only fail later.
        if (!fs::exists(fs::symlink_status(folder / (stem + number + extension), statError)))
            return stem + number;
    }
    return stem + std::to_string(LAST_FILE_NUMBER);
}

std::string folderWithSeparator(const fs::path& file)
{
    std::error_code error;
    fs::path full = fs::absolute(file, error);
    if (error)
        full = file;
    std::string folder = Paths::toText(full.parent_path());
    if (folder.empty() || (folder.back() != '/' && folder.back() != static_cast<char>(fs::path::preferred_separator)))
        folder += static_cast<char>(fs::path::preferred_separator);
    return folder;
}

} // namespace z31
