#include "config/SettingsFile.h"

#include "config/SettingValues.h"
#include "config/SettingsLayout.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace z31 {

namespace {

// Longest part of a line that is kept; the rest of a longer line is skipped, so
// a damaged file cannot make us hold an arbitrary amount of memory.
constexpr std::size_t LINE_KEEP_MAX = 4096;

// Reads the file one line at a time the way the format was always read: the
// line feed and the one character before it (normally the carriage return) are
// removed. A file with bare line feeds therefore loses the last character of
// each line, which is what makes its version line fail the check.
class LineReader {
public:
    explicit LineReader(std::istream& in) : buf_(in.rdbuf()) {}

    // False at the end of the file when no byte of a further line remains.
    bool next(std::string& line)
    {
        line.clear();
        if (!buf_)
            return false;
        std::size_t length = 0;
        for (;;) {
            std::char_traits<char>::int_type c;
            try {
                c = buf_->sbumpc();
            } catch (...) {
                // A read error (the stream buffer may throw) ends the file here.
                failed_ = true;
                buf_ = nullptr;
                c = std::char_traits<char>::eof();
            }
            if (c == std::char_traits<char>::eof()) {
                if (length == 0)
                    return false;
                // A last line without its line feed: only a trailing CR goes.
                if (length <= LINE_KEEP_MAX && !line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            if (c == '\n') {
                if (length <= LINE_KEEP_MAX && !line.empty())
                    line.pop_back();
                return true;
            }
            ++length;
            if (line.size() < LINE_KEEP_MAX)
                line.push_back(static_cast<char>(c));
        }
    }

    bool failed() const { return failed_; }

private:
    std::streambuf* buf_;
    bool failed_ = false;
};

void forceMapViewWithoutInstrument(SurveyConfig& cfg)
{
    // Without the instrument there are no readings to colour the map with.
    if (cfg.instrumentEnabled == 0)
        cfg.colourMapView = VIEW_POSITIONS;
}

void copyRunSurveyMode(SurveyConfig& cfg) { cfg.runSurveyMode = cfg.surveyMode; }

void limitSurveyLine(SurveyConfig& cfg)
{
    if (cfg.surveyLine.size() > SURVEY_LINE_MAX)
        cfg.surveyLine.resize(SURVEY_LINE_MAX);
}

// Values computed while reading, each right after the last line it depends on.
struct AfterLine {
    int line;
    void (*apply)(SurveyConfig&);
};
constexpr AfterLine AFTER_LINE[] = {
    {12, forceMapViewWithoutInstrument},
    {34, updateColourSteps},
    {46, copyRunSurveyMode},
    {53, updateReadingTiming},
    {54, limitSurveyLine},
    {59, updateCursorSizes},
    {67, updateCursorBand},
    {82, updateSwath},
};

} // namespace

std::string settingsFileText(const SurveyConfig& cfg)
{
    std::string text(SETTINGS_VERSION_LINE);
    text += "\r\n";
    for (const SettingsLine& line : settingsLines()) {
        text += formatSettingsLine(line, cfg);
        text += "\r\n";
    }
    return text;
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

SettingsFile::ReadResult SettingsFile::readInto(SurveyConfig& cfg) const
{
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (!fs::exists(status))
        return ReadResult::Missing;
    if (fs::is_directory(status))
        return ReadResult::Unreadable; // a folder opens as a stream on some systems
    std::ifstream in(path_, std::ios::binary);
    if (!in.is_open())
        return ReadResult::Unreadable;
    LineReader reader(in);
    std::string text;
    const bool gotVersion = reader.next(text);
    if (reader.failed())
        return ReadResult::Unreadable;
    if (!gotVersion || text != SETTINGS_VERSION_LINE)
        return ReadResult::WrongVersion;

    const auto lines = settingsLines();
    bool atEnd = false;
    const AfterLine* after = std::begin(AFTER_LINE);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A short file leaves the remaining fields as they are.
        if (!atEnd && reader.next(text))
            parseSettingsLine(lines[i], cfg, text);
        else
            atEnd = true;
        const int lineNumber = static_cast<int>(i) + 1;
        for (; after != std::end(AFTER_LINE) && after->line == lineNumber; ++after)
            after->apply(cfg);
    }
    return ReadResult::Read;
}

void SettingsFile::load(SurveyConfig& cfg)
{
    switch (readInto(cfg)) {
    case ReadResult::Read: return;
    case ReadResult::Missing: save(cfg); return;
    case ReadResult::Unreadable:
        // Something we cannot open is in the way (no access, a folder): leave it
        // alone rather than trying to replace it.
        return;
    case ReadResult::WrongVersion:
        remove();
        save(cfg);
        return;
    }
}

bool writeSettingsFile(SettingsFile& file, const SurveyConfig& cfg) { return file.save(cfg); }

bool SettingsFile::save(const SurveyConfig& cfg)
{
    const std::string text = settingsFileText(cfg);
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false; // no folder or no access: nothing is stored, nothing reported
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

void SettingsFile::remove()
{
    std::error_code ec;
    if (fs::is_regular_file(path_, ec))
        fs::remove(path_, ec);
}

bool SettingsFile::read(SurveyConfig& cfg) const { return readInto(cfg) == ReadResult::Read; }

void loadAtStartup(SurveyConfig& cfg, SettingsFile& file)
{
    setDefaults(cfg);
    file.load(cfg);
    if (cfg.instrumentEnabled == 0)
        cfg.colourMapView = VIEW_POSITIONS;
    recomputeDerived(cfg);
    initRunValues(cfg);
}

} // namespace z31
