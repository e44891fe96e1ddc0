/*
 * Turns a comma-separated position sentence into a fix by walking the field table of the format
 * that startRun picked, where each entry updates fix_, a panel text or both. A geographic fix is
 * then projected to UTM, while a grid fix has already been converted to map units in the loop. The
 * mask, indicator and warning are judged last, from the finished fix. fix_ outlives the sentence:
 * its validity is reset at each position sentence, but the zone and the dilution carry over.
 * decodeDilution writes the same dilution from GSA sentences, so the next position sentence is
 * judged with it.
 */
#include "gps/PositionDecoder.h"

#include "config/SettingValues.h"
#include "gps/CommaTokens.h"
#include "gps/MapUnits.h"
#include "gps/Utm.h"

#include <climits>

namespace z31 {

namespace {

// Coordinates are ddmm.mmmm (latitude) and dddmm.mmmm (longitude); a "." anywhere
// else means a cut or garbled token.
constexpr std::size_t LATITUDE_DEGREE_DIGITS = 2;
constexpr std::size_t LONGITUDE_DEGREE_DIGITS = 3;
// Receivers send up to 8 decimals of a minute; the first 8 characters from the minute
// digits on are what counts (about 2 cm).
constexpr std::size_t MINUTES_CHARS = 8;

// The defaults are what a coordinate gets if no hemisphere field has been read before it: a
// positive sign and a blank letter.
struct Hemisphere {
    double sign = 1.0;
    char letter = ' ';
};

// Reads one coordinate token; nothing when the "." is not where the degree digits
// end it.
std::optional<double> readCoordinate(std::optional<std::string_view> token, std::size_t degreeDigits, double sign)
{
    // The point must follow the degree digits and two minute digits: index 4 for latitude, 5 for
    // longitude. A token without a point gives npos and fails too. Passing this test also proves
    // that the token is long enough for both substr calls, which would otherwise throw on a short
    // one.
    if (!token || token->find('.') != degreeDigits + 2)
        return std::nullopt;
    const double degrees = readNumber(token->substr(0, degreeDigits));
    const double minutes = readNumber(token->substr(degreeDigits, MINUTES_CHARS));
    // For "4807.038" with two degree digits this is 48 + 7.038 / 60 = 48.1173 degrees, negated for
    // south or west.
    return (degrees + minutes / 60.0) * sign;
}

} // namespace

// Starts with the plain GGA table, so that format() and the decoding have a field map before the
// first startRun.
PositionDecoder::PositionDecoder() : format_(nmeaFormatFor(NMEA_GGA, false)) {}

void PositionDecoder::startRun(const SurveyConfig& cfg)
{
    format_ = nmeaFormatFor(cfg.nmeaData, cfg.pseudoGgaSlam != 0);
    // Of the fix, just the dilution is cleared. The UTM zone survives from run to run, which keeps
    // later runs on the same map plane.
    fix_.dilution = NO_DILUTION;
}

PositionResult PositionDecoder::decodePosition(std::string sentence, const SurveyConfig& cfg, int connectionBroken)
{
    // The sentence is moved away here, so the time of day further down has to read the line
    // through tokens.line().
    const CommaTokens tokens(std::move(sentence));
    const int kind = format_.kind;
    PositionResult result;
    GpsPanelTexts& texts = result.texts;
    Hemisphere latHemisphere;
    Hemisphere lonHemisphere;

    // Validity starts as true and the loop can only clear it, so one bad field rejects the
    // sentence whatever the later fields hold.
    fix_.valid = true;
    for (int i = 0; i < format_.fieldCount; ++i) {
        const FixFieldEntry& entry = format_.fields[static_cast<std::size_t>(i)];
        const std::optional<std::string_view> token = tokens.find(entry.token);
        // A missing token and an empty one both give empty text here; the cases that must tell
        // them apart test token itself.
        const std::string_view text = token.value_or(std::string_view());

        switch (entry.field) {
        case FixField::Satellites:
            fix_.satellites = readInt(text);
            // One satellite or none rejects the fix; two are enough to pass this test.
            if (fix_.satellites < 2)
                fix_.valid = false;
            texts.satellites = satellitesText(fix_.satellites);
            break;

        case FixField::Quality: {
            // A mode of 0 in "POS" becomes quality 1. The increment is skipped at INT_MAX because
            // signed overflow is undefined.
            int quality = readInt(text);
            // "POS" counts its position mode from 0 where GGA's quality 1 is a plain fix.
            if (kind == NMEA_POS && quality < INT_MAX)
                quality += 1;
            // Quality 0 rejects the fix for the two GGA kinds alone; for other kinds it is stored
            // without touching validity.
            if ((kind == NMEA_GGA_GSA || kind == NMEA_GGA) && quality == 0)
                fix_.valid = false;
            fix_.quality = quality;
            // The name follows the received character, also for "POS".
            texts.quality = token ? qualityName(text) : std::string();
            break;
        }

        case FixField::LatitudeHemisphere:
        case FixField::LongitudeHemisphere: {
            // The table has to list a hemisphere before its coordinate: the sign is applied when
            // the coordinate is read and is not corrected afterwards.
            const bool latitude = entry.field == FixField::LatitudeHemisphere;
            Hemisphere& hemisphere = latitude ? latHemisphere : lonHemisphere;
            if (text == (latitude ? "N" : "E")) {
                hemisphere = {1.0, text.front()};
            } else if (text == (latitude ? "S" : "W")) {
                hemisphere = {-1.0, text.front()};
            } else {
                hemisphere = {1.0, ' '};
                fix_.valid = false;
            }
            break;
        }

        case FixField::Latitude:
        case FixField::Longitude: {
            const bool latitude = entry.field == FixField::Latitude;
            fix_.geographic = true;
            // An earlier bad field skips the coordinate, so fix_.latitude or fix_.longitude keeps
            // the value of an earlier sentence. That is harmless to the result, which takes
            // coordinates from a valid fix only.
            if (!fix_.valid)
                break;
            const std::size_t digits = latitude ? LATITUDE_DEGREE_DIGITS : LONGITUDE_DEGREE_DIGITS;
            const Hemisphere& hemisphere = latitude ? latHemisphere : lonHemisphere;
            const std::optional<double> value = readCoordinate(token, digits, hemisphere.sign);
            if (!value) {
                fix_.valid = false;
                break;
            }
            (latitude ? fix_.latitude : fix_.longitude) = *value;
            // The geodetic text is made from the received characters, not from the rounded double.
            // The other display units need the projection and are filled in after the loop.
            if (cfg.coordinateDisplay == COORDINATES_GEODETIC) {
                (latitude ? texts.latitude : texts.longitude) =
                    geodeticText(hemisphere.letter, text, static_cast<int>(digits));
            }
            break;
        }

        case FixField::Pdop:
        case FixField::Hdop:
        case FixField::Gdop:
            // Without the token the last dilution stays in force, whether it came from an earlier
            // position sentence or from a GSA sentence, and the panel text is left as it was.
            if (token) {
                fix_.dilution = readNumber(text);
                texts.dilution = dilutionText(fix_.dilution);
            }
            break;

        case FixField::Northing:
        case FixField::Easting: {
            if (text.empty()) {
                fix_.valid = false;
                break;
            }
            double metres = readNumber(text);
            // Grid values count as metres unless a pseudo-GGA sentence marks them with a unit
            // starting with "F". The choice of foot matters at grid size: at 1,000,000 feet the
            // two definitions differ by about 0.6 m.
            if (kind == NMEA_RTS_PSEUDO_GGA) {
                const std::string_view unit = tokens.text(PSEUDO_GGA_UNIT_TOKEN);
                // rtsUnits 1 means US survey feet; any other value international feet.
                if (!unit.empty() && unit.front() == 'F') {
                    metres = unitToMetres(metres, cfg.rtsUnits == RTS_UNITS_US_SURVEY_FEET ? LengthUnit::UsSurveyFeet
                                                                                           : LengthUnit::Feet);
                }
            }
            // The fix takes the value in map units, while the panel text below starts again from
            // the metres.
            const double value = gridMetresToUnit(metres, unitOfMapUnits(cfg.mapUnits));
            const bool northing = entry.field == FixField::Northing;
            (northing ? fix_.northing : fix_.easting) = value;
            fix_.geographic = false;
            (northing ? texts.latitude : texts.longitude) = gridText(metres, cfg.coordinateDisplay, cfg.mapUnits);
            break;
        }

        case FixField::SlamConfidence:
            if (token) {
                const int confidence = readInt(text);
                texts.slamConfidence = slamConfidenceText(confidence);
                // A received confidence of 0 raises the warning; a missing token leaves both text
                // and warning alone.
                texts.slamConfidenceWarning = confidence == 0;
            }
            break;

        case FixField::SlamR:
        case FixField::SlamP:
        case FixField::SlamY:
            if (token) {
                std::optional<std::string>& field = entry.field == FixField::SlamR   ? texts.slamR
                                                    : entry.field == FixField::SlamP ? texts.slamP
                                                                                     : texts.slamY;
                field = slamValueText(readNumber(text));
            }
            break;
        }
    }

    if (!fix_.valid) {
        // Overwrites both texts, because the loop may already have filled one, for example from a
        // good latitude followed by a cut longitude.
        texts.latitude = INVALID_POSITION_TEXT;
        texts.longitude = INVALID_POSITION_TEXT;
    } else if (fix_.geographic) {
        // The first geographic fix of the program's lifetime chooses the zone; every
        // later one is forced into it so the map stays one plane.
        const bool chooseZone = fix_.utmZone == NO_UTM_ZONE;
        // The projection takes the zone by reference, so it works on a local copy that is stored
        // just when this fix chooses the zone.
        int zone = fix_.utmZone;
        const UtmPoint utm = geodeticToUtm(fix_.latitude, fix_.longitude, zone, !chooseZone);
        if (chooseZone) {
            fix_.utmZone = zone;
            fix_.fileZone = zone;
            fix_.zoneLatitude = fix_.latitude;
            fix_.zoneLongitude = fix_.longitude;
        }
        // For the geodetic display the loop has already written both texts, and no zone text is
        // set.
        if (cfg.coordinateDisplay != COORDINATES_GEODETIC) {
            texts.latitude = utmText(utm.northing, cfg.coordinateDisplay);
            texts.longitude = utmText(utm.easting, cfg.coordinateDisplay);
            texts.zone = zoneText(fix_.utmZone);
        }
        const LengthUnit unit = unitOfMapUnits(cfg.mapUnits);
        fix_.northing = metresToUnit(utm.northing, unit);
        fix_.easting = metresToUnit(utm.easting, unit);
    }

    result.valid = fix_.valid;
    // An invalid sentence leaves the coordinates and time at zero, so a caller must test valid
    // before using them.
    if (fix_.valid) {
        result.northing = fix_.northing;
        result.easting = fix_.easting;
        result.timeOfDay = fixTimeOfDay(tokens.line(), format_);
    }
    result.maskMet = gpsMaskMet(fix_, kind, cfg);
    // This advances the indicator's own state, so each sentence must be decoded exactly once.
    result.indicator = indicator_.advance(result.maskMet);
    result.maskWarning = gpsMaskWarning(result.maskMet, connectionBroken);
    return result;
}

DilutionResult PositionDecoder::decodeDilution(std::string sentence)
{
    const CommaTokens tokens(std::move(sentence));
    DilutionResult result;
    // Without the token the panel shows the no-value text, but the fix keeps its earlier dilution
    // and the mask goes on using it.
    if (const std::optional<std::string_view> token = tokens.find(GSA_PDOP_TOKEN)) {
        fix_.dilution = readNumber(*token);
        result.decoded = true;
        result.text = gsaDilutionText(fix_.dilution);
    } else {
        result.text = NO_DILUTION_TEXT;
    }
    return result;
}

} // namespace z31
