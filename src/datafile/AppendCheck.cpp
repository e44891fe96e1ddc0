/*
 * Decides whether an existing data file may be continued and, in a second step, writes the records
 * that begin the new part. checkAppend lets judge compare the file's first four records with the
 * configuration and the GPS state, then acts on the verdict: it closes the file on a refusal or
 * switches the UTM zone when the file lies next door. startAppendedPart is meant to follow a pass,
 * because it does no checking of its own. Zone state and configuration belong to the caller and
 * are changed in place.
 */
#include "datafile/AppendCheck.h"

#include "config/SettingValues.h"
#include "datafile/RecordLayout.h"
#include "datafile/RecordLine.h"
#include "datafile/RecordReader.h"
#include "gps/MapUnits.h"
#include "platform/Paths.h"
#include "platform/TextFormat.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace z31 {

namespace {

// Offsets are kept in the file with three decimals and compared against a
// tolerance of 1 cm. The small allowance absorbs binary representation error
// (0.31 - 0.30 is a hair above 0.01, 0.11 - 0.10 a hair below), so a
// difference that reads 0.010 is always refused and 0.009 always passes.
constexpr double OFFSET_TOLERANCE = 0.01;
constexpr double OFFSET_ROUNDING_ALLOWANCE = 1e-9;

// The name tables are indexed by the stored numbers, so the order of the entries matters and must
// match the settings' values.
constexpr const char* const NMEA_DATA_NAMES[] = {"GGA/GSA", "GGA", "POS",        "LLK",       "LLQ",
                                                 "GLL",     "GGK", "Pseudo GGA", "Pseudo GLL"};
constexpr const char* const MAP_UNIT_NAMES[] = {" Meters", " Feet", " US Survey Feet"};
constexpr const char* const COMPONENT_NAMES[] = {"Both", "Inphase"};
constexpr const char* const DIPOLE_NAMES[] = {"Vertical", "Horizontal"};
constexpr const char* const TYPE_NAMES[] = {"Standard", "Short"};

// A damaged value in the file has no name.
template <std::size_t N>
const char* nameOf(const char* const (&names)[N], std::optional<int> value)
{
    // The range test guards the array access: with three names, 0 to 2 give a name, while 3, -1 or
    // an absent value give an empty text.
    return value && *value >= 0 && static_cast<std::size_t>(*value) < N ? names[*value] : "";
}

// Takes the record's position counted from 1, as the operator sees it.
std::string invalidRecord(int number)
{
    const std::string line = format("File Record # %d invalid.", number);
    return format("%s\r\n%s\r\n%s", "Invalid File Format.", line.c_str(), "The file will be closed.");
}

bool offsetsDiffer(double fileValue, double selected)
{
    // Written so a NaN on either side counts as a difference.
    return !(std::fabs(fileValue - selected) < OFFSET_TOLERANCE - OFFSET_ROUNDING_ALLOWANCE);
}

// What judge found, without side effects. A refusal text means stop; without one the append may go
// ahead, and adoptZone tells whether the zone must change first.
struct Verdict {
    std::optional<std::string> refusal;
    // Stays 0 until the fourth record has been read, so early refusals report no zone.
    int fileZone = 0;
    bool adoptZone = false;
};

std::string stateMismatch(const char* inFile, const char* selected)
{
    return format(" %s\r\n %s\r\n %s", inFile, selected, "Please adjust the configuration. ");
}

std::string valueMismatch(const char* fileLabel, const char* fileValue, const char* selectedLabel,
                          const char* selectedValue)
{
    return format(" %s %s\r\n %s %s\r\n %s", fileLabel, fileValue, selectedLabel, selectedValue,
                  "Please adjust the configuration. ");
}

// Runs the checks in a fixed order and returns at the first failure, so the operator sees one
// message at a time. The record structure comes first, because the later comparisons use values
// parsed from it. It changes neither the file nor the zone state; checkAppend does that.
Verdict judge(const std::filesystem::path& path, const SurveyConfig& c, const AppendGpsState& gps)
{
    // Every field is compared as RecordLayout reads it: a damaged one is
    // absent and equals no setting. A record that is missing or cut short is
    // invalid like a record of the wrong kind.
    Verdict v;
    // Opens its own reader on the path, so the position of the already open data file is not
    // moved.
    RecordReader records(path);

    auto record = records.next();
    const std::optional<IdentificationRecord> id = record ? parseIdentificationRecord(*record) : std::nullopt;
    // The file must begin with an original header; an identification record marked as appended is
    // not accepted in first place.
    if (!id || id->appended) {
        v.refusal = invalidRecord(1);
        return v;
    }
    // Compares the first character only: "1.05" is refused and "2.00" passes. An empty version is
    // refused before front() is called, which needs a non-empty text.
    if (id->version.empty() || id->version.front() <= '1') {
        v.refusal = format("%s\r\n%s\r\n%s", "Append file option is not avaiable",
                           "for files created with Version 1.xx", "The file will be closed.");
        return v;
    }
    // An absent optional is unequal to any number, so a damaged digit ends up here too. The same
    // holds for the optional comparisons below.
    if (id->instrumentEnabled != c.instrumentEnabled) {
        v.refusal = c.instrumentEnabled == 0
                        ? stateMismatch("EM31-MK2 State in the file: ENABLED", "EM31-MK2 State  Selected: DISABLED")
                        : stateMismatch("EM31-MK2 State in the file: DISABLED", "EM31-MK2 State  Selected: ENABLED");
        return v;
    }

    record = records.next();
    if (!record || (*record)[0] != 'H') {
        v.refusal = invalidRecord(2);
        return v;
    }
    record = records.next();
    if (!record || (*record)[0] != 'G') {
        v.refusal = invalidRecord(3);
        return v;
    }
    // Parsed now but judged further down, after the GPS state is known to match.
    const GeometryRecord geometry = parseGeometryRecord(*record);
    // An offset that cannot be read differs from every setting and shows as "nan".
    const double fileOffsetX = geometry.gpsOffsetX.value_or(NAN);
    const double fileOffsetY = geometry.gpsOffsetY.value_or(NAN);

    record = records.next();
    if (!record || (*record)[0] != 'G') {
        v.refusal = invalidRecord(4);
        return v;
    }
    // A zone that cannot be read is taken as no zone: there is nothing to compare.
    v.fileZone = parseRunStartEastingRecord(*record).fileZone.value_or(0);

    // With the instrument off, component, dipole mode and type have no bearing on the data, so
    // differences in them do not block the append.
    if (c.instrumentEnabled == 1) {
        if (id->component != c.component) {
            v.refusal = valueMismatch("Component in the file: ", nameOf(COMPONENT_NAMES, id->component),
                                      "Selected   Component: ", nameOf(COMPONENT_NAMES, c.component));
            return v;
        }
        // The dipole message carries the component labels, as the program always showed it.
        if (id->dipoleMode != c.dipoleMode) {
            v.refusal = valueMismatch("Component in the file: ", nameOf(DIPOLE_NAMES, id->dipoleMode),
                                      "Selected   Component: ", nameOf(DIPOLE_NAMES, c.dipoleMode));
            return v;
        }
        if (id->em31Type != c.em31Type) {
            v.refusal = valueMismatch("EM31-MK2 Type in the file: ", nameOf(TYPE_NAMES, id->em31Type),
                                      "Selected  EM31-MK2  Type: ", nameOf(TYPE_NAMES, c.em31Type));
            return v;
        }
    }

    // The file was recorded without GPS only when its digit is 0.
    const std::optional<int> fileGps = geometry.gpsInput;
    // Without GPS in the configuration the decision ends here: units, offsets, sentence type and
    // zone are not compared. An unreadable digit is not 0 and is refused.
    if (c.gpsInput == GPS_INPUT_DISABLED) {
        if (fileGps != 0)
            v.refusal = format(" %s\r\n %s\r\n %s", "GPS state in the file: ENABLED", "Selected GPS state: DISABLED ",
                               "Please adjust the configuration. ");
        return v;
    }
    if (fileGps == 0) {
        v.refusal = format(" %s\r\n %s\r\n %s", "GPS state in the file: DISABLED", "Selected GPS state: ENABLED",
                           "Please adjust the configuration. ");
        return v;
    }

    // Must precede the zone comparison, which relies on the zone of the current position.
    if (!gps.validPositionReceived) {
        v.refusal = format("%s\r\n%s\r\n%s", "Valid GPS position must be ", "received to append file.",
                           "Check settings and GPS performance.");
        return v;
    }
    if (id->mapUnits != c.mapUnits) {
        v.refusal = format(" %s %s\r\n  %s", "Map units in the file:", nameOf(MAP_UNIT_NAMES, id->mapUnits),
                           "Select the same units in the program");
        return v;
    }
    // The offsets matter only with the instrument on. An exact comparison would not do, as the
    // file holds rounded decimals: 1.500 against 1.504 passes, 1.500 against 1.510 is refused.
    if (c.instrumentEnabled == 1 &&
        (offsetsDiffer(fileOffsetX, c.gpsOffsetX) || offsetsDiffer(fileOffsetY, c.gpsOffsetY))) {
        const std::string inFile = format("X=%.2f Y=%.2f", fileOffsetX, fileOffsetY);
        const std::string selected = format("X=%.2f Y=%.2f", c.gpsOffsetX, c.gpsOffsetY);
        v.refusal = format(" %s\r\n  %s\r\n%s\r\n  %s\r\n%s", "GPS antenna offsets in the file: ", inFile.c_str(),
                           "GPS antenna offsets specified: ", selected.c_str(),
                           "Please adjust offsets or create the new data file. ");
        return v;
    }
    // The file's sentence type appears twice in the message, as what was found and as what to
    // select.
    if (geometry.nmeaData != c.nmeaData) {
        const char* fileName = nameOf(NMEA_DATA_NAMES, geometry.nmeaData);
        v.refusal = format("%s%s\r\n%s%s\r\n%s%s\r\n%s", "GPS NMEA Data in the file: ", fileName,
                           "Selected in the program: ", nameOf(NMEA_DATA_NAMES, c.nmeaData), "Please select ", fileName,
                           "to append file.");
        return v;
    }

    // LLK, LLQ and the total station's pseudo-GGA deliver local grid
    // coordinates: there is no zone to compare.
    const bool localCoordinates = c.nmeaData == NMEA_LLK || c.nmeaData == NMEA_LLQ || c.nmeaData == NMEA_RTS_PSEUDO_GGA;
    // A file zone of 0 means none was read, and equal zones need no action. With file zone 17, a
    // current zone of 18 leads to adoption and 19 to a refusal.
    if (!localCoordinates && v.fileZone > 0 && v.fileZone != gps.currentZone) {
        if (!utmZonesAreNeighbours(v.fileZone, gps.currentZone)) {
            v.refusal = format("%s\r\n%s\r\n%s\r\n%s", "Distance between gps current position and position",
                               "in the file is greater than 6 degrees longitude.",
                               "Therefore the program cannot append this file.", "The file will be closed.");
            return v;
        }
        v.adoptZone = true;
    }
    return v;
}

} // namespace

