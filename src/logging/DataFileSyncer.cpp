#include "logging/DataFileSyncer.h"

#include <algorithm>
#include <chrono>

namespace z31 {

DataFileSyncer::DataFileSyncer(std::function<bool()> sync, std::function<void()> onFailure, std::int64_t periodMs)
    : sync_(std::move(sync)), onFailure_(std::move(onFailure)), periodMs_(periodMs)
{
}

DataFileSyncer::~DataFileSyncer() { stop(); }

void DataFileSyncer::start()
{
    if (thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // The first period counts from here, not from when the thread gets going:
    // the caller may write the moment this returns.
    const auto first = std::chrono::steady_clock::now() + std::chrono::milliseconds(periodMs_);
    thread_ = std::thread([this, first] { loop(first); });
}

void DataFileSyncer::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DataFileSyncer::loop(std::chrono::steady_clock::time_point next)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs_);
    // Syncs start a whole period apart, however long each takes, so a record
    // written just after one start waits less than a period for the next.
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, next, [this] { return stopping_; }))
            return;
        next = std::max(next + period, Clock::now());
        lock.unlock();
        // A refused sync is reported each period it happens; the run closes
        // the file at the first, after which there is nothing left to sync.
        if (!sync_() && onFailure_)
            onFailure_();
        lock.lock();
    }
}

} // namespace z31
