/*
 * Turns a survey data file of fixed-length records into background points. detectDataFileFamily
 * must run first: it finds the record length and family from the head of the stream and fills the
 * DataFileFamily that convertDataFile then takes and completes with the kind and units digits.
 * convertDataFile joins the records of a sentence by their leading character, decodes the finished
 * text to map units with decodeBackgroundSentence, and moves the fix from antenna to instrument
 * through a BarTrack when offsets are present. Both stream functions rewind before they read, so
 * the caller's read position does not matter.
 */
#include "map/BackgroundDataFile.h"

#include "gps/CommaTokens.h"
#include "gps/MapUnits.h"
#include "gps/Utm.h"
#include "map/BarTrack.h"

#include <array>
#include <cmath>

namespace z31 {

namespace {

// Where the geometry record keeps its digits in families 2 and 3 (family 1
// has them elsewhere, but its files are not recognised).
constexpr std::size_t KIND_COLUMN = 19;
constexpr std::size_t UNITS_COLUMN = 17;
constexpr int FIRST_BYTES = 8;
// Receivers send up to 8 characters of minutes.
constexpr std::size_t MINUTES_CHARS = 8;

// Grid coordinates of a total station's pseudo-GGA, from their unit to map
// units, with the factors the field software has always used.
constexpr double US_SURVEY_FEET_PER_FOOT = METRES_PER_FOOT / METRES_PER_US_SURVEY_FOOT;
constexpr double FEET_PER_US_SURVEY_FOOT = 1.0000020000039993;

void rewind(std::istream& in)
{
    // Reading to the end sets the fail bit, and seekg does nothing on a failed stream, so the
    // flags are cleared before the seek.
    in.clear();
    in.seekg(0);
}

// The next whole record, or nothing at a short read (the end of the file).
bool readRecord(std::istream& in, std::string& record, int length)
{
    // The buffer keeps the full length even after a short read and may then end in bytes the file
    // did not give; callers use it only when the result is true.
    record.resize(static_cast<std::size_t>(length));
    in.read(record.data(), length);
    return in.gcount() == length;
}

int digitAt(std::string_view record, std::size_t column)
{
    if (column >= record.size() || record[column] < '0' || record[column] > '9')
        return -1;
    return record[column] - '0';
}

// ddmm.mmmm or dddmm.mmmm with its hemisphere token; nothing for a missing or
// empty token or a hemisphere other than the two letters.
std::optional<double> readAngle(const CommaTokens& tokens, int hemisphereToken, int valueToken, std::size_t degreeChars,
                                char positive, char negative)
{
    const auto hemisphere = tokens.find(hemisphereToken);
    const auto value = tokens.find(valueToken);
    if (!hemisphere || !value || value->empty() || hemisphere->size() != 1)
        return std::nullopt;
    const char letter = hemisphere->front();
    if (letter != positive && letter != negative)
        return std::nullopt;
    // The degrees take a fixed number of characters and the rest is minutes: "4807.038" with two
    // degree characters gives 48 + 7.038 / 60 = 48.1173, and hemisphere S makes it -48.1173.
    const double degrees = readNumber(value->substr(0, degreeChars));
    const double minutes = value->size() > degreeChars ? readNumber(value->substr(degreeChars, MINUTES_CHARS)) : 0.0;
    const double angle = degrees + minutes / 60.0;
    return letter == negative ? -angle : angle;
}

struct LatLonTokens {
    int latHemisphere, latitude, lonHemisphere, longitude;
};

// Token numbers count the sentence name as 1: in a GGA the time is 2, the latitude 3 and its
// hemisphere 4. Kinds without angles give nothing, which sends decodeBackgroundSentence on to its
// grid branches.
std::optional<LatLonTokens> latLonTokens(BackgroundSentenceKind kind)
{
    switch (kind) {
    case BackgroundSentenceKind::Gga: return LatLonTokens{4, 3, 6, 5};
    case BackgroundSentenceKind::Pos: return LatLonTokens{7, 6, 9, 8};
    case BackgroundSentenceKind::Gll: return LatLonTokens{3, 2, 5, 4};
    case BackgroundSentenceKind::Ggk: return LatLonTokens{6, 5, 8, 7};
    default: return std::nullopt;
    }
}

std::optional<double> numberToken(const CommaTokens& tokens, int n)
{
    const auto text = tokens.find(n);
    if (!text || text->empty())
        return std::nullopt;
    return readNumber(*text);
}

// The number after a "37=" style tag, up to the next comma or the end.
std::optional<double> taggedNumber(std::string_view sentence, std::string_view tag)
{
    const auto at = sentence.find(tag);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = sentence.substr(at + tag.size());
    return readNumber(rest.substr(0, rest.find(',')));
}

// Local grid values of a pseudo-GGA from their source unit to map units.
double gridFactor(LengthUnit from, LengthUnit to)
{
    // Equal units leave here, so each choice below is between the two units that remain.
    if (from == to)
        return 1.0;
    switch (from) {
    case LengthUnit::Metres: return to == LengthUnit::Feet ? GRID_FEET_PER_METRE : GRID_US_SURVEY_FEET_PER_METRE;
    case LengthUnit::Feet: return to == LengthUnit::Metres ? METRES_PER_FOOT : US_SURVEY_FEET_PER_FOOT;
    case LengthUnit::UsSurveyFeet:
        return to == LengthUnit::Metres ? METRES_PER_US_SURVEY_FOOT : FEET_PER_US_SURVEY_FOOT;
    }
    return 1.0;
}

std::string_view trimTrailingSpaces(std::string_view s)
{
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

} // namespace

// The kind digit matters only for families 1 to 3; family 0 gives GGA even with kind -1. In the
// other families -1, meaning no digit was found, falls to None and convertDataFile then returns no
// records.
BackgroundSentenceKind backgroundSentenceKind(int family, int kind)
{
    using K = BackgroundSentenceKind;
    if (family == 0)
        return K::Gga;
    if (family < 1 || family > 3)
        return K::None;
    switch (kind) {
    case 0:
    case 1: return K::Gga;
    case 2: return K::Pos;
    case 3: return K::Llk;
    case 4: return K::Llq;
    case 5: return K::Gll;
    case 6: return K::Ggk;
    case 7: return K::LocalGga;
    case 8: return family == 1 ? K::Gll : K::None;
    case 9: return family == 3 ? K::None : K::Tagged;
    default: return K::None;
    }
}

std::string_view backgroundSentenceIdentifier(BackgroundSentenceKind kind)
{
    using K = BackgroundSentenceKind;
    switch (kind) {
    case K::Gga:
    case K::LocalGga: return "GGA";
    case K::Pos: return "POS";
    case K::Llk: return "LLK";
    case K::Llq: return "LLQ";
    case K::Gll: return "GLL";
    case K::Ggk: return "GGK";
    case K::Tagged: return ">";
    case K::None: break;
    }
    return {};
}

DataFileFamily detectDataFileFamily(std::istream& in)
{
    DataFileFamily f;
    rewind(in);
    std::array<char, MAX_DETECTED_RECORD_LENGTH> head{};
    in.read(head.data(), head.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    const std::string_view start(head.data(), got);
    const auto lineFeed = start.find('\n');
    if (lineFeed == std::string_view::npos) {
        f.refusal = DataFileRefusal::NoLineFeed;
        rewind(in);
        return f;
    }
    // The line feed counts as part of the record: found at index 27, it gives 28 bytes per record.
    f.recordLength = static_cast<int>(lineFeed) + 1;
    if (got < FIRST_BYTES) {
        f.refusal = DataFileRefusal::TooShort;
        rewind(in);
        return f;
    }

    const std::string_view first = start.substr(0, FIRST_BYTES);
    const auto has = [&](std::string_view tag) { return first.find(tag) != std::string_view::npos; };
    int family = -1;
    if (has("EM") || has("PRO"))
        family = 0;
    else if (has("ORL"))
        family = 2;
    else if (has("ZN")) // this program's own files: "ZNR31"
        family = 3;
    if (family < 0) {
        f.refusal = DataFileRefusal::UnknownMagic;
        rewind(in);
        return f;
    }
    // The family is stored only after this test, so a file with records of 31 to 36 bytes keeps
    // family -1 and recognised() stays false, while refusal tells that the tag was known.
    if (f.recordLength > MAX_READ_RECORD_LENGTH) {
        f.refusal = DataFileRefusal::RecordTooLong;
        rewind(in);
        return f;
    }
    f.family = family;
    f.refusal = DataFileRefusal::None;

    if (family == 2 || family == 3) {
        // Record 3 is the geometry record: offset X in columns 1..7, Y in 8..14.
        rewind(in);
        std::string record;
        bool complete = true;
        for (int i = 0; i < 3 && complete; ++i)
            complete = readRecord(in, record, f.recordLength);
        if (complete) {
            const std::string_view g(record);
            // substr throws when its start lies past the end, so the start is clamped: a 5-byte
            // record gives an empty text for Y.
            f.offsetX = readNumber(g.substr(std::min<std::size_t>(1, g.size()), 7));
            f.offsetY = readNumber(g.substr(std::min<std::size_t>(8, g.size()), 7));
        }
        // Set even when the file has fewer than three records. The offsets are then 0 and points
        // still go through the track in convertDataFile.
        f.offsetsPresent = true;
    }
    rewind(in);
    return f;
}

std::optional<BackgroundFix> decodeBackgroundSentence(std::string_view sentence, BackgroundSentenceKind kind,
                                                      int unitsDigit, int mapUnits)
{
    using K = BackgroundSentenceKind;
    const LengthUnit unit = unitOfMapUnits(mapUnits);
    const CommaTokens tokens{std::string(sentence)};
    std::optional<BackgroundFix> fix;

    if (const auto t = latLonTokens(kind)) {
        const auto latitude = readAngle(tokens, t->latHemisphere, t->latitude, 2, 'N', 'S');
        const auto longitude = readAngle(tokens, t->lonHemisphere, t->longitude, 3, 'E', 'W');
        if (!latitude || !longitude)
            return std::nullopt;
        int zone = NO_UTM_ZONE;
        const UtmPoint p = geodeticToUtm(*latitude, *longitude, zone, false);
        fix = BackgroundFix{metresToUnit(p.easting, unit), metresToUnit(p.northing, unit)};
    } else if (kind == K::Llk || kind == K::Llq) {
        const auto northing = numberToken(tokens, 6);
        const auto easting = numberToken(tokens, 4);
        if (!northing || !easting)
            return std::nullopt;
        fix = BackgroundFix{metresToUnit(*easting, unit), metresToUnit(*northing, unit)};
    } else if (kind == K::LocalGga) {
        const auto northing = numberToken(tokens, 3);
        const auto easting = numberToken(tokens, 5);
        if (!northing || !easting)
            return std::nullopt;
        double k = 1.0;
        // Metres declared in the sentence win over the file's units digit. Without that "M", digit
        // 1 means US survey feet, and 0 or no digit means feet.
        if (tokens.text(11) == "M")
            k = gridFactor(LengthUnit::Metres, unit);
        else if (unitsDigit == 1)
            k = gridFactor(LengthUnit::UsSurveyFeet, unit);
        else if (unitsDigit == 0 || unitsDigit < 0)
            k = gridFactor(LengthUnit::Feet, unit);
        // Any other units digit: the station's values are taken as they stand.
        fix = BackgroundFix{*easting * k, *northing * k};
    } else if (kind == K::Tagged) {
        const auto northing = taggedNumber(sentence, "37=");
        const auto easting = taggedNumber(sentence, "38=");
        if (!northing || !easting)
            return std::nullopt;
        // The digit is read differently here than for LocalGga: 1 is feet, 2 is US survey feet,
        // and others including -1 leave the value in metres. A northing of 1000 with digit 1
        // becomes 304.8 metres before the step to map units.
        const double toMetres = unitsDigit == 1 ? METRES_PER_FOOT : unitsDigit == 2 ? METRES_PER_US_SURVEY_FOOT : 1.0;
        fix = BackgroundFix{metresToUnit(*easting * toMetres, unit), metresToUnit(*northing * toMetres, unit)};
    }
    if (fix && (!std::isfinite(fix->easting) || !std::isfinite(fix->northing)))
        return std::nullopt;
    return fix;
}

BackgroundConversion convertDataFile(std::istream& in, DataFileFamily& f, int mapUnits)
{
    BackgroundConversion result;
    // Cleared first, so values from an earlier conversion of the same family object do not linger
    // when the function returns early.
    f.kind = -1;
    f.unitsDigit = -1;
    // A record needs its type character and line feed, 2 bytes; the text taken below is length - 2
    // long and must not go negative.
    if (!f.recognised() || f.recordLength < 2 || f.recordLength > MAX_READ_RECORD_LENGTH)
        return result;
    const int length = f.recordLength;
    std::string record;

    // The sentence kind: always GGA for family 0, else from the first "G" record.
    if (f.family != 0) {
        rewind(in);
        while (readRecord(in, record, length)) {
            if (record.front() != 'G')
                continue;
            // Only the first 'G' record is consulted: the break applies even when its kind column
            // holds no digit, and the kind then becomes None.
            f.kind = digitAt(record, KIND_COLUMN);
            if (f.kind == 7 || f.kind == 9)
                f.unitsDigit = digitAt(record, UNITS_COLUMN);
            break;
        }
    }
    const BackgroundSentenceKind kind = backgroundSentenceKind(f.family, f.kind);
    const std::string_view identifier = backgroundSentenceIdentifier(kind);
    if (kind == BackgroundSentenceKind::None)
        return result;

    // Antenna to instrument, as the live map places its bars: the left end of
    // a bar of half-width offset X on the left and none on the right.
    BarTrack track;
    const BarGeometry geometry{f.offsetX, -f.offsetX, f.offsetY};
    const BarPlacementMode mode = barPlacementModeFor(f.offsetY);
    // With both offsets 0 the direction has no effect on the result, so repeated positions are
    // passed on to the track too.
    const bool directionMatters = f.offsetX != 0.0 || f.offsetY != 0.0;
    std::optional<BackgroundFix> previous;

    // Returns false only when add reports the record limit; a fix that is skipped returns true so
    // that the reading goes on. Fixes must come in file order, since previous and the track build
    // on the earlier ones.
    const auto use = [&](const BackgroundFix& p) {
        if (!f.offsetsPresent)
            return result.add(BackgroundPointRecord::point(p.easting, p.northing));
        // A repeated position has no direction of travel to place the instrument by.
        if (directionMatters && previous && previous->easting == p.easting && previous->northing == p.northing)
            return true;
        previous = p;
        const BarPlacement placed = track.place(p.easting, p.northing, geometry, mode);
        if (placed.kind == BarPlacement::Kind::SequenceStart)
            return true;
        return result.add(BackgroundPointRecord::point(placed.bar.leftEasting, placed.bar.leftNorthing));
    };

    // Sentence text plus one record's worth: beyond that a sentence is too
    // long whatever padding it ends with.
    const std::size_t keep = MAX_BACKGROUND_SENTENCE_CHARS + static_cast<std::size_t>(length);
    std::string sentence;
    bool building = false;
    bool overflow = false;
    rewind(in);
    // A sentence runs from '@' through any '#' records to '!', unless a '?' or '"' record cancels
    // it. The end of the file simply stops the loop, so a sentence without its '!' gives no point.
    while (readRecord(in, record, length)) {
        // Drops the type character in front and the last byte, the line feed: a 28-byte record
        // leaves 26 characters.
        const std::string_view text = std::string_view(record).substr(1, static_cast<std::size_t>(length - 2));
        switch (record.front()) {
        case '@':
            sentence.assign(text);
            building = true;
            overflow = false;
            break;
        case '#':
            if (!building)
                break;
            // With 28-byte records keep is 283, so input without a '!' cannot make the sentence
            // grow without limit. The flag stays set until the next '@'.
            if (sentence.size() + text.size() > keep)
                overflow = true;
            else
                sentence += text;
            break;
        case '?':
        case '"':
            // Groups the reader marked as not for use.
            building = false;
            break;
        case '!': {
            if (!building)
                break;
            building = false;
            const std::string_view whole = trimTrailingSpaces(sentence);
            if (overflow || whole.size() > static_cast<std::size_t>(MAX_BACKGROUND_SENTENCE_CHARS)) {
                ++result.sentencesTooLong;
                break;
            }
            if (whole.find(identifier) == std::string_view::npos)
                break;
            // A sentence without a usable position is skipped. When use returns false the record
            // limit is reached, and what was gathered so far is returned.
            if (const auto p = decodeBackgroundSentence(whole, kind, f.unitsDigit, mapUnits))
                if (!use(*p))
                    return result;
            break;
        }
        default: break;
        }
    }
    return result;
}

} // namespace z31