// Expects two different zones, as judge ensures; for equal zones the answer is false.
bool utmZonesAreNeighbours(int fileZone, int currentZone)
{
    // The zones run in a ring from 1 to 60, so the ends need their own cases: 1 and 60 differ by
    // 59 yet touch.
    if (fileZone == 1)
        return currentZone == 2 || currentZone == 60;
    if (fileZone == 60)
        return currentZone == 1 || currentZone == 59;
    return std::abs(fileZone - currentZone) == 1;
}

AppendCheckResult checkAppend(const SurveyConfig& config, DataFile& file, const AppendGpsState& gps,
                              UtmZoneState& zones, const ShowMessage& showMessage)
{
    AppendCheckResult result;
    // Gets the path, not the open file, so the comparison cannot write to it.
    const Verdict verdict = judge(file.path(), config, gps);
    result.fileZone = verdict.fileZone;
    if (verdict.refusal) {
        result.refusal = *verdict.refusal;
        // The result still holds its initial APPEND_REFUSED, so only the text had to be filled in.
        // Closing comes before the message, so the file is not held open while the operator reads
        // it.
        file.close();
        if (showMessage)
            showMessage(MESSAGE_TITLE_WARNING, result.refusal);
        return result;
    }

    if (verdict.adoptZone) {
        // Both members change together, so later conversions and later headers agree on the file's
        // zone.
        zones.utmZone = verdict.fileZone;
        zones.fileZone = verdict.fileZone;
        const LengthUnit unit = unitOfMapUnits(config.mapUnits);
        int zone = verdict.fileZone;
        // The old eastings belong to another zone's grid and cannot be shifted across, so both
        // points are computed again from latitude and longitude, then converted from metres to the
        // map units.
        const UtmPoint current = geodeticToUtm(gps.latitude, gps.longitude, zone, true);
        const UtmPoint origin = geodeticToUtm(zones.zoneLatitude, zones.zoneLongitude, zone, true);
        result.zoneAdopted = true;
        result.currentEasting = metresToUnit(current.easting, unit);
        result.currentNorthing = metresToUnit(current.northing, unit);
        result.originEasting = metresToUnit(origin.easting, unit);
        result.originNorthing = metresToUnit(origin.northing, unit);
    }
    result.result = APPEND_ALLOWED;
    return result;
}

