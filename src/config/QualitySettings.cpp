/*
 * Reads and writes a small text file of limits for the live checks, driven by the one table KEYS.
 * Loading takes the start of the file into memory, splits it into lines and hands those that are
 * neither blank nor comments to applyLine, which stores the number in the field its table row
 * points to. The result starts from the defaults, so a rejected line costs one value and not the
 * whole file. Saving walks the same table, so the names written are the names the parser looks up.
 */
#include "config/QualitySettings.h"

#include "platform/Paths.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace z31 {

namespace {

// A file larger than this is not ours; only its start is read, so a damaged
// file cannot make us hold an arbitrary amount of memory.
constexpr std::size_t FILE_KEEP_MAX = 64 * 1024;

// One row ties a name in the file to a field, its accepted range and the comment written above it.
// A new setting needs a row here to be both read and saved.
struct Key {
    std::string_view name;
    double QualitySettings::*field;
    double min; // accepted range, both ends included
    double max;
    std::string_view comment;
};

// Hold-offs start at one second so a persistent cause can never sound at the
// reading rate.
constexpr Key KEYS[] = {
    {"readingSpacing", &QualitySettings::readingSpacing, 0.01, 100.0, "metres between successive readings"},
    {"holeWidth", &QualitySettings::holeWidth, 0.0, 1000.0, "metres of uncovered strip allowed; 0: half the swath"},
    {"fastWindow", &QualitySettings::fastWindow, 0.5, 600.0, "seconds the reading spacing is averaged over"},
    {"gpsPoorTime", &QualitySettings::gpsPoorTime, 0.0, 3600.0, "seconds below the GPS warning mask before a warning"},
    {"batteryLow", &QualitySettings::batteryLow, 0.0, 30.0, "volts of a battery frame below which it warns"},
    {"holdOffFast", &QualitySettings::holdOffFast, 1.0, 3600.0, "seconds between sounds: too fast"},
    {"holdOffHole", &QualitySettings::holdOffHole, 1.0, 3600.0, "seconds between sounds: coverage hole"},
    {"holdOffGps", &QualitySettings::holdOffGps, 1.0, 3600.0, "seconds between sounds: GPS quality"},
    {"holdOffBattery", &QualitySettings::holdOffBattery, 1.0, 3600.0, "seconds between sounds: battery low"},
};

// The result is a view into the caller's text, so that text must outlive it. Dropping '\r' here
// lets files with CR LF line ends parse like those with bare line feeds.
std::string_view trimmed(std::string_view s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

const Key* keyNamed(std::string_view name)
{
    for (const Key& k : KEYS)
        if (k.name == name)
            return &k;
    return nullptr;
}

// True when `line` sets a known key to a number in its range.
bool applyLine(std::string_view line, QualitySettings& settings)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    const Key* key = keyNamed(trimmed(line.substr(0, eq)));
    if (!key)
        return false;
    const std::string_view text = trimmed(line.substr(eq + 1));
    double value = 0.0;
    // The number must fill the whole text: "3.0 s" stops at the blank and is rejected, as is an
    // empty value. from_chars ignores the locale, so the decimal sign is a point everywhere. The
    // isfinite test is needed because NaN would pass both range comparisons.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < key->min ||
        value > key->max)
        return false;
    // Reached only after every check, so a rejected line leaves the field as it was. When a key
    // appears twice, the later valid line wins.
    settings.*(key->field) = value;
    return true;
}

std::string damagedMessage(const std::string& pathText, const std::vector<int>& lines)
{
    std::string m =
        "Quality settings file damaged, defaults used: " + pathText + (lines.size() == 1 ? " line " : " lines ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m += ", ";
        m += std::to_string(lines[i]);
    }
    return m;
}

} // namespace

double holeWidthFor(const QualitySettings& settings, double swathWidth)
{
    // With holeWidth 0 and a swath of 6, the result is 3.
    return settings.holeWidth > 0.0 ? settings.holeWidth : 0.5 * swathWidth;
}

std::filesystem::path qualitySettingsPathBeside(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / "Zandor31Quality.txt";
}

std::filesystem::path qualitySettingsPath() { return qualitySettingsPathBeside(Paths::settingsFile()); }

QualitySettingsRead parseQualitySettings(std::string_view text, const std::string& pathText)
{
    QualitySettingsRead read;
    read.found = true;
    int number = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // Without a line feed nl is npos, and substr then takes the rest of the text, so a last
        // line without its line end is still parsed.
        const std::string_view line = trimmed(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so the numbers in the message match
        // those of a text editor.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        if (!applyLine(line, read.settings))
            read.damagedLines.push_back(number);
    }
    if (!read.damagedLines.empty())
        read.message = damagedMessage(pathText, read.damagedLines);
    return read;
}

std::string qualitySettingsText(const QualitySettings& settings)
{
    std::string out = "# Live quality checks\n";
    for (const Key& k : KEYS) {
        // The shortest text that reads back as the same number.
        char value[32];
        // to_chars writes no terminating NUL, so the string below is built from the returned end
        // pointer. 32 characters are enough for the shortest form of any double.
        const auto written = std::to_chars(value, value + sizeof value, settings.*(k.field));
        out +=
            "# " + std::string(k.comment) + "\n" + std::string(k.name) + " = " + std::string(value, written.ptr) + "\n";
    }
    return out;
}

QualitySettingsRead loadQualitySettings(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.resize(FILE_KEEP_MAX);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts the buffer to the bytes really read; otherwise the NULs left from the resize would
        // be parsed as part of the last line.
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file shorter than the buffer also sets the fail bit, but together with eof, and that is a
    // normal read. Failure without eof means that the file could not be opened or read.
    if (!in && !in.eof()) {
        QualitySettingsRead read;
        read.found = true;
        read.message = "Quality settings file unreadable, defaults used: " + Paths::toText(path);
        return read;
    }
    return parseQualitySettings(text, Paths::toText(path));
}

bool saveQualitySettings(const QualitySettings& settings, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = qualitySettingsText(settings);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards. A failed open
    // leaves the fail bit set, and the result is false then too.
    out.close();
    return static_cast<bool>(out);
}

} // namespace z31
