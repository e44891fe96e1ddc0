#include "gps/NmeaReader.h"

#include "config/SurveyConfig.h"

namespace z31 {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// XOR of the characters after the `$` up to the `*`, compared with the hex
// number after the `*` (read up to the first non-hex character; no digits
// read as 0). The XOR of printable characters is below 0x80, so a longer
// number can only differ; it is not allowed to wrap into a match.
bool checksumMatches(std::string_view line, std::size_t star)
{
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    unsigned given = 0;
    for (std::size_t i = star + 1; i < line.size(); ++i) {
        const int d = hexDigit(line[i]);
        if (d < 0)
            break;
        given = given * 16 + static_cast<unsigned>(d);
        if (given > 0xFF)
            return false;
    }
    return given == sum;
}

// |a - b| of two ticks taken as signed 32-bit values, in wrapping arithmetic
// so the rule holds across both wrap points of the counter.
std::uint32_t tickDistance(Tick a, Tick b)
{
    const auto d = static_cast<std::int32_t>(a - b);
    return d < 0 ? 0u - static_cast<std::uint32_t>(d) : static_cast<std::uint32_t>(d);
}

} // namespace

NmeaReaderSettings NmeaReaderSettings::fromConfig(const SurveyConfig& config)
{
    NmeaReaderSettings s;
    s.nmeaData = config.nmeaData;
    s.pseudoGgaSlam = config.pseudoGgaSlam != 0;
    return s;
}

NmeaReader::NmeaReader(GpsLink& link, const std::atomic<RunMode>& runMode, NmeaReaderSettings settings,
                       NmeaReaderHooks hooks)
    : link_(link),
      runMode_(runMode),
      settings_(settings),
      hooks_(std::move(hooks)),
      format_(nmeaFormatFor(settings.nmeaData, settings.pseudoGgaSlam))
{
}

void NmeaReader::start(Tick now)
{
    buffer_.fill('\0');
    length_ = 0;
    for (Counter* c : {&linesCompleted_, &accepted_, &rejectedNotDollar_, &rejectedNoStar_, &rejectedBadChecksum_,
                       &positionSentences_, &positionsHandedOn_, &dopHandedOn_, &connectionLosses_})
        c->clear();
    link_.readerState.store(2);
    link_.lastDataTick.store(now);
}

void NmeaReader::feed(std::uint8_t byte, Tick now)
{
    // The receiver's bytes are taken as signed characters: 128..255 are
    // negative and so fall under "35 or less" with the control characters.
    const auto c = static_cast<signed char>(byte);
    if (c == '\n') {
        if (length_ > 0)
            completeLine(now);
        return;
    }
    if (c == '$') {
        link_.sentenceStartTick.store(now);
        buffer_[0] = '$';
        length_ = 1;
        return;
    }
    // An over-long line restarts at position 0, so what follows no longer
    // begins with `$` and is rejected when it ends. This happens before the
    // character filter: a CR after 201 characters empties the line too.
    if (length_ >= NMEA_MAX_LINE)
        length_ = 0;
    // CR, space, `!`, `"`, `#`, control characters and DEL/8-bit bytes never
    // enter a line.
    if (c <= 35 || c >= 127)
        return;
    buffer_[static_cast<std::size_t>(length_)] = static_cast<char>(c);
    ++length_;
}

void NmeaReader::feed(std::string_view bytes, Tick now)
{
    for (char b : bytes)
        feed(static_cast<std::uint8_t>(b), now);
}

bool NmeaReader::manual() const { return runMode_.load() == RunMode::Manual; }

void NmeaReader::completeLine(Tick now)
{
    const Tick startTick = link_.sentenceStartTick.load();
    link_.sentenceTick.store(startTick);
    const std::string_view line(buffer_.data(), static_cast<std::size_t>(length_));
    linesCompleted_.bump();
    handedOn_ = false;

    if (line.front() != '$') {
        // A line without its `$` has no arrival time of its own: it is stamped
        // with the time it ended.
        link_.sentenceStartTick.store(now);
        reject(line, now, rejectedNotDollar_);
        reportLine(line, NmeaLineVerdict::RejectedNotDollar, false, now);
    } else if (!format_.verifyChecksum) {
        accept(line, false, now);
        reportLine(line, NmeaLineVerdict::Accepted, false, startTick);
    } else if (const std::size_t star = line.find('*'); star == std::string_view::npos) {
        reject(line, startTick, rejectedNoStar_);
        reportLine(line, NmeaLineVerdict::RejectedNoStar, false, startTick);
    } else if (!checksumMatches(line, star)) {
        reject(line, startTick, rejectedBadChecksum_);
        reportLine(line, NmeaLineVerdict::RejectedBadChecksum, false, startTick);
    } else {
        accept(line, true, now);
        reportLine(line, NmeaLineVerdict::Accepted, true, startTick);
    }
    length_ = 0;
}

