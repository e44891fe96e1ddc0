// What `z31 sim --replay` plays: a recorded survey file taken apart into the
// instrument frames and the receiver's sentences it was made of, each with
// its time from the start of the recording, in the order they arrived.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace z31::sim {

struct ReplayItem {
    enum class Port { Instrument, Gps };
    double ms = 0.0; // milliseconds after the first item, at the recorded speed
    Port port = Port::Instrument;
    std::string bytes; // as on the wire: the frame and CR, or the sentence and CR LF
};

struct ReplayScript {
    std::vector<ReplayItem> items; // in time order (file order among equal times)
    long readingRecords = 0;       // reading records taken
    long frames = 0;               // frames in `items` (the readings' frames repeated)
    long sentences = 0;            // sentence groups taken, rejected lines included
    int framesPerReading = 1;      // copies of each reading's frame under the first header
    long headers = 0;              // the first file header and appended ones
    // The first damaged record (1-based) and what is wrong with it; the items
    // stop before it.
    std::optional<long> damagedRecord;
    std::string damage;
    std::size_t trailingBytes = 0; // a partial record at the end, left out
};

// The frames each reading record stands for, from a file header's survey mode
// and rate: in Auto mode the logger kept one frame in framesPerReadingFor(rate),
// so that many copies give `z31 log` its readings at the recorded rate; Wheel
// and Manual readings were taken one frame each.
int replayFramesPerReading(std::optional<int> surveyMode, const std::string& rate);

// Reads `path`; nothing, with `error` saying why, when it cannot be read or
// does not begin with a survey file's identification record. A frame is
// repeated framesPerReading times one frame period apart, ending at its
// record's time (never before the previous reading's). Each header begins a
// new stretch of ticks (an appended run has a clock of its own): it is played
// one second after the previous stretch ends.
std::optional<ReplayScript> loadReplayScript(const std::filesystem::path& path, std::string& error);

} // namespace z31::sim
