// Thresholds of the live quality checks, kept in a small file of their own
// beside the settings file: the settings file's fixed layout is read by other
// programs and must not grow. One "key = value" line per value; '#' starts a
// comment line. A missing file gives the defaults without a word (first run);
// a damaged line gives that value's default and a message for the operator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

struct QualitySettings {
    double readingSpacing = 0.5; // metres (map units) allowed between successive readings
    // Widest uncovered strip left between lines, metres (map units); 0 means
    // half the swath width, so it follows the swath the map draws.
    double holeWidth = 0.0;
    double fastWindow = 3.0;  // seconds of readings the spacing is averaged over
    double gpsPoorTime = 5.0; // seconds below the warning mask before it warns
    // Volts. A battery frame reports the pack in volts, about 12 V when fresh
    // (a frame "T3-4800-4760" decodes to 12.0 and 11.9 V). 10.0 V is a sixth
    // below that: it warns while there is still time to finish the line and
    // change the pack, rather than when readings are already drifting.
    double batteryLow = 10.0;
    // Seconds between two sounds of one cause that persists.
    double holdOffFast = 30.0;
    double holdOffHole = 30.0;
    double holdOffGps = 30.0;
    double holdOffBattery = 120.0;
};

// The hole width in map units for the map's swath width.
double holeWidthFor(const QualitySettings& settings, double swathWidth);

struct QualitySettingsRead {
    QualitySettings settings;
    bool found = false;            // the file was there
    std::string message;           // empty, or what the operator is told
    std::vector<int> damagedLines; // 1-based
};

// Zandor31Quality.txt in the folder of `settingsFile`.
std::filesystem::path qualitySettingsPathBeside(const std::filesystem::path& settingsFile);
// Beside the program's settings file.
std::filesystem::path qualitySettingsPath();

// Parses the file's text; `pathText` names the file in the message.
QualitySettingsRead parseQualitySettings(std::string_view text, const std::string& pathText);
// The file text for `settings`, every key with a comment saying its unit.
std::string qualitySettingsText(const QualitySettings& settings);

QualitySettingsRead loadQualitySettings(const std::filesystem::path& path = qualitySettingsPath());
// False when the file could not be written.
bool saveQualitySettings(const QualitySettings& settings, const std::filesystem::path& path = qualitySettingsPath());

} // namespace z31
