// What of the NMEA stream a run records, and where: the reader reports every
// line; while the run is Logging outside Manual mode this writes the raw
// stream into the survey data file (accepted sentences, rejected lines, the
// connection breaks). Manual runs record their positions with the readings.
// When the file refuses a write the UI thread is told through `onFailure`
// (which posts), once until the UI thread has dealt with it.
//
// Threads: the reader thread calls the NmeaRecorder side; the run state and
// mode are the run's atomics; rearm() comes from the UI thread.
#pragma once

#include "config/RunState.h"
#include "gps/NmeaRecorder.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace z31 {

class DataFile;

inline constexpr std::string_view GPS_CONN_BRK_TEXT = "GPS CONN BRK";

// Where the records go: the data file, or a test's list. Writes of the two
// threads must not interleave: each call is one piece (the file's mutex).
class NmeaRecordSink {
public:
    virtual ~NmeaRecordSink() = default;
    // One sentence group: text records then a trailer carrying the counter.
    virtual bool writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation,
                                      char trailer, char flag) = 0;
    virtual bool writeEventRecord(const std::string& text, char kind) = 0;
    // Advances nmeaSentenceCounter, the number the next trailer carries.
    virtual void countSentence() = 0;
};

class DataFileNmeaSink final : public NmeaRecordSink {
public:
    explicit DataFileNmeaSink(DataFile& file) : file_(file) {}
    bool writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation, char trailer,
                              char flag) override;
    bool writeEventRecord(const std::string& text, char kind) override;
    void countSentence() override;

private:
    DataFile& file_;
};

class RunNmeaRecorder final : public NmeaRecorder {
public:
    // Called on the reader thread; must return at once.
    using FailureHandler = std::function<void()>;

    RunNmeaRecorder(NmeaRecordSink& sink, const std::atomic<RunState>& runState, const std::atomic<RunMode>& runMode,
                    FailureHandler onFailure = {})
        : sink_(sink), runState_(runState), runMode_(runMode), onFailure_(std::move(onFailure))
    {
    }

    void onRejected(std::string_view line, Tick stamp) override;
    void onAccepted(std::string_view line, Tick stamp, NmeaLineRole role, bool verified, bool handedOn) override;
    void onConnectionLost() override;

    // The UI thread has handled the failure (or a new file is open): the next
    // failure is reported again.
    void rearm() { reported_.store(false); }

private:
    bool recording() const;
    void writeSentence(std::string_view line, Tick stamp, char first, char continuation, char flag);
    void failed();

    NmeaRecordSink& sink_;
    const std::atomic<RunState>& runState_;
    const std::atomic<RunMode>& runMode_;
    FailureHandler onFailure_;
    std::atomic<bool> reported_{false};
};

} // namespace z31
