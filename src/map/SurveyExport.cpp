/*
 * Walks a survey file's records once and turns each instrument reading into a row with its place.
 * Header records fill a configuration that decodes the frames and sentences after them. Readings
 * and fixes gather in two lists until the next line name, file header or end of file; then the
 * antenna track is built and the rows are placed, counted and handed to the sink, since a reading
 * may need a fix recorded after it. Line, station and direction are running state, so records must
 * come in file order.
 */
#include "map/SurveyExport.h"

#include "config/SettingValues.h"
#include "config/SurveyConfig.h"
#include "datafile/RecordLayout.h"
#include "datafile/RecordReader.h"
#include "gps/MapUnits.h"
#include "gps/NmeaReader.h"
#include "gps/PositionDecoder.h"
#include "gps/Utm.h"
#include "instrument/Em31Decoder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace z31 {

namespace {

// Text columns of one GPS sentence record after its letter.
constexpr std::size_t SENTENCE_CHARS = 25;
// The "Inphase" component: the frame's first value is the inphase, and no
// conductivity is recorded.
// A sentence group longer than this is damage, not a sentence.
constexpr std::size_t MAX_SENTENCE_CHARS = 255;

// A reading decoded under the header in force and held until its line ends. The station is fixed
// here, on arrival; the place has to wait for the line's whole track.
struct PendingReading {
    long record = 0;
    std::optional<Tick> tick;
    std::optional<double> station;
    Em31Reading reading;
    bool inphaseOnly = false;
};

// A fix in metres, with what placeOnTrack needs to know to turn a position on the track back into
// latitude and longitude.
struct GpsFixAt {
    TrackFix fix;
    bool geographic = false;
    bool south = false;
};

// The header in force: what decodes the frames and sentences of its part.
struct HeaderState {
    SurveyConfig config;
    int place = 0; // records of the header seen: 1 identification .. 5 complete
    // Set at the header's third record, once survey mode and GPS input are both known; flushLine
    // chooses the way of placing by it.
    bool gridPlaces = false;
};

// The number a text holds when nothing follows it: "12" and "12.5" both count, while "12a", an
// empty name, "inf" and a value out of double's range give nothing. errno is cleared first because
// strtod sets it on a range error but never resets it.
std::optional<double> wholeNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

class Exporter {
public:
    Exporter(const ExportOptions& options, const ExportSink& sink) : options_(options), sink_(sink) {}

    ExportSummary& summary() { return summary_; }

    // Takes one whole record. The identification test comes before the switch, so a new header can
    // begin anywhere in the file, as when several runs share it.
    void record(long index, std::string_view r)
    {
        const char kind = r[0];
        if (auto id = parseIdentificationRecord(r)) {
            startHeader(*id);
            return;
        }
        // Header records count only until the fifth; a later H or G record falls through to the
        // switch, which ignores it.
        if (header_.place > 0 && header_.place < 5 && (kind == 'H' || kind == 'G')) {
            headerRecord(r);
            return;
        }
        switch (kind) {
        case 'L':
            // The rows take their name, direction and track from the present state, so the old
            // line must go out before any of it changes.
            flushLine();
            line_ = parseLineNameRecord(r).name;
            station_.reset();
            increment_ = 0.0;
            direction_ = ' ';
            advance_ = false;
            break;
        case 'B':
            station_ = parseLineBeginRecord(r).startStation;
            advance_ = false;
            break;
        case 'A': {
            const LineDirectionRecord a = parseLineDirectionRecord(r);
            direction_ = a.direction;
            increment_ = a.stationIncrement.value_or(0.0);
            break;
        }
        case 'S':
            station_ = parseStationRecord(r).station;
            advance_ = false;
            break;
        case 'T': reading(index, r); break;
        case '@':
            sentence_.assign(r.substr(1, SENTENCE_CHARS));
            inSentence_ = true;
            break;
        case '#':
            // The length is tested before adding, so a group can pass the limit by one record: at
            // 25 characters each, 250 still grows to 275, and then it stops.
            if (inSentence_ && sentence_.size() < MAX_SENTENCE_CHARS)
                sentence_.append(r.substr(1, SENTENCE_CHARS));
            break;
        case '?': // a rejected sentence never places anything
            inSentence_ = false;
            break;
        case '!':
            if (inSentence_)
                sentenceEnd(r);
            inSentence_ = false;
            break;
        default: break;
        }
    }

