/*
 * Turns survey records into bytes and appends each group to the open file as one write, keeping
 * count of what has been written and what has been synced. The record writers format without the
 * lock and then pass through writeWhole(), which takes it for the append and the count. Opening,
 * closing and syncing use the same mutex, except that syncWritten() lets go of it during the disk
 * work. Failures return false and leave their reason in lastError_.
 */
#include "datafile/DataFile.h"

#include "platform/Paths.h"

namespace z31 {

// The tick source is held by reference and must outlive this object. An empty clock function falls
// back to localTimeNow.
DataFile::DataFile(const TickSource& ticks, LocalClock localClock)
    : ticks_(ticks),
      localClock_(localClock ? std::move(localClock) : LocalClock(localTimeNow)),
      dataSync_(&FileHandle::syncDataAndClose)
{
}

void DataFile::setDataSync(DataSync sync)
{
    std::lock_guard lock(mutex_);
    dataSync_ = sync ? std::move(sync) : DataSync(&FileHandle::syncDataAndClose);
}

bool DataFile::create(const std::filesystem::path& path) { return open(path, FileHandle::Mode::CreateOrTruncate); }

bool DataFile::openForAppend(const std::filesystem::path& path) { return open(path, FileHandle::Mode::OpenExisting); }

bool DataFile::open(const std::filesystem::path& path, FileHandle::Mode mode)
{
    // The names are replaced even if the open below fails.
    path_ = path;
    baseName_ = Paths::narrowText(path.stem());
    // The size test comes first because substr throws when the start lies past the end.
    // "SurveyNorth12" has 13 characters and gives "h12".
    nameTail_ = baseName_.size() > 10 ? baseName_.substr(10, 10) : std::string();

    std::lock_guard lock(mutex_);
    // Advanced before the open is tried, so a sync still running for the previous file is
    // disregarded even if this open fails.
    ++generation_;
    appended_ = synced_ = 0;
    std::error_code error;
    if (!file_.open(path, mode, error)) {
        fail(error);
        return false;
    }
    return true;
}

bool DataFile::close()
{
    std::lock_guard lock(mutex_);
    std::error_code error;
    if (!file_.close(error)) {
        fail(error);
        return false;
    }
    return true;
}

bool DataFile::isOpen() const
{
    std::lock_guard lock(mutex_);
    return file_.isOpen();
}

// The lock is held through the sync, so no append can slip in and the two counts may simply be
// made equal.
bool DataFile::flush()
{
    std::lock_guard lock(mutex_);
    std::error_code error;
    if (!file_.sync(error)) {
        fail(error);
        return false;
    }
    synced_ = appended_;
    return true;
}

// Takes a snapshot under the lock, syncs without it, then locks again to record the outcome.
bool DataFile::syncWritten()
{
    int fd = -1;
    std::uint64_t upTo = 0;
    std::uint64_t generation = 0;
    DataSync sync;
    {
        std::lock_guard lock(mutex_);
        if (!file_.isOpen() || synced_ == appended_)
            return true;
        std::error_code error;
        fd = file_.duplicate(error);
        if (fd < 0) {
            fail(error);
            return false;
        }
        // Later appends may miss this sync, so only the count reached here is credited.
        upTo = appended_;
        generation = generation_;
        sync = dataSync_;
    }
    std::error_code error;
    const bool synced = sync(fd, error);
    std::lock_guard lock(mutex_);
    // A file closed meanwhile had its own last word (the failure that closed
    // it, or Exit); its sync says nothing of the file open now.
    if (generation != generation_)
        return true;
    if (!synced) {
        fail(error);
        return false;
    }
    // With a snapshot of 7 and two appends during the sync, synced_ becomes 7 and two writes stay
    // pending. If flush() has already recorded 9, it must not drop back to 7.
    if (upTo > synced_)
        synced_ = upTo;
    return true;
}

bool DataFile::unsynced() const
{
    std::lock_guard lock(mutex_);
    return file_.isOpen() && synced_ != appended_;
}

std::string DataFile::lastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

// The caller must hold mutex_, which is not recursive, so locking here would deadlock.
void DataFile::fail(const std::error_code& error)
{
    lastError_ = error ? error.message() : std::string("unknown error");
}

bool DataFile::writeWhole(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    if (!file_.isOpen()) {
        lastError_ = "no data file is open";
        return false;
    }
    std::error_code error;
    if (!file_.append(bytes, error)) {
        fail(error);
        return false;
    }
    // Counts writes, not bytes, and only after the append succeeded.
    ++appended_;
    return true;
}

bool DataFile::writeFileHeader(const SurveyConfig& config, bool appended, double runStartEasting,
                               double runStartNorthing, int fileZone)
{
    std::string out;
    appendFileHeader(out, config, appended, baseName_, runStartEasting, runStartNorthing, fileZone);
    return writeWhole(out);
}

bool DataFile::writeLineHeader(const std::string& surveyLine, double startStation, int lineDirection,
                               double stationIncrement)
{
    std::string out;
    appendLineHeader(out, surveyLine, nameTail_, startStation, lineDirection, stationIncrement, localClock_());
    return writeWhole(out);
}

bool DataFile::writeTimeMark()
{
    std::string out;
    appendTimeMark(out, localClock_(), ticks_.now());
    return writeWhole(out);
}

bool DataFile::writeStationRecord(double station)
{
    std::string out;
    appendStationRecord(out, station, localClock_());
    return writeWhole(out);
}

bool DataFile::writeEventRecord(const std::string& text, char kind)
{
    std::string out;
    appendEventRecord(out, text, kind, ticks_.now());
    return writeWhole(out);
}

bool DataFile::writeReadingRecord(std::string_view frame12, Tick frameTick)
{
    // The caller's frame tick is used, not the time of writing.
    std::string out;
    appendReadingRecord(out, frame12, frameTick);
    return writeWhole(out);
}

// With a run start of 5000, a stamp of 4990 is dropped and 5000 is written.
bool DataFile::writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation, char trailer,
                                    char flag)
{
    // A sentence that began arriving before the last Go belongs to the pause.
    // Plain comparison: after Pause clears the tick to 0 nothing is held back.
    if (stamp < runStartTick_.load())
        return true;
    std::string out;
    appendSentenceRecords(out, sentence, stamp, first, continuation, trailer, flag, nmeaSentenceCounter_.load());
    return writeWhole(out);
}

bool DataFile::writeBarRecords(BarTags tags, const BarEnds& ends)
{
    std::string out;
    appendBarRecords(out, tags, ends);
    return writeWhole(out);
}

} // namespace z31
