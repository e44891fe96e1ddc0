// Keeps SurveyConfig between runs in the settings file: a version line and 82
// value lines, CR LF line ends, single-byte text. A file with any other version
// line is discarded and rewritten from the record in memory.
#pragma once

#include "config/SurveyConfig.h"
#include "platform/Paths.h"

#include <filesystem>
#include <string>

namespace z31 {

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path = Paths::settingsFile());

    const std::filesystem::path& path() const { return path_; }

    // Start-up load. No file: the record is written as a new file. Version line
    // "Ver2.30": lines 1..82 replace the fields (lines missing from a short file
    // keep their values) and the derived values depending on them are refreshed
    // in file order. Any other version line: the file is deleted and rewritten
    // from the record, which is left as it was.
    void load(SurveyConfig& cfg);

    // Creates or truncates the file and writes the record. False when the file
    // could not be written; the record is never touched.
    bool save(const SurveyConfig& cfg);

    // Reset to Default: deletes the file if there is one. Nothing is written.
    void remove();

    // Reads a usable file into the record without ever writing. False (record
    // untouched) when there is no readable file or its version line differs.
    bool read(SurveyConfig& cfg) const;

private:
    enum class ReadResult { Read, Missing, Unreadable, WrongVersion };
    ReadResult readInto(SurveyConfig& cfg) const;

    std::filesystem::path path_;
};

// The complete file text for the record: the version line and lines 1..82,
// each ended by CR LF.
std::string settingsFileText(const SurveyConfig& cfg);

// The one place the settings file is written after start-up: every settings
// change, File and the append steps come here, so the file's bytes have one
// writer. False when the file could not be written (callers do not report it;
// the record keeps its values for the session).
bool writeSettingsFile(SettingsFile& file, const SurveyConfig& cfg);

// Start-up order of the program: defaults, load, colourMapView forced to 0
// without the instrument, derived values, run copies.
void loadAtStartup(SurveyConfig& cfg, SettingsFile& file);

} // namespace z31