    void finish() { flushLine(); }

private:
    void startHeader(const IdentificationRecord& id)
    {
        // The waiting readings belong to the old header: its offsets and way of placing must still
        // be in force when they go out.
        flushLine();
        line_.clear();
        station_.reset();
        advance_ = false;
        header_ = HeaderState{};
        header_.place = 1;
        SurveyConfig& c = header_.config;
        c.mapUnits = id.mapUnits.value_or(MAP_UNITS_METRES);
        c.dipoleMode = id.dipoleMode.value_or(DIPOLE_VERTICAL);
        c.surveyMode = id.surveyMode.value_or(SURVEY_MODE_AUTO);
        c.component = id.component.value_or(COMPONENT_BOTH);
        c.em31Type = id.em31Type.value_or(EM31_STANDARD);
        c.instrumentEnabled = id.instrumentEnabled.value_or(1);
        // A first answer from the input's name; the geometry record replaces it when it carries a
        // GPS input of its own.
        c.gpsInput = id.input == "GRD" ? GPS_INPUT_DISABLED : GPS_INPUT_ENABLED;
    }

    void headerRecord(std::string_view r)
    {
        SurveyConfig& c = header_.config;
        // The identification record was place 1, so the geometry record is the third and the run's
        // easting the fourth. The other two are only counted, which keeps the places right.
        ++header_.place;
        if (header_.place == 3) {
            const GeometryRecord g = parseGeometryRecord(r);
            c.gpsOffsetX = g.gpsOffsetX.value_or(0.0);
            c.gpsOffsetY = g.gpsOffsetY.value_or(0.0);
            c.rtsUnits = g.rtsUnits.value_or(RTS_UNITS_METRES_OR_FEET);
            c.pseudoGgaSlam = g.pseudoGgaSlam.value_or(0);
            c.nmeaData = g.nmeaData.value_or(NMEA_GGA);
            if (g.gpsInput)
                c.gpsInput = *g.gpsInput;
            // The decoder starts only now because units, GPS input, data kind and offsets must all
            // be in the configuration first. The format is read after the start, as it follows
            // from that configuration.
            decoder_.startRun(c);
            format_ = decoder_.format();
            header_.gridPlaces = c.surveyMode == SURVEY_MODE_WHEEL || c.surveyMode == SURVEY_MODE_MANUAL ||
                                 c.gpsInput == GPS_INPUT_DISABLED;
        } else if (header_.place == 4) {
            const auto zone = parseRunStartEastingRecord(r).fileZone;
            // The first usable zone in the file stays; headers of later runs do not replace it, so
            // that all fixes share one projection.
            if (zone && *zone >= 1 && *zone <= 60 && headerZone_ == NO_UTM_ZONE)
                headerZone_ = *zone;
        }
    }

    void reading(long index, std::string_view r)
    {
        const ReadingRecord rec = parseReadingRecord(r);
        PendingReading p;
        p.record = index;
        p.tick = rec.tick;
        ProfileSlots slots;
        p.reading = DecodeEm31Frame(rec.frame, header_.config, slots);
        p.inphaseOnly = header_.config.component == COMPONENT_INPHASE;
        // Start station 10 with increment 5 gives 10, 15, 20; a New Station of 50 clears advance_,
        // so the next readings get 50 and 55.
        if (station_ && advance_)
            *station_ += increment_;
        advance_ = true;
        p.station = station_;
        readings_.push_back(p);
    }

    void sentenceEnd(std::string_view r)
    {
        // Short text is padded with blanks to fill its last record; they are not part of the
        // sentence.
        while (!sentence_.empty() && sentence_.back() == ' ')
            sentence_.pop_back();
        const SentenceTrailerRecord trailer = parseSentenceTrailerRecord(r);
        // The track is ordered by arrival tick, so a sentence without one cannot be used. An empty
        // id has to stop here too, as the search below would find it in any sentence.
        if (!trailer.tick || format_.sentenceId.empty())
            return;
        if (sentence_.find(format_.sentenceId) == std::string::npos) {
            // The logger keeps a checked dilution sentence of this kind for the fixes after it.
            if (format_.kind == NMEA_GGA_GSA && sentence_.find(GSA_ID) != std::string::npos)
                decoder_.decodeDilution(sentence_);
            return;
        }
        const PositionResult result = decoder_.decodePosition(sentence_, header_.config, 0);
        const GpsFix& fix = decoder_.fix();
        // Called before the validity test, so the caller also sees the sentences that gave no
        // usable fix.
        if (options_.sentenceSink)
            options_.sentenceSink({*trailer.tick, result.valid, fix.quality, fix.satellites, fix.dilution, format_.kind,
                                   trailer.flag == 'p'});
        if (!result.valid)
            return;
        GpsFixAt at;
        at.fix.tick = *trailer.tick;
        if (fix.geographic) {
            // Chosen once, at the file's first valid geographic fix, and kept across lines and
            // headers; a track crossing a zone border would otherwise jump.
            if (zone_ == NO_UTM_ZONE)
                zone_ = chooseZone(fix.longitude);
            int zone = zone_;
            const UtmPoint p = geodeticToUtm(fix.latitude, fix.longitude, zone, true);
            if (!std::isfinite(p.easting) || !std::isfinite(p.northing))
                return;
            at.fix.easting = p.easting;
            at.fix.northing = p.northing;
            at.geographic = true;
            at.south = fix.latitude < 0.0;
            if (!summary_.geographic) {
                summary_.geographic = true;
                summary_.zone = zone;
                summary_.south = at.south;
            }
        } else {
            // Back from map units to metres by the factor the decoder used.
            const double perMetre = gridMetresToUnit(1.0, unitOfMapUnits(header_.config.mapUnits));
            // If a metre is 3.28 map units, a decoded 328 comes back as 100 metres.
            at.fix.easting = result.easting / perMetre;
            at.fix.northing = result.northing / perMetre;
            summary_.gridFixes = true;
        }
        fixes_.push_back(at);
    }