void NmeaReader::reportLine(std::string_view line, NmeaLineVerdict verdict, bool checked, Tick stamp)
{
    if (!hooks_.lineObserver)
        return;
    NmeaLineReport report;
    report.line = line;
    report.verdict = verdict;
    report.checked = checked;
    report.position = line.find(format_.sentenceId) != std::string_view::npos;
    report.handedOn = handedOn_;
    report.stamp = stamp;
    hooks_.lineObserver(report);
}

void NmeaReader::reject(std::string_view line, Tick stamp, Counter& reason)
{
    reason.bump();
    link_.sentenceUnchecked.store(0);
    if (hooks_.recorder)
        hooks_.recorder->onRejected(line, stamp);
}

void NmeaReader::accept(std::string_view line, bool verified, Tick now)
{
    accepted_.bump();
    link_.setLastSentence(line);
    link_.sentenceUnchecked.store(verified ? 0 : 1);
    link_.lastDataTick.store(now);
    route(line, verified);
}

void NmeaReader::report(std::string_view line, NmeaLineRole role, bool verified, bool handedOn)
{
    if (hooks_.recorder)
        hooks_.recorder->onAccepted(line, link_.sentenceTick.load(), role, verified, handedOn);
}

void NmeaReader::handPositionOn(std::string_view line)
{
    positionsHandedOn_.bump();
    handedOn_ = true;
    if (hooks_.positionHandler)
        hooks_.positionHandler(std::string(line), link_.sentenceTick.load());
}

void NmeaReader::route(std::string_view line, bool verified)
{
    const bool position = line.find(format_.sentenceId) != std::string_view::npos;
    const bool dop = !position && format_.kind == NMEA_GGA_GSA && line.find(GSA_ID) != std::string_view::npos;
    const NmeaLineRole role = position ? NmeaLineRole::Position : dop ? NmeaLineRole::Dilution : NmeaLineRole::Other;
    if (position)
        positionSentences_.bump();

    // Manual stations hand every fix and dilution on; otherwise positions
    // closer than MIN_POSITION_INTERVAL_MS are kept back and only a checked
    // dilution goes on.
    bool handOn = false;
    bool dopOn = false;
    if (position) {
        const Tick tick = link_.sentenceTick.load();
        handOn = manual() || tickDistance(tick, link_.lastPositionTick.load()) >
                                 static_cast<std::uint32_t>(MIN_POSITION_INTERVAL_MS);
        if (handOn)
            link_.lastPositionTick.store(tick);
    } else {
        dopOn = dop && (manual() || verified);
    }
    report(line, role, verified, handOn);
    if (handOn)
        handPositionOn(line);
    if (dopOn) {
        dopHandedOn_.bump();
        if (hooks_.dopHandler)
            hooks_.dopHandler(std::string(line), link_.sentenceTick.load());
    }
}

void NmeaReader::poll(Tick now)
{
    if (ticksSince(now, link_.lastDataTick.load()) > GPS_NO_DATA_PERIOD_MS && link_.connectionBroken.load() == 0) {
        link_.connectionBroken.store(1);
        connectionLost();
        link_.lastDataTick.store(hooks_.clock ? hooks_.clock->now() : now);
    }
}

void NmeaReader::connectionLost()
{
    connectionLosses_.bump();
    if (hooks_.recorder)
        hooks_.recorder->onConnectionLost();
    if (hooks_.connectionAlarm)
        hooks_.connectionAlarm();
    if (hooks_.clearGpsPanel)
        hooks_.clearGpsPanel();
    if (hooks_.reopenPort)
        hooks_.reopenPort();
    link_.connectionBroken.store(0);
}

NmeaReaderStats NmeaReader::stats() const
{
    NmeaReaderStats s;
    s.linesCompleted = linesCompleted_.get();
    s.accepted = accepted_.get();
    s.rejectedNotDollar = rejectedNotDollar_.get();
    s.rejectedNoStar = rejectedNoStar_.get();
    s.rejectedBadChecksum = rejectedBadChecksum_.get();
    s.positionSentences = positionSentences_.get();
    s.positionsHandedOn = positionsHandedOn_.get();
    s.dopHandedOn = dopHandedOn_.get();
    s.connectionLosses = connectionLosses_.get();
    return s;
}

} // namespace z31
