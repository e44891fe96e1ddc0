/*
 * Carries out the file steps of a run by passing the run's settings, GPS fix and track to the data
 * file functions and storing their results back in the run. The append steps build on each other:
 * checkAppend may move the fix and the track into the file's zone, and startAppendedPart and
 * replayAppendedFile then read those values, so the check has to come first. Messages from the
 * steps go to the run view through show().
 */
#include "logging/DataFileSteps.h"

#include "datafile/AppendCheck.h"
#include "datafile/DataFileCreation.h"
#include "logging/FilePositionCount.h"
#include "logging/RunView.h"

namespace z31 {

namespace {

// The first position of the run and the zone it chose, for the file header.
RunStartPosition runStartOf(const RunData& run)
{
    RunStartPosition start;
    start.easting = run.track.runStartEasting;
    start.northing = run.track.runStartNorthing;
    start.fileZone = run.decoder.fix().fileZone;
    return start;
}

} // namespace

// An empty `today` is replaced by localTimeNow, so createDataFile can call today_ without testing
// it.
DataFileSteps::DataFileSteps(SurveyConfig& config, SettingsFile& settings, FilePicker& picker, RunView& view,
                             RunData& run, DataFile::LocalClock today, const TickSource& ticks)
    : config_(config),
      settings_(settings),
      picker_(picker),
      view_(view),
      run_(run),
      today_(today ? std::move(today) : DataFile::LocalClock(localTimeNow)),
      ticks_(ticks)
{
}

void DataFileSteps::show(const std::string& title, const std::string& text)
{
    view_.showMessage(title, text, MessageButtons::Ok);
}

int DataFileSteps::createDataFile(DataFile& file)
{
    const ShowMessage show = [this](const std::string& t, const std::string& x) { this->show(t, x); };
    const int result = z31::createDataFile(config_, settings_, file, picker_, show, today_(), runStartOf(run_));
    // Applied only once a new file exists; any other result leaves the configuration without this
    // rule.
    if (result == DATA_FILE_NEW)
        applyNoInstrumentRule(config_);
    return result;
}

bool DataFileSteps::checkAppend(DataFile& file)
{
    GpsFix& fix = run_.decoder.fix();
    AppendGpsState gps;
    gps.validPositionReceived = run_.validPositionReceived;
    gps.currentZone = fix.utmZone;
    gps.latitude = fix.latitude;
    gps.longitude = fix.longitude;
    // A working copy: the check can change the zones here without touching the run's fix, which
    // takes them over only when a zone was adopted.
    UtmZoneState zones{fix.utmZone, fix.fileZone, fix.zoneLatitude, fix.zoneLongitude};

    const ShowMessage show = [this](const std::string& t, const std::string& x) { this->show(t, x); };
    const AppendCheckResult result = z31::checkAppend(config_, file, gps, zones, show);
    if (result.result != APPEND_ALLOWED)
        return false;
    if (result.zoneAdopted) {
        // From now on every fix is projected into the file's zone, and the
        // map's reference points move with it.
        fix.utmZone = zones.utmZone;
        fix.fileZone = zones.fileZone;
        fix.easting = result.currentEasting;
        fix.northing = result.currentNorthing;
        GpsTrack& track = run_.track;
        // Origin and run start move together: the appended header takes the run start, while the
        // replay's fallback area is centred on the origin.
        track.originEasting = track.runStartEasting = result.originEasting;
        track.originNorthing = track.runStartNorthing = result.originNorthing;
    }
    return true;
}

bool DataFileSteps::startAppendedPart(DataFile& file)
{
    const ShowMessage show = [this](const std::string& t, const std::string& x) { this->show(t, x); };
    return z31::startAppendedPart(config_, settings_, file, runStartOf(run_), show);
}

bool DataFileSteps::replayAppendedFile(DataFile& file)
{
    const GpsFix& fix = run_.decoder.fix();
    GpsTrack& track = run_.track;
    // Built at call time, so the fallback uses the origin as checkAppend left it.
    const MapArea area = map_.mapArea ? map_.mapArea()
                                      : MapArea::forMapSize(track.originEasting, track.originNorthing, config_.mapSize,
                                                            NOMINAL_TILE_PIXELS, NOMINAL_TILE_PIXELS);
    const ShowMessage show = [this](const std::string& t, const std::string& x) { this->show(t, x); };
    const FilePositionCount counted = countFilePositions(file.path(), fix.easting, fix.northing, area, show, ticks_,
                                                         map_.stepBusyMarker, track.maxGpsPositions);
    // Leaving before the assignments below keeps the track's count and extent as they were when
    // the file does not fit.
    if (!counted.fits)
        return false;
    track.gpsPositionCount = counted.scan.count;
    track.extentMinEasting = counted.scan.extent.minEasting;
    track.extentMaxEasting = counted.scan.extent.maxEasting;
    track.extentMinNorthing = counted.scan.extent.minNorthing;
    track.extentMaxNorthing = counted.scan.extent.maxNorthing;
    // Without a replay hook there is nothing to draw, which counts as success; the count and
    // extent are already stored by then, even if the hook fails.
    return map_.replay ? map_.replay(file) : true;
}

} // namespace z31
