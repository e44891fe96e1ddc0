#include "datafile/FileNaming.h"

#include "platform/Paths.h"

#include <cctype>
#include <cstdio>
#include <set>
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

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The names in the folder, lower-cased. The save dialog adds its own case of
// the extension ("GXY" where the proposal tests "gxy"), so on a file system
// that tells cases apart only a comparison without case sees a name as taken.
std::set<std::string> namesInFolder(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error))
        names.insert(lowerCase(Paths::toText(it->path().filename())));
    return names;
}

} // namespace

std::string proposeFileName(const SurveyConfig& config, const LocalTime& date)
{
    const fs::path folder = Paths::fromText(config.dataFolder);
    std::error_code error;
    if (!folder.empty())
        fs::create_directories(folder, error); // a failure shows when the file is created

    const std::string stem = dateStem(date);
    const std::string extension = "." + dataFileExtension(config);
    const std::set<std::string> taken = namesInFolder(folder);
    char number[8];
    for (int n = 0; n <= LAST_FILE_NUMBER; ++n) {
        std::snprintf(number, sizeof number, "%03d", n);
        std::error_code statError;
        // Anything of that name, even a folder or a file we may not read,
        // makes the name taken: proposing it would only fail later.
        const std::string name = stem + number + extension;
        if (!taken.count(lowerCase(name)) && !fs::exists(fs::symlink_status(folder / name, statError)))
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
