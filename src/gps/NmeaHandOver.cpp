/*
 * Passes a sentence to a handler through a posted task and blocks the caller until the task
 * finishes or is called off. Caller and task share one Pending, whose mutex settles which comes
 * first: the task marking started or the caller marking cancelled.
 */
#include "gps/NmeaHandOver.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace z31 {

namespace {
// How often a waiting reader looks at the stop flag (ms).
constexpr int STOP_CHECK_MS = 20;

// Shared by the waiting reader and the queued task, which may outlive the wait.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    bool cancelled = false;
};
} // namespace

NmeaHandOver::NmeaHandOver(Post post, const std::atomic<int>& running) : post_(std::move(post)), running_(running) {}

bool NmeaHandOver::call(const Handler& handler, std::string sentence, Tick arrivalTick) const
{
    auto pending = std::make_shared<Pending>();
    post_([pending, handler, text = std::move(sentence), arrivalTick]() mutable {
        {
            std::lock_guard lock(pending->mutex);
            if (pending->cancelled)
                return;
            pending->started = true;
        }
        // Runs without the mutex, so the waiting caller can still wake and recheck during a long
        // handler.
        if (handler)
            handler(std::move(text), arrivalTick);
        {
            std::lock_guard lock(pending->mutex);
            pending->done = true;
        }
        pending->changed.notify_all();
    });

    std::unique_lock lock(pending->mutex);
    while (!pending->done) {
        // The lock is held from this test until cancelled is set, so the task cannot start in
        // between.
        if (!pending->started && running_.load() != 1) {
            pending->cancelled = true;
            return false;
        }
        pending->changed.wait_for(lock, std::chrono::milliseconds(STOP_CHECK_MS));
    }
    return true;
}

NmeaHandOver::Handler NmeaHandOver::wrap(Handler handler) const
{
    // Captures this, so the NmeaHandOver must outlive the returned handler; the result of call()
    // is dropped.
    return [this, handler = std::move(handler)](std::string sentence, Tick arrivalTick) {
        call(handler, std::move(sentence), arrivalTick);
    };
}

} // namespace z31
