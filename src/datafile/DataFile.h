// The open survey data file and its record writers.
//
// Threads: the UI thread opens, names, flushes and closes the file and writes
// every record except the GPS ones; the NMEA reader thread writes sentence
// groups and its connection-break event. Each writer formats its record or
// group into one buffer and hands it to the file in one write under `mutex_`,
// so records of the two threads never interleave or split. The sentence
// counter and the run-start tick are atomics shared by both threads.
#pragma once

#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "datafile/FileHandle.h"
#include "platform/LocalTime.h"
#include "platform/Ticks.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace z31 {

class DataFile {
public:
    using LocalClock = std::function<LocalTime()>;

    // `ticks` stamps the records "when written"; `localClock` gives the dates
    // and times of day. Tests pass fixed clocks.
    explicit DataFile(const TickSource& ticks = systemTicks(), LocalClock localClock = localTimeNow);
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Creates the file, or empties an existing one, and takes its name.
    bool create(const std::filesystem::path& path);
    // Opens an existing file at its end.
    bool openForAppend(const std::filesystem::path& path);
    bool close();
    bool isOpen() const;
    // Everything written so far reaches the disk: the safe form of closing and
    // reopening the file, done after Pause and after every line header.
    bool flush();
    // The same for the periodic sync while logging, with the writers left
    // free meanwhile: the disk works on a second handle outside the lock, so
    // a reader thread's record goes in while the sync runs. True at once when
    // nothing was written since the last sync (or no file is open); false
    // when the system refused, with lastError() saying why.
    bool syncWritten();
    // Whether something written is not yet known to be on disk.
    bool unsynced() const;

    // How syncWritten() puts a duplicate handle's data on disk and closes it;
    // tests put a failing disk here.
    using DataSync = std::function<bool(int fd, std::error_code& error)>;
    void setDataSync(DataSync sync);

    // The system's reason for the last failed open, write, flush or close.
    std::string lastError() const;

    // Names of the file last opened (they stay after close).
    const std::filesystem::path& path() const { return path_; }
    const std::string& baseName() const { return baseName_; }
    bool longNameFlag() const { return baseName_.size() > 10; }
    // Characters 11..20 of a long base name, carried by the "L" record.
    const std::string& nameTail() const { return nameTail_; }

    std::int32_t nmeaSentenceCounter() const { return nmeaSentenceCounter_.load(); }
    void resetNmeaSentenceCounter() { nmeaSentenceCounter_.store(0); }
    // Counted by the NMEA reader; returns the new value.
    std::int32_t countNmeaSentence() { return nmeaSentenceCounter_.fetch_add(1) + 1; }
    Tick runStartTick() const { return runStartTick_.load(); }
    void setRunStartTick(Tick tick) { runStartTick_.store(tick); }

    // Every writer returns false when the file is not open or the system
    // refused the write; lastError() then says why.
    bool writeFileHeader(const SurveyConfig& config, bool appended, double runStartEasting, double runStartNorthing,
                         int fileZone);
    bool writeLineHeader(const std::string& surveyLine, double startStation, int lineDirection,
                         double stationIncrement);
    bool writeTimeMark();
    bool writeStationRecord(double station);
    bool writeEventRecord(const std::string& text, char kind);
    bool writeReadingRecord(std::string_view frame12, Tick frameTick);
    // Nothing is written (and true returned) for a sentence stamped before the last Go.
    bool writeSentenceRecords(std::string_view sentence, Tick stamp, char first, char continuation, char trailer,
                              char flag);
    bool writeBarRecords(BarTags tags, const BarEnds& ends = {});

private:
    bool open(const std::filesystem::path& path, FileHandle::Mode mode);
    bool writeWhole(std::string_view bytes);
    void fail(const std::error_code& error);

    const TickSource& ticks_;
    LocalClock localClock_;

    mutable std::mutex mutex_; // guards file_, lastError_ and the counts below
    FileHandle file_;
    std::string lastError_;
    // Writes appended to the open file, and how many of them are on disk;
    // `generation_` tells the files apart, so a sync of a file closed
    // meanwhile counts for nothing in the next one.
    std::uint64_t appended_ = 0;
    std::uint64_t synced_ = 0;
    std::uint64_t generation_ = 0;
    DataSync dataSync_;

    // Set on the UI thread only, while no other thread writes.
    std::filesystem::path path_;
    std::string baseName_;
    std::string nameTail_;

    std::atomic<std::int32_t> nmeaSentenceCounter_{0};
    std::atomic<Tick> runStartTick_{0};
};

} // namespace z31