bool startAppendedPart(SurveyConfig& config, SettingsFile& settings, DataFile& file, const RunStartPosition& runStart,
                       const ShowMessage& showMessage)
{
    // Comes first, since the header written below and the settings saved later are both taken from
    // this configuration.
    applyNoInstrumentRule(config);
    const std::filesystem::path path = file.path();
    // The order is the file's record order, and && stops at the first failure so that no record
    // follows a failed one. The flush belongs to the condition: success is not assumed until the
    // sync worked.
    const bool written =
        file.writeFileHeader(config, true, runStart.easting, runStart.northing, runStart.fileZone) &&
        file.writeLineHeader(config.surveyLine, config.startStation, config.lineDirection, config.stationIncrement) &&
        file.writeTimeMark() && file.flush();
    if (!written) {
        // Copied before close(), which would overwrite the stored error if it failed as well.
        const std::string reason = file.lastError();
        file.close();
        if (showMessage)
            showMessage(MESSAGE_TITLE_WARNING,
                        "Cannot write the data file\r\n" + Paths::toText(path) + "\r\n" + reason);
        return false;
    }
    file.close();
    writeSettingsFile(settings, config);
    // At this point the new headers are in the file and the settings have been saved; a failed
    // reopening undoes neither.
    if (!file.openForAppend(path)) {
        if (showMessage)
            showMessage(MESSAGE_TITLE_WARNING,
                        "Cannot open the data file\r\n" + Paths::toText(path) + "\r\n" + file.lastError());
        return false;
    }
    return true;
}

} // namespace z31
