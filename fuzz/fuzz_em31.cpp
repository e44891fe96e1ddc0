// EM31-MK2 bytes from the instrument port through the frame finder, as the
// reader thread feeds it (here without the thread), and each frame handed on
// through the decoder and into its reading record.
//
// Input: byte 0 picks the settings (frames per reading, component, em31Type,
// survey mode, audio ticks); byte 1 the milliseconds between two bytes; the
// rest is the stream.
#include "FuzzSupport.h"

#include "datafile/DataRecords.h"
#include "datafile/RecordLayout.h"
#include "instrument/Em31Decoder.h"
#include "instrument/Em31Link.h"

#include <cmath>
#include <string>

using namespace z31;

namespace {

void decode(const Em31Frame& frame, const SurveyConfig& cfg)
{
    if (frame.text.size() != static_cast<std::size_t>(EM31_FRAME_LENGTH))
        fuzz::fail("a frame is not 12 characters");
    ProfileSlots slots;
    const Em31Reading r = DecodeEm31Frame(frame.text, cfg, slots);
    if (!std::isfinite(r.conductivity) || !std::isfinite(r.inphase))
        fuzz::fail("a decoded value is not finite");
    std::string record;
    appendReadingRecord(record, frame.text, frame.tick);
    if (record.size() != static_cast<std::size_t>(recordLength) || record.back() != '\n')
        fuzz::fail("a reading record is not one whole record");
    // The replay reads the frame back out of the record.
    if (parseReadingRecord(record).frame != frame.text)
        fuzz::fail("the record does not give its frame back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.take();
    const Tick step = in.take();

    SurveyConfig cfg;
    setDefaults(cfg);
    cfg.component = (flags >> 2) & 1;
    cfg.em31Type = (flags >> 3) & 1;
    cfg.surveyMode = (flags >> 4) % 3;
    recomputeDerived(cfg);

    Em31Link link;
    link.setFramesPerReading(1 + (flags & 3));
    link.setAudioTicksActive((flags & 0x80) != 0);
    std::optional<Em31Frame> announced;
    link.setReadingCallback([&](Em31Frame frame) { announced = std::move(frame); });
    link.setAlertCallback([](std::string_view) {});
    link.reset();

    Tick now = 1000;
    for (char c : in.rest()) {
        link.feed(static_cast<std::uint8_t>(c), now);
        now += step;
        // The UI thread decodes the frame each notice carries.
        if (announced) {
            decode(*announced, cfg);
            announced.reset();
        }
    }
    if (const auto frame = link.latestFrame())
        decode(*frame, cfg);
    // Any field text, as a damaged record's frame reaches the decoder in a replay.
    if (!std::isfinite(Em31FieldValue(in.rest())))
        fuzz::fail("a field value is not finite");
    return 0;
}
