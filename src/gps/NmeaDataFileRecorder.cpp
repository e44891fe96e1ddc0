#include "gps/NmeaDataFileRecorder.h"

#include "datafile/DataFile.h"

namespace z31 {

// Write failures are not reported to the operator: the reader keeps going and
// the file's lastError() holds the reason for the UI.
void NmeaDataFileRecorder::writeSentenceRecords(std::string_view sentence, Tick stamp, char first,
                                                char continuation, char trailer, char flag)
{
    file_.writeSentenceRecords(sentence, stamp, first, continuation, trailer, flag);
}

void NmeaDataFileRecorder::writeEventRecord(const std::string& text, char kind)
{
    file_.writeEventRecord(text, kind);
}

void NmeaDataFileRecorder::countSentence() { file_.countNmeaSentence(); }

} // namespace z31