    // The file's zone, when its header has one, holds every fix: the logger
    // forced them all into it. A header zone far from the fixes (a damaged
    // field) would project them into nonsense, so the first fix then chooses,
    // as it does for a file whose header has none.
    int chooseZone(double longitude) const
    {
        // A zone reaches 3 degrees either side of its central meridian, so 9 takes in the whole of
        // both neighbours. The remainder wraps at the date line: longitude 179 against zone 1's
        // meridian at -177 differs by 356, which becomes -4 and is accepted.
        constexpr double NEIGHBOUR_ZONE_DEGREES = 9.0;
        if (headerZone_ != NO_UTM_ZONE &&
            std::fabs(std::remainder(longitude - utmCentralMeridian(headerZone_), 360.0)) <= NEIGHBOUR_ZONE_DEGREES)
            return headerZone_;
        return utmZoneForLongitude(longitude);
    }

    // Ends the current line: builds its track, places and sends its readings in file order, then
    // empties both lists. With nothing gathered it sends nothing, so extra calls do no harm.
    void flushLine()
    {
        std::vector<TrackFix> fixes;
        fixes.reserve(fixes_.size());
        for (const GpsFixAt& f : fixes_)
            fixes.push_back(f.fix);
        summary_.fixes += static_cast<long>(fixes.size());
        const AntennaOffsets offsets{header_.config.gpsOffsetX, header_.config.gpsOffsetY};
        const LineTrack track(std::move(fixes), offsets, options_.maxFixGapMs);
        // Strictly greater, so among equal gaps the earliest line in the file is the one reported.
        if (track.longestGapMs() > summary_.longestGapMs) {
            summary_.longestGapMs = track.longestGapMs();
            summary_.longestGapStart = track.longestGapStart();
            summary_.longestGapLine = line_;
        }
        const std::optional<double> lineNumber = wholeNumber(line_);

        for (const PendingReading& p : readings_) {
            ExportRow row;
            row.record = p.record;
            row.tick = p.tick.value_or(0);
            row.tickMissing = !p.tick;
            row.line = line_;
            row.station = p.station;
            row.battery = p.reading.batteryFrame != 0;
            row.conductivity = p.reading.conductivity;
            // A battery row's first value is a battery level, which is there even when the survey
            // recorded the inphase only.
            row.conductivityRecorded = row.battery || !p.inphaseOnly;
            row.inphase = p.reading.inphase;
            row.dipole = p.reading.dipole;
            row.range = p.reading.range;
            row.marker = p.reading.marker == 'M';
            // A reading with no tick on a GPS run gets no place and keeps the default outcome, so
            // count adds it to noFixes.
            if (header_.gridPlaces)
                placeOnGrid(row, lineNumber);
            else if (p.tick)
                placeOnTrack(row, track);
            count(row);
            sink_(row);
        }
        // Cleared after the loop, not before, because placeOnTrack still looks at the line's first
        // fix.
        readings_.clear();
        fixes_.clear();
    }

    // Line "12" at station 50 gives easting 12, northing 50 when it runs north or south, and
    // easting 50, northing 12 when it runs east or west. Without a numeric name, a station or a
    // direction the row stays unplaced.
    void placeOnGrid(ExportRow& row, std::optional<double> lineNumber) const
    {
        const bool northSouth = direction_ == 'N' || direction_ == 'S';
        const bool eastWest = direction_ == 'E' || direction_ == 'W';
        if (!lineNumber || !row.station || !(northSouth || eastWest)) {
            row.gridLineNotNumber = !lineNumber;
            return;
        }
        row.place = RowPlace::Grid;
        row.easting = northSouth ? *lineNumber : *row.station;
        row.northing = northSouth ? *row.station : *lineNumber;
    }

