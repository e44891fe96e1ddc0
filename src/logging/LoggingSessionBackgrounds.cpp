// The background-file commands of a session: the checks and messages around
// the engine's BackgroundFiles, which holds the rules.
#include "config/SettingValues.h"
#include "logging/LoggingCommands.h"
#include "logging/LoggingSession.h"
#include "platform/Paths.h"

namespace z31 {

// The checks run in order and the first failure alone is shown. With GPS input disabled no fix can
// be expected, so that check is skipped.
bool LoggingSession::backgroundLoadRefused()
{
    RunView& view = services_.view;
    if (!data_.status.mapVisible) {
        view.showMessage(UNAVAILABLE_TITLE, NEEDS_MAP_TEXT, MessageButtons::Ok);
        return true;
    }
    if (services_.config.gpsInput != GPS_INPUT_DISABLED && !data_.track.firstFixDone) {
        view.showMessage("WARNING", "Valid GPS position must be\r\nreceived to use this option.", MessageButtons::Ok);
        return true;
    }
    if (backgrounds_.full()) {
        view.showMessage("INFORMATION", "Maximum 10 background files already loaded", MessageButtons::Ok);
        return true;
    }
    return false;
}

std::optional<BackgroundMarks> LoggingSession::loadBackgroundFile(const BackgroundLoadValues& values,
                                                                  const BackgroundLabelMeasure& measure)
{
    SurveyConfig& config = services_.config;
    // The dialog's choices are stored and saved before anything is checked, so they are kept even
    // when the columns are wrong or the picker is cancelled.
    applyBackgroundLoadValues(config, values);
    saveSettings();
    // Every failed check has its say before the load stops.
    const std::vector<MapMessage> columnErrors = backgroundColumnErrors(config);
    for (const MapMessage& m : columnErrors)
        services_.view.showMessage(m.title, m.text, MessageButtons::Ok);
    if (!columnErrors.empty())
        return std::nullopt;

    const std::optional<std::string> chosen = services_.picker.openFile(backgroundOpenRequest(config));
    if (!chosen)
        return std::nullopt;
    BackgroundLoadOutcome outcome = backgrounds_.load(Paths::fromText(*chosen), config, map_, measure);
    if (!outcome.folder.empty()) {
        // The folder is known only after the load, hence this second save; it lets the next file
        // request start from the updated configuration.
        config.backgroundFolder = outcome.folder;
        saveSettings();
    }
    // An empty extent holds no points, and merging its bounds would stretch the track extent to
    // places where nothing lies.
    if (!outcome.extent.empty)
        widenTrackExtent(outcome.extent.minEasting, outcome.extent.maxEasting, outcome.extent.minNorthing,
                         outcome.extent.maxNorthing);
    for (const MapMessage& m : outcome.messages)
        services_.view.showMessage(m.title, m.text, MessageButtons::Ok);
    // The marks are a member of a local object, which a return would copy; the explicit move
    // avoids that.
    return std::move(outcome.marks);
}

// Shows its message only when the count is zero, so a false result means that removal can go
// ahead.
bool LoggingSession::noBackgroundFilesToRemove()
{
    if (backgrounds_.count() > 0)
        return false;
    services_.view.showMessage("WARNING", "No background files to remove", MessageButtons::Ok);
    return true;
}

} // namespace z31
