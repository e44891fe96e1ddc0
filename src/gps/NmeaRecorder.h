// Where the NMEA reader records sentences while logging: the survey data file.
// Implementations serialize their writes (the reader thread writes alongside
// the UI thread) and write each call's records in one piece.
#pragma once

#include "platform/Ticks.h"

#include <string>
#include <string_view>

namespace z31 {

class NmeaRecorder {
public:
    virtual ~NmeaRecorder() = default;
    // One sentence group: text records then a trailer carrying the counter.
    virtual void writeSentenceRecords(std::string_view sentence, Tick stamp, char first,
                                      char continuation, char trailer, char flag) = 0;
    virtual void writeEventRecord(const std::string& text, char kind) = 0;
    // Advances nmeaSentenceCounter, the number the next trailer carries.
    virtual void countSentence() = 0;
};

} // namespace z31