    void placeOnTrack(ExportRow& row, const LineTrack& track) const
    {
        const ReadingPlace place = track.place(row.tick);
        row.outcome = place.outcome;
        if (!place.positioned())
            return;
        row.place = RowPlace::Gps;
        row.easting = place.easting;
        row.northing = place.northing;
        // The line's first fix speaks for all of its rows: whether they are geographic, and which
        // hemisphere the conversion back assumes.
        const GpsFixAt& first = fixes_.front();
        if (!first.geographic)
            return;
        row.geographic = true;
        row.zone = summary_.zone;
        row.south = first.south;
        if (const auto g = utmToGeodetic(row.easting, row.northing, row.zone, row.south)) {
            row.latitude = g->latitude;
            row.longitude = g->longitude;
        } else {
            // The easting and northing stay valid; only the latitude and longitude are withdrawn.
            row.geographic = false;
        }
    }

    void count(const ExportRow& row)
    {
        ++summary_.readings;
        if (row.battery)
            ++summary_.batteryRows;
        if (row.place != RowPlace::None) {
            ++summary_.positioned;
            if (row.place == RowPlace::Grid)
                ++summary_.gridPlaced;
            return;
        }
        if (header_.gridPlaces) {
            ++summary_.gridLineNotNumber;
            return;
        }
        switch (row.outcome) {
        case PlaceOutcome::BeforeFirstFix: ++summary_.beforeFirstFix; break;
        case PlaceOutcome::AfterLastFix: ++summary_.afterLastFix; break;
        case PlaceOutcome::InGpsGap: ++summary_.inGpsGap; break;
        case PlaceOutcome::NoDirection: ++summary_.noDirection; break;
        case PlaceOutcome::NoFixes:
        case PlaceOutcome::Positioned: ++summary_.noFixes; break;
        }
    }

    // Both are references, so the caller's options and sink must outlive the exporter.
    const ExportOptions& options_;
    const ExportSink& sink_;
    ExportSummary summary_;
    HeaderState header_;
    PositionDecoder decoder_;
    NmeaFormat format_;
    int headerZone_ = NO_UTM_ZONE;
    // Not reset by startHeader: the zone belongs to the file, not to one run.
    int zone_ = NO_UTM_ZONE;

    std::string line_;
    std::optional<double> station_;
    double increment_ = 0.0;
    char direction_ = ' ';
    bool advance_ = false;
    std::vector<PendingReading> readings_;
    std::vector<GpsFixAt> fixes_;

    std::string sentence_;
    bool inSentence_ = false;
};

} // namespace

// Reads the file record by record and feeds the exporter. The early returns skip finish because no
// reading has been gathered by then.
ExportSummary exportSurvey(const std::filesystem::path& path, const ExportOptions& options, const ExportSink& sink)
{
    Exporter exporter(options, sink);
    ExportSummary& summary = exporter.summary();
    RecordReader reader(path);
    if (!reader.isOpen()) {
        summary.error = std::string("cannot open the file: ") + std::strerror(errno);
        return summary;
    }
    summary.opened = true;
    long index = 0;
    while (const auto r = reader.next()) {
        // Taken before the damage test, so skipped records still use up an index and a row's
        // record number remains its position in the file.
        const long i = index++;
        ++summary.records;
        if (i == 0 && !parseIdentificationRecord(*r)) {
            summary.foreign = true;
            summary.error = "not a survey data file (no file header at its start)";
            return summary;
        }
        if ((*r)[recordLength - 1] != '\n') {
            ++summary.damagedRecords;
            if (summary.firstDamagedRecord < 0)
                summary.firstDamagedRecord = i;
            continue;
        }
        // Runs before the exporter, so a caller sees a header or line record before the rows that
        // record releases.
        if (options.recordSink)
            options.recordSink(i, *r);
        exporter.record(i, *r);
    }
    summary.trailingBytes = reader.partial().size();
    summary.readError = reader.failed();
    if (index == 0) {
        // Not one whole record was read, so the leftover bytes decide: a cut survey file still
        // begins with the header's mark, and anything else is foreign.
        summary.foreign = summary.trailingBytes == 0 || reader.partial().substr(0, 5) != "ZNR31";
        summary.error = summary.foreign ? "not a survey data file (empty or too short)"
                                        : "the file holds only part of its first record";
        return summary;
    }
    // No record follows the last line to push it out, so without this call its rows would be lost.
    exporter.finish();
    return summary;
}

} // namespace z31
