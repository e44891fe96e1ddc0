// Records the NMEA reader's sentences in the survey data file, like
// NmeaDataFileRecorder, and also tells the UI thread when the file refuses a
// write: the reader thread must not show anything itself, so it calls
// `onFailure` (which posts), once until the UI thread has dealt with it.
#pragma once

#include "gps/NmeaRecorder.h"

#include <atomic>
#include <functional>

namespace z31 {

class DataFile;

class RunNmeaRecorder final : public NmeaRecorder {
public:
    // Called on the reader thread; must return at once.
    using FailureHandler = std::function<void()>;

    RunNmeaRecorder(DataFile& file, FailureHandler onFailure) : file_(file), onFailure_(std::move(onFailure)) {}

    void writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation,
                              char trailer, char flag) override;
    void writeEventRecord(const std::string& text, char kind) override;
    void countSentence() override;

    // The UI thread has handled the failure (or a new file is open): the next
    // failure is reported again.
    void rearm() { reported_.store(false); }

private:
    void failed();

    DataFile& file_;
    FailureHandler onFailure_;
    std::atomic<bool> reported_{false};
};

} // namespace z31
