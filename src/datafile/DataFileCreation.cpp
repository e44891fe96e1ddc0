/*
 * Turns the operator's answer to a Save dialog into an open survey file. Whether the chosen path
 * exists decides between two routes. An existing file is judged by its first bytes and opened
 * without being written to. A fresh one is created, given its first records, closed, and reopened
 * at its end once the settings are saved. Messages go through the callback, when one was given.
 */
#include "datafile/DataFileCreation.h"

#include "config/SettingValues.h"
#include "datafile/FileNaming.h"
#include "platform/Paths.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace z31 {

namespace fs = std::filesystem;

namespace {

// The comparison keeps case, so a file beginning with the lower-case letter of an appended header
// counts as foreign. These letters must match the start of MAGIC in DataRecords.cpp, or new files
// would not be recognised.
constexpr std::string_view IDENTIFICATION = "ZNR31";

std::string cannotText(const char* what, const fs::path& path, const std::string& reason)
{
    return std::string(what) + "\r\n" + Paths::toText(path) + "\r\n" + reason;
}

void tell(const ShowMessage& showMessage, const char* title, const std::string& text)
{
    if (showMessage)
        showMessage(title, text);
}

// The Save dialog adds its default extension to a name typed without one;
// a picker that does not is treated the same way.
fs::path withDefaultExtension(fs::path chosen, const std::string& extension)
{
    if (!chosen.has_extension() && !extension.empty())
        chosen += "." + extension;
    return chosen;
}

enum class Identification { Ours, Foreign, TooShort, Unreadable };

// Up to five bytes of the start of the file; fewer than five leave the verdict
// to the append check, which then refuses record 1.
Identification identify(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Identification::Unreadable;
    std::array<char, IDENTIFICATION.size()> head{};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.gcount() < static_cast<std::streamsize>(head.size()))
        return Identification::TooShort;
    return std::string_view(head.data(), head.size()) == IDENTIFICATION ? Identification::Ours
                                                                        : Identification::Foreign;
}

// The header goes first because identify() looks for its letters at the very start of the file.
// The chain stops at the first failing step, and flush() comes last so that it covers all the
// records.
bool writeNewFileStart(DataFile& file, const SurveyConfig& config, const RunStartPosition& start)
{
    return file.writeFileHeader(config, false, start.easting, start.northing, start.fileZone) &&
           file.writeLineHeader(config.surveyLine, config.startStation, config.lineDirection,
                                config.stationIncrement) &&
           file.writeTimeMark() && file.flush();
}

} // namespace

SaveFileRequest createDataFileRequest(const SurveyConfig& config, const std::string& proposedName)
{
    SaveFileRequest request;
    request.title = CREATE_DATA_FILE_TITLE;
    if (config.instrumentEnabled != 0) {
        request.filterName = "ZNR31 Files (*.T31)";
        request.filterPattern = "*.T31";
    } else {
        request.filterName = "ZNRGXY Files (*.GXY)";
        request.filterPattern = "*.GXY";
    }
    request.defaultExtension = dialogExtension(config);
    request.initialFolder = config.dataFolder;
    request.initialName = proposedName;
    return request;
}

void applyNoInstrumentRule(SurveyConfig& config)
{
    if (config.instrumentEnabled != 0)
        return;
    config.gpsOffsetX = 0.0;
    config.gpsOffsetY = 0.0;
    config.colourMapView = VIEW_POSITIONS;
}

int createDataFile(SurveyConfig& config, SettingsFile& settings, DataFile& file, FilePicker& picker,
                   const ShowMessage& showMessage, const LocalTime& today, const RunStartPosition& runStart)
{
    // Closed before the dialog is shown, so a cancel also returns with no file open.
    file.close();
    const SaveFileRequest request = createDataFileRequest(config, proposeFileName(config, today));
    const std::optional<std::string> chosen = picker.saveFile(request);
    if (!chosen || chosen->empty())
        return DATA_FILE_NONE;

    // The extension is added before the existence test, so the test sees the name that will be
    // opened: with the instrument on, "240517_000" becomes "240517_000.T31".
    const fs::path path = withDefaultExtension(Paths::fromText(*chosen), request.defaultExtension);
    std::error_code statError;
    // The link itself is examined, not its target: a link whose target is gone counts as existing
    // and ends as unreadable, instead of a file being created through it.
    const bool exists = fs::exists(fs::symlink_status(path, statError));

    if (exists) {
        // On some systems a folder opens as a stream but yields no bytes, which would pass for
        // TooShort.
        const Identification id = fs::is_directory(path, statError) ? Identification::Unreadable : identify(path);
        if (id == Identification::Unreadable) {
            tell(showMessage, MESSAGE_TITLE_WARNING,
                 cannotText("Cannot open the data file", path, "the file cannot be read"));
            return DATA_FILE_NONE;
        }
        // The folder is remembered even when the file then proves to be foreign, but not when it
        // is unreadable.
        config.dataFolder = folderWithSeparator(path);
        if (id == Identification::Foreign) {
            tell(showMessage, MESSAGE_TITLE_INFORMATION, NOT_OUR_FILE_TEXT);
            return DATA_FILE_NONE;
        }
        // Opened for reading and writing now, so a file we may not write is
        // turned away here and not after the checks.
        if (!file.openForAppend(path)) {
            tell(showMessage, MESSAGE_TITLE_WARNING, cannotText("Cannot open the data file", path, file.lastError()));
            return DATA_FILE_NONE;
        }
        return DATA_FILE_EXISTING;
    }

    if (!file.create(path)) {
        tell(showMessage, MESSAGE_TITLE_WARNING, cannotText("Cannot create the data file", path, file.lastError()));
        return DATA_FILE_NONE;
    }
    config.dataFolder = folderWithSeparator(path);
    if (!writeNewFileStart(file, config, runStart)) {
        // Copied before close(), since a failing close would replace the reason.
        const std::string reason = file.lastError();
        file.close();
        // The file is ours and holds no survey yet; leaving a torn start would
        // only make it look like a file to append to.
        std::error_code ignored;
        fs::remove(path, ignored);
        tell(showMessage, MESSAGE_TITLE_WARNING, cannotText("Cannot write the data file", path, reason));
        return DATA_FILE_NONE;
    }
    file.close();
    writeSettingsFile(settings, config);
    // If this fails, the new file stays on disk with its first records; choosing its name again
    // takes the route for existing files.
    if (!file.openForAppend(path)) {
        tell(showMessage, MESSAGE_TITLE_WARNING, cannotText("Cannot open the data file", path, file.lastError()));
        return DATA_FILE_NONE;
    }
    return DATA_FILE_NEW;
}

} // namespace z31
