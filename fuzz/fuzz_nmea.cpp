// NMEA bytes from the GPS port through the sentence reader, the hand-over to
// the UI thread and the fix decoding of the selected data kind, into the
// track, the mask and the records a logging run writes.
//
// Input: byte 0 picks the data kind (0..8); byte 1 the settings (pseudo-GGA
// SLAM, map and speed units, mask, run mode and state); byte 2 the
// milliseconds between two bytes of the stream; the rest is the stream.
#include "FuzzSupport.h"

#include "datafile/DataRecords.h"
#include "datafile/RecordLayout.h"
#include "gps/CommaTokens.h"
#include "gps/GpsLink.h"
#include "gps/GpsTrack.h"
#include "gps/NmeaHandOver.h"
#include "gps/NmeaReader.h"
#include "gps/PositionDecoder.h"
#include "logging/FixHandler.h"
#include "logging/RunNmeaRecorder.h"

#include <atomic>
#include <cmath>
#include <string>

using namespace z31;

namespace {

// Formats the records the run would write and checks each is whole.
class RecordCheckSink final : public NmeaRecordSink {
public:
    bool writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation, char trailer,
                              char flag) override
    {
        std::string out;
        appendSentenceRecords(out, sentence, stamp, first, continuation, trailer, flag, counter_);
        checkRecords(out);
        return true;
    }
    bool writeEventRecord(const std::string& text, char kind) override
    {
        std::string out;
        appendEventRecord(out, text, kind, 0);
        checkRecords(out);
        return true;
    }
    void countSentence() override { ++counter_; }

private:
    static void checkRecords(const std::string& out)
    {
        if (out.empty() || out.size() % recordLength != 0)
            fuzz::fail("a record group is not a whole number of records");
        for (std::size_t end = recordLength - 1; end < out.size(); end += recordLength)
            if (out[end] != '\n')
                fuzz::fail("a record does not end with its line feed");
    }
    std::int32_t counter_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int kind = in.take() % NMEA_DATA_KINDS;
    const std::uint8_t flags = in.take();
    const Tick step = 1 + in.take();

    SurveyConfig cfg;
    setDefaults(cfg);
    cfg.nmeaData = kind;
    cfg.pseudoGgaSlam = flags & 1;
    cfg.mapUnits = (flags >> 1) % 3;
    cfg.speedUnits = (flags >> 3) & 3;
    cfg.gpsMaskEnabled = (flags >> 5) & 1;
    recomputeDerived(cfg);
    const RunMode mode = (flags & 0x40) != 0 ? RunMode::Manual : RunMode::Auto;
    const RunState state = (flags & 0x80) != 0 ? RunState::Logging : RunState::Monitoring;

    GpsLink link;
    link.readerRunning.store(1);
    std::atomic<RunMode> runMode{mode};
    std::atomic<RunState> runState{state};
    RecordCheckSink records;
    RunNmeaRecorder recorder(records, runState, runMode);

    RunData run;
    run.status.runState = state;
    run.status.runMode = mode;
    run.decoder.startRun(cfg);
    run.track.startRun();

    // The UI thread is this thread: the hand-over runs each task at once.
    const NmeaHandOver handOver([](std::function<void()> task) { task(); }, link.readerRunning);
    NmeaReaderHooks hooks;
    hooks.positionHandler = handOver.wrap([&](std::string sentence, Tick arrival) {
        // Token reading on its own, as the monitor and the decoder use it.
        const CommaTokens tokens(sentence);
        for (int n = 0; n <= tokens.count() + 1; ++n) {
            const double v = readNumber(tokens.text(n));
            if (!std::isfinite(v))
                fuzz::fail("readNumber gave a value that is not finite");
            (void)readInt(tokens.text(n));
        }
        // The run's handling of the fix, without a map.
        FixContext fix{run, cfg};
        fix.speedBarWidth = 120;
        fix.connectionBroken = link.connectionBroken.load();
        const FixOutcome out = handleFix(sentence, arrival, fix);
        if (out.display.speed && out.display.speed->emptyWidth > 120)
            fuzz::fail("the speed bar's empty part is wider than the bar");
    });
    hooks.dopHandler =
        handOver.wrap([&](std::string sentence, Tick) { run.decoder.decodeDilution(std::move(sentence)); });
    hooks.recorder = &recorder;
    hooks.lineObserver = [](const NmeaLineReport& report) {
        if (report.line.size() > static_cast<std::size_t>(NMEA_MAX_LINE))
            fuzz::fail("an assembled line is longer than the reader keeps");
    };

    NmeaReaderSettings settings;
    settings.nmeaData = kind;
    settings.pseudoGgaSlam = cfg.pseudoGgaSlam != 0;
    NmeaReader reader(link, runMode, settings, std::move(hooks));
    Tick now = 1000;
    reader.start(now);
    for (char c : in.rest()) {
        reader.feed(static_cast<std::uint8_t>(c), now);
        now += step;
        reader.poll(now);
    }
    const NmeaReaderStats s = reader.stats();
    if (s.linesCompleted != s.accepted + s.rejected())
        fuzz::fail("every completed line is accepted or rejected");
    return 0;
}
