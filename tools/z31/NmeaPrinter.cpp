/*
 * Turns the callbacks of the NMEA reader into CSV rows on standard output, with '#' lines before
 * and after them. A position sentence that is handed on passes through two callbacks: the position
 * handler decodes it and parks the finished columns in decoded_, then the line observer takes them
 * out and prints the row. Dilution sentences only feed the decoder. Position sentences that are
 * rejected or held back reach the observer alone and get empty decoded columns. The summary joins
 * the reader's counts with the two kept here.
 */
#include "NmeaPrinter.h"

#include "gps/CommaTokens.h"
#include "gps/MapUnits.h"
#include "gps/NmeaFormat.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace z31::tool {

namespace {

// Columns after time, status and reason; the SLAM fields add four.
constexpr int DECODED_COLUMNS = 13;
constexpr int SLAM_COLUMNS = 4;
// Anything beyond a day and its leap second is no time of day; a garbled
// token in a rejected line must not reach the formatting below.
constexpr double MAX_TIME_OF_DAY = 86401.0;

// True as soon as the format holds one of the given fields. The loop also stops at MAX_FIX_FIELDS,
// so a larger fieldCount cannot carry the index past that limit.
bool carries(const NmeaFormat& format, std::initializer_list<FixField> fields)
{
    for (int i = 0; i < format.fieldCount && i < MAX_FIX_FIELDS; ++i)
        for (FixField f : fields)
            if (format.fields[static_cast<std::size_t>(i)].field == f)
                return true;
    return false;
}

// `fmt` must take exactly one double. A result longer than 63 characters is cut by snprintf, not
// written past the buffer.
std::string printf1(const char* fmt, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

// A panel text as one CSV field: quoted, inner quotes doubled.
std::string csvQuoted(const std::optional<std::string>& text)
{
    // A missing text becomes a pair of quotes, so the column is still there.
    std::string out = "\"";
    for (char c : text.value_or(std::string()))
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

// hh:mm:ss.ss of the sentence's time token, empty when the token is missing.
std::string timeText(const std::string& sentence, const NmeaFormat& format)
{
    const std::optional<std::string> token = commaToken(sentence, format.timeToken);
    if (!token || token->empty())
        return {};
    const double t = fixTimeOfDay(sentence, format);
    if (!std::isfinite(t) || t < 0.0 || t >= MAX_TIME_OF_DAY)
        return {};
    // Rounded to whole hundredths before it is split, so a carry reaches the minutes and hours:
    // 3599.999 s gives 360000 and prints as 01:00:00.00, where rounding the seconds alone would
    // print 60.00.
    const long long cs = std::llround(t * 100.0);
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", cs / 360000, cs / 6000 % 60, cs / 100 % 60,
                  cs % 100);
    return text;
}

// Status and reason columns of a position sentence.
const char* statusAndReason(const NmeaLineReport& r)
{
    // Each string fills two columns, so its one comma is the separator and the wording must hold
    // no other.
    switch (r.verdict) {
    case NmeaLineVerdict::RejectedNotDollar: return "rejected,not $";
    case NmeaLineVerdict::RejectedNoStar: return "rejected,no *";
    case NmeaLineVerdict::RejectedBadChecksum: return "rejected,bad checksum";
    case NmeaLineVerdict::Accepted: break;
    }
    return r.handedOn ? "accepted,handed on" : "accepted,not handed on (910 ms)";
}

} // namespace

NmeaPrinter::NmeaPrinter(const SurveyConfig& cfg, bool flushEachRow)
    : cfg_(cfg),
      flushEachRow_(flushEachRow),
      slamColumns_(cfg.nmeaData == NMEA_RTS_PSEUDO_GGA && cfg.pseudoGgaSlam != 0)
{
    // The run is started on the member copy. slamColumns_ is settled before this from the same
    // settings, so the header, the decoded rows and the empty rows agree on the width.
    decoder_.startRun(cfg_);
}

NmeaReaderHooks NmeaPrinter::hooks()
{
    // The handlers capture `this` and share decoded_, so they are meant to run on one thread;
    // there is no lock.
    NmeaReaderHooks h;
    h.positionHandler = [this](std::string sentence, Tick) { onPosition(std::move(sentence)); };
    h.dopHandler = [this](std::string sentence, Tick) { decoder_.decodeDilution(std::move(sentence)); };
    h.lineObserver = [this](const NmeaLineReport& report) { onLine(report); };
    return h;
}

void NmeaPrinter::printHeader(const std::string& how) const
{
    const NmeaFormat& f = decoder_.format();
    std::printf("# z31 nmea: kind %d %s, checksums %s, map units %s, %s\n", f.kind, f.name.c_str(),
                f.verifyChecksum ? "verified" : "not verified", unitSuffix(unitOfMapUnits(cfg_.mapUnits)), how.c_str());
    // The order here must match what onLine and then decodedFields append; nothing else ties the
    // names to the values.
    std::printf(
        "time,status,reason,valid,latitude,longitude,northing,easting,units,zone,satellites,quality,"
        "dilution,mask,latitude_field,longitude_field%s\n",
        slamColumns_ ? ",slam_confidence,slam_r,slam_p,slam_y" : "");
    std::fflush(stdout);
}

void NmeaPrinter::onPosition(std::string sentence)
{
    // The two counts are independent: a result that meets the mask but is not valid adds to
    // maskMet_ only. The columns are formatted at once because decodedFields also reads
    // decoder_.fix(), which belongs to the latest decode.
    const PositionResult r = decoder_.decodePosition(sentence, cfg_, 0);
    if (r.valid)
        ++validFixes_;
    if (r.maskMet)
        ++maskMet_;
    decoded_ = decodedFields(r);
}

std::string NmeaPrinter::decodedFields(const PositionResult& r) const
{
    const NmeaFormat& format = decoder_.format();
    const GpsFix& fix = decoder_.fix();
    // Each column adds its comma even when it has no value, so the count stays at 13. An invalid
    // result starts "invalid,,,,," before the units.
    std::string line = r.valid ? "valid," : "invalid,";
    const bool geographic = r.valid && fix.geographic;
    line += geographic ? printf1("%.9f", fix.latitude) + ',' + printf1("%.9f", fix.longitude) + ',' : ",,";
    line += r.valid ? printf1("%.3f", r.northing) + ',' + printf1("%.3f", r.easting) + ',' : ",,";
    line += std::string(unitSuffix(unitOfMapUnits(cfg_.mapUnits))) + ',';
    line += geographic ? std::to_string(fix.utmZone) + ',' : ",";
    line += carries(format, {FixField::Satellites}) ? std::to_string(fix.satellites) + ',' : ",";
    line += r.texts.quality.value_or(std::string()) + ',';
    // With NMEA_GGA_GSA the dilution is shown even if the position format lists no dilution field.
    const bool hasDilution =
        format.kind == NMEA_GGA_GSA || carries(format, {FixField::Pdop, FixField::Hdop, FixField::Gdop});
    line += hasDilution && fix.dilution != NO_DILUTION ? printf1("%.1f", fix.dilution) + ',' : ",";
    line += r.maskMet ? "met," : "failed,";
    line += csvQuoted(r.texts.latitude) + ',' + csvQuoted(r.texts.longitude);
    if (slamColumns_) {
        line += ',' + csvQuoted(r.texts.slamConfidence) + ',' + csvQuoted(r.texts.slamR) + ',' +
                csvQuoted(r.texts.slamP) + ',' + csvQuoted(r.texts.slamY);
    }
    return line;
}

void NmeaPrinter::onLine(const NmeaLineReport& report)
{
    // Taken out before the early return, so the columns of one sentence can never appear in the
    // row of a later one.
    std::optional<std::string> decoded = std::exchange(decoded_, std::nullopt);
    if (!report.position)
        return;
    const std::string sentence(report.line);
    // The row already ends in a comma here, so 12 more make the 13 empty columns, and 16 make the
    // 17 with SLAM.
    std::string row = timeText(sentence, decoder_.format()) + ',' + statusAndReason(report) + ',';
    // Only a sentence handed on is decoded, as in the program; the others
    // leave the decoded columns empty.
    if (report.handedOn && decoded)
        row += *decoded;
    else
        row += std::string(DECODED_COLUMNS - 1 + (slamColumns_ ? SLAM_COLUMNS : 0), ',');
    std::puts(row.c_str());
    if (flushEachRow_)
        std::fflush(stdout);
}

void NmeaPrinter::printSummary(const NmeaReaderStats& s, std::uint64_t bytes) const
{
    // The cast matches %llu on platforms where uint64_t is unsigned long.
    const auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("# bytes: %llu\n", u(bytes));
    std::printf("# lines completed: %llu\n", u(s.linesCompleted));
    std::printf("# accepted: %llu\n", u(s.accepted));
    std::printf("# rejected, not $: %llu\n", u(s.rejectedNotDollar));
    std::printf("# rejected, no *: %llu\n", u(s.rejectedNoStar));
    std::printf("# rejected, bad checksum: %llu\n", u(s.rejectedBadChecksum));
    std::printf("# accepted position sentences: %llu\n", u(s.positionSentences));
    std::printf("# positions handed on: %llu\n", u(s.positionsHandedOn));
    std::printf("# dilution sentences handed on: %llu\n", u(s.dopHandedOn));
    std::printf("# valid fixes: %llu\n", u(validFixes_));
    std::printf("# mask met: %llu\n", u(maskMet_));
    std::printf("# silences over 3 s: %llu\n", u(s.connectionLosses));
    std::fflush(stdout);
}

} // namespace z31::tool
