// The handling of each reading the instrument reader announces: decode the
// frame, decide whether it is recorded, write its record with the frame's own
// tick, advance the station and the counters, collect its colour class for
// the map, and prepare every text the logging window shows for it.
//
// Runs on the UI thread only; the frame comes with the reader's notice by
// value, so the reader thread can keep receiving while a reading is handled.
#pragma once

#include "config/SurveyConfig.h"
#include "instrument/Em31Frame.h"
#include "instrument/Em31Reading.h"
#include "logging/RunStatus.h"
#include "map/ReadingBanks.h"
#include "platform/Ticks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace z31 {

class DataFile;

// The four text lines of the numbers panel for one reading. An empty line is
// not drawn (the conductivity line with component Inphase).
struct NumbersPanelTexts {
    std::array<std::string, 4> lines;
    bool batteryFrame = false;
    // The instrument's dipole switch disagrees with the run's dipole mode:
    // the indicator shows a filled circle.
    bool dipoleMismatch = false;
    // Logging background behind the text (run state Logging), else the normal one.
    bool loggingBackground = false;
};

// Everything the logging window shows for one reading.
struct ReadingDisplay {
    Em31Reading reading;
    ProfileSlots profileSlots; // for the profile points, the bars and the curve
    NumbersPanelTexts numbers;
    bool drawBars = false;  // not for a battery frame
    std::string markerText; // " " or "Marker"
    // Only for a reading recorded while logging (the curve advances with it):
    bool recorded = false;
    std::string stationText; // "%-11.2f" of currentStation
    std::string countText;   // "%-7d" of totalReadingCount
    std::string elapsedText; // "%02d:%02d:%02d"
};

enum class ReadingStatus {
    Shown,       // displayed only (not Logging, or not to be recorded)
    Recorded,    // the reading record is in the file
    WriteFailed, // it was to be recorded but the file refused the write; nothing advanced
};

struct ReadingOutcome {
    ReadingStatus status = ReadingStatus::Shown;
    ReadingDisplay display;
};

struct ReadingContext {
    RunStatus& window;
    SurveyConfig& config; // surveyMode, scales; currentStation and stationIncrement advance
    ReadingBanks& banks;
    DataFile& dataFile;
    double classWidth = 0.0;
    Tick now = 0; // ms tick at which the reading is handled (elapsed time)
};

// The status byte of a frame, without bit 7: 64 and above is a marked
// (Manual mode: triggered) reading.
int frameStatusByte(const Em31Frame& frame);

// Handles one frame in any open run state.
ReadingOutcome handleReading(const Em31Frame& frame, ReadingContext& ctx);

// One announcement of a reading: the frame that completed it and the
// announcement's number.
struct ReadingNotice {
    Em31Frame frame;
    std::uint64_t number = 0;
};

// Numbers the announcements of one instrument reader. The reader thread
// posts; the UI thread asks whether a notice is still the newest.
class ReadingNotices {
public:
    ReadingNotice post(Em31Frame frame) { return {std::move(frame), posted_.fetch_add(1) + 1}; }
    bool newest(const ReadingNotice& notice) const { return posted_.load() == notice.number; }

private:
    std::atomic<std::uint64_t> posted_{0};
};

// Handles the announcement of a reading with the frame it carries. A notice
// overtaken by a newer one while it waited in the UI queue is skipped: the
// newer one carries the newest frame, so a queue that fell behind records
// one reading, not the backlog (which would also stamp the file with frames
// whose time already passed).
std::optional<ReadingOutcome> handleReadingNotice(const ReadingNotice& notice, const ReadingNotices& notices,
                                                  ReadingContext& ctx);

} // namespace z31
