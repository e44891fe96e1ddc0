// The periodic sync of the survey file while a run is open: what has been
// written is on disk within a second, so a power cut or a flat battery loses
// at most the last second, not everything since the last Pause.
//
// Threads: a thread of its own, so neither reader ever waits on the disk (the
// sync works on a second handle outside the writers' lock, see
// DataFile::syncWritten) and the UI thread stays free. It wakes once a
// period, syncs only when something new was written, and reports a refused
// sync through `onFailure` (a write failure of the run, handled on the UI
// thread). The owner stops and joins it before the file goes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace z31 {

class DataFileSyncer {
public:
    // At most one sync a period, in ms.
    static constexpr std::int64_t PERIOD_MS = 1000;

    // `sync` puts what was written on disk (true at once when nothing is new);
    // `onFailure` hears of a refusal. Both run on the syncer's thread.
    DataFileSyncer(std::function<bool()> sync, std::function<void()> onFailure, std::int64_t periodMs = PERIOD_MS);
    ~DataFileSyncer();
    DataFileSyncer(const DataFileSyncer&) = delete;
    DataFileSyncer& operator=(const DataFileSyncer&) = delete;

    void start();
    // Stops and joins the thread; a sync under way finishes first.
    void stop();
    bool running() const { return thread_.joinable(); }
    // The thread the syncs run on (for the tests that no reader ever does).
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    void loop(std::chrono::steady_clock::time_point firstSync);

    std::function<bool()> sync_;
    std::function<void()> onFailure_;
    std::int64_t periodMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace z31
