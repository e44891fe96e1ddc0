#include "logging/RunNmeaRecorder.h"

#include "datafile/DataFile.h"

namespace z31 {

void RunNmeaRecorder::writeSentenceRecords(std::string_view sentence, Tick stamp, char first,
                                           char continuation, char trailer, char flag)
{
    if (!file_.writeSentenceRecords(sentence, stamp, first, continuation, trailer, flag))
        failed();
}

void RunNmeaRecorder::writeEventRecord(const std::string& text, char kind)
{
    if (!file_.writeEventRecord(text, kind))
        failed();
}

void RunNmeaRecorder::countSentence() { file_.countNmeaSentence(); }

void RunNmeaRecorder::failed()
{
    // A full disk fails every sentence until the UI thread has stopped the
    // recording; one report is enough.
    if (!reported_.exchange(true) && onFailure_)
        onFailure_();
}

} // namespace z31
