// Where the NMEA reader reports what it made of each line. The reader only
// tells: a line was rejected, or accepted in a role, verified or not, handed
// on or not, or the connection was lost. The run's recorder decides what of
// it goes into the survey data file, by the run's state and mode.
//
// Threads: called on the reader thread, before the line is handed on, so a
// sentence's records always come before anything the UI writes for it.
#pragma once

#include "platform/Ticks.h"

#include <string_view>

namespace z31 {

// What an accepted line is to the selected data kind.
enum class NmeaLineRole {
    Position, // holds the kind's sentence identifier
    Dilution, // a GSA sentence of kind 0, which goes to the dilution handler
    Other,
};

class NmeaRecorder {
public:
    virtual ~NmeaRecorder() = default;
    // A completed line that failed the kind's checks; `stamp` is its `$`
    // tick, or its end for a line without one.
    virtual void onRejected(std::string_view line, Tick stamp) = 0;
    // An accepted line, stamped with its `$` tick: `verified` its checksum
    // was checked, `handedOn` it goes to the position handler next.
    virtual void onAccepted(std::string_view line, Tick stamp, NmeaLineRole role, bool verified, bool handedOn) = 0;
    // No data for the silence period: the connection counts as lost.
    virtual void onConnectionLost() = 0;
};

} // namespace z31
