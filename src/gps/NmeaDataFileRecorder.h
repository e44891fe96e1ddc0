// Records the NMEA reader's sentences in the survey data file. The file
// serializes the two threads' writes and keeps nmeaSentenceCounter.
#pragma once

#include "gps/NmeaRecorder.h"

namespace z31 {

class DataFile;

class NmeaDataFileRecorder final : public NmeaRecorder {
public:
    explicit NmeaDataFileRecorder(DataFile& file) : file_(file) {}

    void writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation,
                              char trailer, char flag) override;
    void writeEventRecord(const std::string& text, char kind) override;
    void countSentence() override;

private:
    DataFile& file_;
};

} // namespace z31
