#include "logging/ReadingHandler.h"

#include "config/SettingValues.h"
#include "datafile/DataFile.h"
#include "instrument/Em31Decoder.h"
#include "instrument/Em31Link.h"
#include "map/ColourScale.h"
#include "platform/TextFormat.h"

namespace z31 {

namespace {

constexpr int MARKER_STATUS = 64;

NumbersPanelTexts numbersPanel(const Em31Reading& r, const SurveyConfig& config, const RunStatus& window)
{
    NumbersPanelTexts n;
    n.batteryFrame = r.batteryFrame != 0;
    n.dipoleMismatch = r.dipole != window.dipoleLetter;
    n.loggingBackground = window.logging();
    if (n.batteryFrame) {
        n.lines[0] = "Battery Levels";
        n.lines[1] = "      [Volts]";
        n.lines[2] = format("B: %8.2f", r.conductivity);
        n.lines[3] = format("B: %8.2f", r.inphase);
        return n;
    }
    n.lines[0] = r.dipole == 'V' ? "Dipole: Vertical" : "Dipole: Horiz.";
    n.lines[1] = format("Gain: %5d", static_cast<int>(r.range));
    if (config.component == COMPONENT_BOTH)
        n.lines[2] = format("C: %8.2f", r.conductivity);
    n.lines[3] = format("I:  %8.2f", r.inphase);
    return n;
}

// The trigger and recording decision. In Manual mode one press of the
// trigger records exactly one reading: the first marked frame of the press
// sets 1, the following ones -1, and the release brings it back to 0.
void decideRecording(int status, const SurveyConfig& config, RunStatus& window)
{
    const bool manual = runModeOf(config.surveyMode) == RunMode::Manual;
    if (status < MARKER_STATUS)
        window.recordReading = manual ? RECORD_READING_NO : RECORD_READING_YES;
    else if (manual)
        window.recordReading = window.recordReading == RECORD_READING_NO ? RECORD_READING_YES : RECORD_READING_HELD;
    else
        window.recordReading = RECORD_READING_YES; // a marked reading is recorded like any other
}

} // namespace

int frameStatusByte(const Em31Frame& frame)
{
    int s = frame.text.size() > 1 ? static_cast<unsigned char>(frame.text[1]) : 0;
    if (s > 127)
        s -= 128;
    return s;
}

ReadingOutcome handleReading(const Em31Frame& frame, ReadingContext& ctx)
{
    RunStatus& w = ctx.window;
    SurveyConfig& cfg = ctx.config;
    ReadingOutcome out;
    ReadingDisplay& d = out.display;

    d.reading = DecodeEm31Frame(frame.text, cfg, d.profileSlots);
    const int status = frameStatusByte(frame);
    decideRecording(status, cfg, w);

    if (w.logging() && w.recordReading == RECORD_READING_YES) {
        // The record first: a reading the file refused has no station, no
        // count and no colour on the map.
        if (!ctx.dataFile.writeReadingRecord(frame.text, frame.tick)) {
            out.status = ReadingStatus::WriteFailed;
        } else {
            out.status = ReadingStatus::Recorded;
            // A battery frame is recorded like a reading, but its two values are
            // battery levels: a colour class from them would paint a false block.
            if (ctx.banks.bankOpen && d.reading.batteryFrame == 0)
                ctx.banks.addClass(readingColourClass(d.reading.conductivity, d.reading.inphase, cfg, ctx.classWidth),
                                   static_cast<float>(d.reading.conductivity), static_cast<float>(d.reading.inphase));
            if (w.stationAdvance == 1)
                cfg.currentStation += cfg.stationIncrement;
            ++w.lineReadingCount;
            ++w.totalReadingCount;
            w.stationAdvance = 1;
            w.elapsedMs = w.elapsedBeforeGo + ticksSince(ctx.now, w.goTick);

            d.recorded = true;
            d.stationText = format("%-11.2f", cfg.currentStation);
            d.countText = format("%-7d", w.totalReadingCount);
            d.elapsedText = elapsedTimeText(w.elapsedMs);
        }
    }

    d.numbers = numbersPanel(d.reading, cfg, w);
    d.drawBars = d.reading.batteryFrame == 0;
    const bool blank = (runModeOf(cfg.surveyMode) == RunMode::Manual && w.logging()) || status < MARKER_STATUS;
    d.markerText = blank ? " " : "Marker";
    return out;
}

std::optional<ReadingOutcome> handleReadingNotice(const ReadingNotice& notice, const ReadingNotices& notices,
                                                  ReadingContext& ctx)
{
    if (!notices.newest(notice))
        return std::nullopt;
    return handleReading(notice.frame, ctx);
}

} // namespace z31
