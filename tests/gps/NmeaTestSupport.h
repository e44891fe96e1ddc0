// Shared pieces of the NMEA reader tests: a record sink that keeps every
// write the run's recorder makes, and sentences whose checksums are known.
#pragma once

#include "logging/RunNmeaRecorder.h"

#include <mutex>
#include <string>
#include <vector>

namespace z31::test {

// The three sentences of the checksum examples, without line ends.
inline const std::string GSA_SENTENCE = "$GPGSA,A,3,01,07,08,11,13,17,27,28,30,,,,3.6,2.0,3.0*30"; // XOR 0x30
inline const std::string GGA_BAD_SENTENCE =
    "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70"; // XOR is 0x74
// From a real receiver (tests/data/nmea/gpsd_ac12_binary.log).
inline const std::string GGA_SENTENCE = "$GPGGA,183530.00,2037.76012,N,08704.07373,W,1,03,2.2,072.35,M,-13.9,M,,*6B";

struct RecordedGroup {
    std::string text;
    Tick stamp;
    std::string marks; // first, continuation, trailer, flag
    int counter;       // nmeaSentenceCounter when the group was written
};

struct RecordedEvent {
    std::string text;
    char kind;
};

class RecordingRecorder final : public NmeaRecordSink {
public:
    bool writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation, char trailer,
                              char flag) override
    {
        std::lock_guard lock(mutex);
        groups.push_back({std::string(sentence), stamp, std::string{first, continuation, trailer, flag}, counter});
        return true;
    }
    bool writeEventRecord(const std::string& text, char kind) override
    {
        std::lock_guard lock(mutex);
        events.push_back({text, kind});
        return true;
    }
    void countSentence() override
    {
        std::lock_guard lock(mutex);
        ++counter;
    }

    std::mutex mutex;
    std::vector<RecordedGroup> groups;
    std::vector<RecordedEvent> events;
    int counter = 0;
};

inline const std::string ACCEPTED_POSITION_MARKS = "@#!p";
inline const std::string ACCEPTED_MARKS = "@#! ";
inline const std::string REJECTED_MARKS = "?\"! ";

} // namespace z31::test
