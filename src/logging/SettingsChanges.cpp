/*
 * Puts the values accepted in a dialog into the survey record, rewrites the settings file and
 * tells the caller what changed. The setup, GPS mask, coordinate and audio overloads go through
 * storeAndSave(), which finds a change by comparing the file's text before and after the store.
 * The map, profile, reading-scale and speed overloads take the answer from the helper that does
 * the storing. In both paths the write follows the store, so the file gets the new values.
 */
#include "logging/SettingsChanges.h"

#include <string>

namespace z31 {

AudioOptionsValues audioOptionsValues(const SurveyConfig& cfg)
{
    return {cfg.audioTicks != 0, cfg.disconnectAlarm != 0, cfg.gpsAudioWarning != 0};
}

void SettingsChanges::writeFile()
{
    writeSettingsFile(file_, config_);
    ++writes_;
}

// The definition can stay out of the header because the template is private and its only callers
// are the overloads below. Accepting a dialog without edits leaves the text equal and returns 0,
// yet the file is written all the same. Two values that print as the same text also count as no
// change.
template <class Store>
int SettingsChanges::storeAndSave(int bit, Store store)
{
    // What the file would hold is the measure of a change: every setting a
    // dialog edits is a line of it.
    const std::string before = settingsFileText(config_);
    store(config_);
    const int mask = settingsFileText(config_) != before ? bit : 0;
    writeFile();
    return mask;
}

int SettingsChanges::apply(const SurveySetupValues& v)
{
    return storeAndSave(CHANGED_SETUP, [&](SurveyConfig& c) { applySurveySetup(c, v); });
}

int SettingsChanges::apply(const SystemSetupValues& v)
{
    return storeAndSave(CHANGED_SETUP, [&](SurveyConfig& c) { applySystemSetup(c, v); });
}

int SettingsChanges::apply(const GeometrySetupValues& v)
{
    return storeAndSave(CHANGED_SETUP, [&](SurveyConfig& c) { applyGeometrySetup(c, v); });
}

int SettingsChanges::apply(const GpsPortSelections& v)
{
    // The narrow form has no SLAM box and hands back pseudoGgaSlam off.
    return storeAndSave(CHANGED_SETUP, [&](SurveyConfig& c) { applyGpsPortSelections(c, v, false); });
}

int SettingsChanges::apply(const GpsMaskSelections& v)
{
    return storeAndSave(CHANGED_GPS_MASK, [&](SurveyConfig& c) { applyGpsMaskSelections(c, v); });
}

int SettingsChanges::apply(const CoordinatesUnitsValues& v)
{
    return storeAndSave(CHANGED_COORDINATE_DISPLAY,
                        [&](SurveyConfig& c) { c.coordinateDisplay = v.coordinateDisplay; });
}

int SettingsChanges::apply(const AudioOptionsValues& v)
{
    // Nonzero reads as on in audioOptionsValues(), but only 1 or 0 is stored back.
    return storeAndSave(CHANGED_AUDIO_OPTIONS, [&](SurveyConfig& c) {
        c.audioTicks = v.audioTicks ? 1 : 0;
        c.disconnectAlarm = v.disconnectAlarm ? 1 : 0;
        c.gpsAudioWarning = v.gpsAudioWarning ? 1 : 0;
    });
}

int SettingsChanges::apply(const MapDisplayValues& v)
{
    const int mask = applyMapDisplayValues(config_, v);
    writeFile();
    return mask;
}

int SettingsChanges::apply(const ProfileDisplayValues& v)
{
    const bool changed = applyProfileDisplayValues(config_, v);
    writeFile();
    return changed ? CHANGED_PROFILE_DISPLAY : 0;
}

int SettingsChanges::apply(const ReadingScalesValues& v)
{
    const int mask = applyReadingScales(config_, v);
    writeFile();
    return mask;
}

int SettingsChanges::apply(const SpeedScaleValues& v)
{
    const bool changed = applySpeedScale(config_, v);
    writeFile();
    return changed ? CHANGED_SPEED_BAR : 0;
}

} // namespace z31
