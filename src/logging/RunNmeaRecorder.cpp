#include "logging/RunNmeaRecorder.h"

#include "datafile/DataFile.h"

namespace z31 {

namespace {

// Record marks of sentence groups: accepted sentences and rejected lines.
constexpr char ACCEPTED_FIRST = '@';
constexpr char ACCEPTED_CONTINUATION = '#';
constexpr char REJECTED_FIRST = '?';
constexpr char REJECTED_CONTINUATION = '"';
constexpr char TRAILER = '!';
constexpr char HANDED_ON_FLAG = 'p';
constexpr char PLAIN_FLAG = ' ';
constexpr char EVENT_KIND = 'X';

} // namespace

bool DataFileNmeaSink::writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation,
                                            char trailer, char flag)
{
    return file_.writeSentenceRecords(sentence, stamp, first, continuation, trailer, flag);
}

bool DataFileNmeaSink::writeEventRecord(const std::string& text, char kind)
{
    return file_.writeEventRecord(text, kind);
}

void DataFileNmeaSink::countSentence() { file_.countNmeaSentence(); }

bool RunNmeaRecorder::recording() const
{
    return runState_.load() == RunState::Logging && runMode_.load() != RunMode::Manual;
}

void RunNmeaRecorder::onRejected(std::string_view line, Tick stamp)
{
    // The raw stream stays in the file, rejected lines too.
    if (recording())
        writeSentence(line, stamp, REJECTED_FIRST, REJECTED_CONTINUATION, PLAIN_FLAG);
}

void RunNmeaRecorder::onAccepted(std::string_view line, Tick stamp, NmeaLineRole role, bool verified, bool handedOn)
{
    if (!recording())
        return;
    if (role == NmeaLineRole::Position) {
        // The counter numbers verified positions; the flag marks the ones the map used.
        if (verified)
            sink_.countSentence();
        writeSentence(line, stamp, ACCEPTED_FIRST, ACCEPTED_CONTINUATION, handedOn ? HANDED_ON_FLAG : PLAIN_FLAG);
        return;
    }
    if (verified) {
        // Of the other checked sentences only the dilution is kept.
        if (role == NmeaLineRole::Dilution)
            writeSentence(line, stamp, ACCEPTED_FIRST, ACCEPTED_CONTINUATION, PLAIN_FLAG);
        return;
    }
    // Unverified kinds keep every sentence of the stream.
    sink_.countSentence();
    writeSentence(line, stamp, ACCEPTED_FIRST, ACCEPTED_CONTINUATION, PLAIN_FLAG);
}

void RunNmeaRecorder::onConnectionLost()
{
    if (runState_.load() == RunState::Logging && !sink_.writeEventRecord(std::string(GPS_CONN_BRK_TEXT), EVENT_KIND))
        failed();
}

void RunNmeaRecorder::writeSentence(std::string_view line, Tick stamp, char first, char continuation, char flag)
{
    if (!sink_.writeSentenceRecords(line, stamp, first, continuation, TRAILER, flag))
        failed();
}

void RunNmeaRecorder::failed()
{
    // A full disk fails every sentence until the UI thread has stopped the
    // recording; one report is enough.
    if (!reported_.exchange(true) && onFailure_)
        onFailure_();
}

} // namespace z31
