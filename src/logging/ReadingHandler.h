// The handling of each reading the instrument reader announces: decode the
// frame, decide whether it is recorded, write its record with the frame's own
// tick, advance the station and the counters, collect its colour class for
// the map, and prepare every text the logging window shows for it.
//
// Runs on the UI thread only; the frame comes out of Em31Link by value, so the
// reader thread can keep receiving while a reading is handled.
#pragma once

#include "config/SurveyConfig.h"
#include "instrument/Em31Frame.h"
#include "instrument/Em31Reading.h"
#include "logging/RunStatus.h"
#include "map/ReadingBanks.h"
#include "platform/Ticks.h"

#include <array>
#include <optional>
#include <string>

namespace z31 {

class DataFile;
class Em31Link;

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

// Handles the announcement of a reading: takes the newest frame from the link.
// A second announcement whose frame was already taken finds none and is
// skipped (handling it again would record the previous reading twice).
std::optional<ReadingOutcome> handleReadingMessage(Em31Link& link, ReadingContext& ctx);

} // namespace z31
